// Soak figure: ten million reports through the library with the host
// reading, from an in-process port that produces report frames as fast as
// the receiver thread takes them (no pty, so the figure is the library's own
// cost). Like a line with flow control, the port stays at most kWindow
// reports ahead of what the host has taken: unpaced, the receiver outruns a
// host that takes one record per call and the store (which drops nothing)
// grows with the run instead of reaching a high-water mark. Each report carries a sequence number (data bytes 0..3, LSB
// first) and its complement (bytes 4..7); the host checks that nothing is lost, duplicated or reordered, and samples
// the process's resident memory from /proc/self/statm, which must stay flat once the receive store has reached its
// high-water mark.
//   can_library_soak [--quick]      (--quick: 200,000 reports)
// The library's trace lines go to /dev/null; the figures to standard output.
#include "can_library.h"
#include "frame_codec.h"
#include "library_state.h"
#include "port/port.h"
#include "process_clock.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

FILE* figures = stdout;

constexpr uint32_t kReportId = 0x100;
// Reports the port may be ahead of the host.
constexpr uint32_t kWindow = 4096;
// Resident memory may move by a few pages (allocator, stacks) but not grow
// with the number of messages once the store stopped growing.
constexpr long kFlatToleranceKb = 2048;

// Report frames numbered 0 .. count-1, made when the receiver reads them.
class ReportSource : public tqr7300::port::SerialPort {
public:
    // `taken`: reports the host has received so far.
    ReportSource(uint32_t count, const std::atomic<uint32_t>& taken) : count_(count), taken_(taken) {}

    tqr7300::port::SerialHandle Open(const char*) override { return 1; }
    void Close(tqr7300::port::SerialHandle) override {}
    bool SetQueueSizes(tqr7300::port::SerialHandle, uint32_t, uint32_t) override { return true; }
    void ConfigureLine(tqr7300::port::SerialHandle) override {}
    void ConfigureTimeouts(tqr7300::port::SerialHandle, const tqr7300::port::SerialTimeouts&) override {}
    void Purge(tqr7300::port::SerialHandle, uint32_t) override {}
    bool Write(tqr7300::port::SerialHandle, const uint8_t*, size_t) override { return true; }

    bool InputQueueBytes(tqr7300::port::SerialHandle, uint32_t& bytes) override {
        bytes = static_cast<uint32_t>(length_ - at_) + (MayProduce() ? 1 : 0);
        return true;
    }

    // Reports come as fast as the host takes them; while the window is full
    // the receiver rests a millisecond (this source has nothing to wake it).
    tqr7300::port::WaitResult WaitReadable(tqr7300::port::SerialHandle, uint32_t) override {
        if (interrupted_.load()) return tqr7300::port::WaitResult::kFailed;
        if (at_ < length_ || MayProduce()) return tqr7300::port::WaitResult::kReadable;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return tqr7300::port::WaitResult::kTimeout;
    }
    void InterruptWaits(tqr7300::port::SerialHandle) override { interrupted_.store(true); }

    // The rest of the current frame, or the next one whole.
    tqr7300::port::ReadResult Read(tqr7300::port::SerialHandle, uint8_t* buffer, size_t capacity,
                                   size_t& got) override {
        got = 0;
        if (at_ == length_) {
            if (!MayProduce()) return tqr7300::port::ReadResult::kTimeout;
            const uint32_t sequence = next_.load(std::memory_order_relaxed);
            MakeFrame(sequence);
            next_.store(sequence + 1, std::memory_order_relaxed);
        }
        got = std::min(capacity, length_ - at_);
        std::memcpy(buffer, frame_ + at_, got);
        at_ += got;
        return tqr7300::port::ReadResult::kData;
    }

    uint32_t Produced() const { return next_.load(std::memory_order_relaxed); }

private:
    bool MayProduce() const {
        const uint32_t next = next_.load(std::memory_order_relaxed);
        return next < count_ && next - taken_.load(std::memory_order_relaxed) < kWindow;
    }

    void MakeFrame(uint32_t sequence) {
        uint8_t payload[3 + 7 + 8] = {6, 4, 1, kReportId & 0xFF, kReportId >> 8, 0, 0, 0x00, 0x00, 8};
        for (int i = 0; i < 4; ++i) {
            payload[10 + i] = static_cast<uint8_t>(sequence >> (8 * i));
            payload[14 + i] = static_cast<uint8_t>(~payload[10 + i]);
        }
        length_ = tqr7300::can::EncodeFrame(payload, sizeof(payload), frame_, sizeof(frame_));
        at_ = 0;
    }

    const uint32_t count_;
    const std::atomic<uint32_t>& taken_;
    std::atomic<uint32_t> next_{0};
    std::atomic<bool> interrupted_{false};
    uint8_t frame_[64] = {};
    size_t length_ = 0;
    size_t at_ = 0;
};

