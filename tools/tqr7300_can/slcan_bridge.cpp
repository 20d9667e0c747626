#include "slcan_bridge.h"

#include "adapter_watch.h"
#include "can_library.h"
#include "slcan_answers.h"
#include "slcan_text.h"
#include "stop_signal.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tqr7300::tool {
namespace {

// How long one wait for a message lasts: the adapter watch looks in at
// least this often, and closing the adapter ends a wait early on the way out.
constexpr uint32_t kReceiveWaitMs = 500;
// Lines read but not yet answered beyond which the client's input waits in
// the pty: a client that sends faster than the adapter takes frames is held
// back there, as by a serial line's flow control, and nothing is lost.
constexpr size_t kLineBacklog = 64;
constexpr size_t kReadChunk = 4096;
// Frames taken from the library before they are written: about one write's
// worth of the longest lines.
constexpr size_t kReceiveBatch = 128;

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The adapter through the library's handle API, and the outbox's status.
class LibraryBackend : public SlcanBackend {
public:
    LibraryBackend(SlcanOutbox& outbox, TQR7300_CAN_Adapter* adapter) : outbox_(outbox), adapter_(adapter) {}
    int32_t SetSpeed(uint32_t speedCode) override { return TQR7300_CAN_Adapter_SetCANSpeed(adapter_, speedCode); }
    int32_t Send(const CANMessage& message) override {
        return TQR7300_CAN_Adapter_SetCANSendMessage(adapter_, &message);
    }
    int32_t ReadErrorCode(int32_t* errorCode) override {
        return TQR7300_CAN_Adapter_GetCANErrorCode(adapter_, errorCode);
    }
    int32_t ClearReceiveFifo() override { return TQR7300_CAN_Adapter_SetCANClearReceiveFIFO(adapter_); }
    void LibraryVersion(int32_t* major, int32_t* minor) override { TQR7300_CAN_Get_DLL_Version(major, minor); }
    QueueStatus TakeQueueStatus() override { return outbox_.TakeQueueStatus(); }

private:
    SlcanOutbox& outbox_;
    TQR7300_CAN_Adapter* const adapter_;
};

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &previous_);
    waitMask_ = previous_;
    sigdelset(&waitMask_, SIGINT);
    sigdelset(&waitMask_, SIGTERM);
}

StopSignalsHeld::~StopSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

SlcanBridge::SlcanBridge(int ptyMaster, TQR7300_CAN_Adapter* adapter) : master_(ptyMaster), adapter_(adapter) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SlcanBridge::~SlcanBridge() {
    if (wakeFd_ >= 0) close(wakeFd_);
}

void SlcanBridge::Wake() {
    const uint64_t one = 1;
    // A full counter already means "wake up".
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof(one));
}

void SlcanBridge::FlushOutbox() {
    const bool written = outbox_.Flush([this](const char* bytes, size_t count) -> long {
        for (;;) {
            const ssize_t taken = write(master_, bytes, count);
            if (taken >= 0) return static_cast<long>(taken);
            if (errno == EINTR) continue;
            return errno == EAGAIN ? 0 : -1;
        }
    });
    if (!written) ptyFailed_ = true;
    if (!written || outbox_.Pending()) Wake();
}

void SlcanBridge::ReceiveLoop() {
    // Names for top -H and the bench's split of the CPU (15 characters at most).
    pthread_setname_np(pthread_self(), "slcan-receive");
    AdapterWatch watch(adapter_);
    CANMessage batch[kReceiveBatch];
    while (!stopping_) {
        // What is already waiting comes in one call and goes out in one
        // write, a pty's worth at most, so a burst is written as it comes.
        const int32_t taken = TQR7300_CAN_Adapter_Receive_WaitMany(adapter_, batch, kReceiveBatch, kReceiveWaitMs);
        if (taken > 0) {
            watch.Heard();
            const uint64_t now = NowMs();
            for (int32_t i = 0; i < taken; ++i) outbox_.PutFrame(batch[i], now);
            FlushOutbox();
            continue;
        }
        if (stopping_) break;
        if (!watch.StillThere()) {
            lossResult_ = watch.LossResult();
            Wake();
            break;
        }
    }
}

void SlcanBridge::CommandLoop() {
    pthread_setname_np(pthread_self(), "slcan-commands");
    LibraryBackend backend(outbox_, adapter_);
    SlcanResponder responder(backend);
    for (;;) {
        SlcanLineSplitter::Line line;
        bool wasHeldBack = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            linesReady_.wait(lock, [this] { return stopping_ || !lines_.empty(); });
            if (stopping_) return;
            wasHeldBack = lines_.size() >= kLineBacklog;
            line = std::move(lines_.front());
            lines_.pop_front();
        }
        if (wasHeldBack) Wake();
        const SlcanAnswer answer = line.overlong ? SlcanAnswer{kSlcanError, std::nullopt, std::nullopt}
                                                 : responder.Answer(ParseSlcanLine(line.text));
        outbox_.PutAnswer(answer);
        FlushOutbox();
    }
}

bool SlcanBridge::WantClientInput() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size() < kLineBacklog;
}

void SlcanBridge::ReadClient() {
    char bytes[kReadChunk];
    const ssize_t count = read(master_, bytes, sizeof(bytes));
    if (count < 0) {
        if (errno != EAGAIN && errno != EINTR) ptyFailed_ = true;
        return;
    }
    std::vector<SlcanLineSplitter::Line> complete;
    splitter_.Feed(bytes, static_cast<size_t>(count), complete);
    if (complete.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& line : complete) lines_.push_back(std::move(line));
    }
    linesReady_.notify_one();
}

SlcanBridgeOutcome SlcanBridge::Serve(const sigset_t& waitMask) {
    SlcanBridgeOutcome outcome;
    if (wakeFd_ < 0) {
        outcome.ptyFailed = true;
        return outcome;
    }
    std::thread receiver(&SlcanBridge::ReceiveLoop, this);
    std::thread commands(&SlcanBridge::CommandLoop, this);

    while (!StopRequested() && lossResult_ == 0 && !ptyFailed_) {
        pollfd watched[2] = {{master_, 0, 0}, {wakeFd_, POLLIN, 0}};
        if (WantClientInput()) watched[0].events |= POLLIN;
        if (outbox_.Pending()) watched[0].events |= POLLOUT;
        if (ppoll(watched, 2, nullptr, &waitMask) < 0) {
            if (errno != EINTR) ptyFailed_ = true;
            continue;  // EINTR: a stop signal, looked at above
        }
        if (watched[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t taken = read(wakeFd_, &count, sizeof(count));
        }
        if (watched[0].revents & POLLOUT) FlushOutbox();
        if (watched[0].revents & POLLIN) ReadClient();
        // The bridge holds the slave open itself, so a hang-up or an error
        // here is the pty failing, not a client going.
        if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) ptyFailed_ = true;
    }

    // What ended the loop; a loss the receive thread sees on the way out
    // (its request meets the Close below) is none.
    outcome.lossResult = lossResult_;
    outcome.ptyFailed = ptyFailed_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    linesReady_.notify_all();
    // Ends the receive thread's wait and any request in flight at once. The
    // session that opened the adapter then finds its handle closed.
    TQR7300_CAN_Close(adapter_);
    receiver.join();
    commands.join();

    outcome.droppedFrames = outbox_.DroppedFrames();
    outcome.droppedAnswers = outbox_.DroppedAnswers();
    return outcome;
}

}  // namespace tqr7300::tool