long ResidentKb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct StoreFigures {
    size_t size;
    size_t capacity;
};

StoreFigures Store() {
    tqr7300::can::LibraryState& state = tqr7300::can::State();
    tqr7300::port::MutexGuard guard(state.storeLock.get());
    return {state.store.Size(), state.store.Capacity()};
}

struct Sample {
    uint32_t received;
    long residentKb;
    size_t capacity;
};

}  // namespace

int main(int argc, char** argv) {
    figures = fdopen(dup(STDOUT_FILENO), "w");
    setvbuf(figures, nullptr, _IOLBF, 0);
    if (!freopen("/dev/null", "w", stdout)) return 2;

    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const uint32_t count = quick ? 200000 : 10000000;
    const uint32_t sampleEvery = count / 100;

    std::atomic<uint32_t> taken{0};
    ReportSource source(count, taken);
    tqr7300::port::InstallSerialPortForTesting(&source);
    const long residentBefore = ResidentKb();
    if (TQR7300_CAN_Connect() != TQR7300_CAN_OK) {
        std::fprintf(figures, "soak: Connect failed\n");
        return 1;
    }
    const long residentConnected = ResidentKb();

    std::vector<Sample> samples;
    samples.reserve(128);
    uint32_t received = 0, outOfOrder = 0, damaged = 0, expected = 0;
    size_t storePeak = 0;
    const double wall0 = WallSeconds();
    const double cpu0 = ProcessCpuSeconds();
    CANMessage m{};
    while (received < count) {
        // Nothing for two seconds while reports are still due: they are lost.
        if (TQR7300_CAN_Receive_Wait(&m, 2000) != TQR7300_CAN_OK) break;
        bool intact = m.ID == kReportId && m.DLC == 8 && m.IDE == 0 && m.RTR == 0;
        for (int i = 0; i < 4; ++i) intact = intact && static_cast<uint8_t>(~m.Data[i]) == m.Data[4 + i];
        if (!intact) {
            ++damaged;
            continue;
        }
        const uint32_t sequence = static_cast<uint32_t>(m.Data[0]) | static_cast<uint32_t>(m.Data[1]) << 8 |
                                  static_cast<uint32_t>(m.Data[2]) << 16 | static_cast<uint32_t>(m.Data[3]) << 24;
        if (sequence != expected) ++outOfOrder;
        expected = sequence + 1;
        ++received;
        taken.store(received, std::memory_order_relaxed);
        if (received % sampleEvery == 0) {
            const StoreFigures store = Store();
            storePeak = std::max(storePeak, store.size);
            samples.push_back({received, ResidentKb(), store.capacity});
        }
    }
    const double seconds = WallSeconds() - wall0;
    const double cpu = ProcessCpuSeconds() - cpu0;
    const uint32_t produced = source.Produced();
    TQR7300_CAN_Disconnect();
    tqr7300::port::InstallSerialPortForTesting(nullptr);

    // Memory from the sample at which the store's capacity reached its final
    // value (its high-water mark) to the end.
    size_t settled = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].capacity != samples.back().capacity) settled = i + 1;
    }
    long lowest = 0, highest = 0;
    if (!samples.empty() && settled < samples.size()) {
        lowest = highest = samples[settled].residentKb;
        for (size_t i = settled; i < samples.size(); ++i) {
            lowest = std::min(lowest, samples[i].residentKb);
            highest = std::max(highest, samples[i].residentKb);
        }
    }
    const bool flat = !samples.empty() && highest - lowest <= kFlatToleranceKb;

    std::fprintf(figures, "soak: the port stays at most %u reports ahead of the host\n", kWindow);
    std::fprintf(figures, "soak: %u of %u reports received in %.2f s = %.0f messages/s\n", received, count, seconds,
                 received / seconds);
    std::fprintf(figures, "soak: %.4f CPU seconds per 10,000 messages (receiver and host threads)\n",
                 cpu / std::max<uint32_t>(received, 1) * 10000.0);
    std::fprintf(figures, "soak: lost %u, out of order or duplicated %u, damaged %u (produced %u)\n", count - received,
                 outOfOrder, damaged, produced);
    if (!samples.empty()) {
        std::fprintf(figures,
                     "soak: store peak %zu records seen at samples, capacity %zu records, reached by message %u\n",
                     storePeak, samples.back().capacity, settled < samples.size() ? samples[settled].received : 0);
        std::fprintf(figures,
                     "soak: resident memory %ld kB before Connect, %ld kB connected, %ld kB at the high-water mark, "
                     "%ld kB at the end; %ld..%ld kB from the high-water mark on (%s)\n",
                     residentBefore, residentConnected, samples[settled < samples.size() ? settled : 0].residentKb,
                     samples.back().residentKb, lowest, highest, flat ? "flat" : "growing");
    }
    return received == count && outOfOrder == 0 && damaged == 0 && flat ? 0 : 1;
}
