// Several adapters in one process through the handle API, each on its own
// emulator: every handle reaches its own adapter only, a device is opened
// once whatever it is called, bad handles and names have defined results.
#include "adapter_emulator.h"
#include "can_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tqr7300::integration {
namespace {

using can_adapter::AdapterEmulator;
using can_adapter::EmulatorOptions;

// Gives each test four running emulators, each reached through its own link path. Handles in open_
// are closed in TearDown, so a test that closes one itself must also take it out of the list.
class AdapterHandlesTest : public ::testing::Test {
protected:
    static constexpr int kAdapters = 4;

    void SetUp() override {
        for (int i = 0; i < kAdapters; ++i) {
            EmulatorOptions options;
            // With no traffic of its own and loopback on, an adapter gives back only what was sent
            // to it, which lets the tests expect exact messages.
            options.adapter.traffic = false;
            options.adapter.loopback = true;
            options.linkPath = LinkPath(i);
            // Stored before Start, so that TearDown, which GoogleTest runs even after a fatal
            // failure in SetUp, also covers an emulator that failed to start.
            emulators_.push_back(std::make_unique<AdapterEmulator>(options));
            std::string error;
            ASSERT_TRUE(emulators_.back()->Start(&error)) << error;
        }
        // A value inherited from the environment would otherwise choose the port for the default
        // adapter.
        unsetenv("TQR7300_CAN_PORT");
    }

    void TearDown() override {
        // The library lets go of its ports, first the handles and then the default adapter, before
        // the emulators behind them stop.
        for (TQR7300_CAN_Adapter* adapter : open_) TQR7300_CAN_Close(adapter);
        TQR7300_CAN_Disconnect();
        unsetenv("TQR7300_CAN_PORT");
        for (auto& emulator : emulators_) emulator->Stop();
    }

    static std::string LinkPath(int i) {
        // The process id keeps test processes running side by side from sharing a path; the index
        // keeps the four adapters apart.
        return ::testing::TempDir() + "tqr7300-handles-" + std::to_string(getpid()) + "-" + std::to_string(i);
    }

    // Opens `port`; the handle is closed at the end of the test.
    TQR7300_CAN_Adapter* OpenOrFail(const std::string& port) {
        TQR7300_CAN_Adapter* adapter = nullptr;
        const int32_t result = TQR7300_CAN_Open(port.c_str(), &adapter);
        // An EXPECT, because GoogleTest's fatal assertions cannot be used in a function that
        // returns a value. The test goes on after a failure, so callers that need the handle check
        // it for null.
        EXPECT_EQ(TQR7300_CAN_OK, result) << port;
        if (adapter != nullptr) open_.push_back(adapter);
        return adapter;
    }

    // Builds a message with one data byte holding the sequence number. The remaining fields stay
    // zero, so IDE and RTR are 0.
    static CANMessage Numbered(uint32_t id, uint8_t sequence) {
        CANMessage message{};
        message.ID = id;
        message.DLC = 1;
        message.Data[0] = sequence;
        return message;
    }

    std::vector<std::unique_ptr<AdapterEmulator>> emulators_;
    std::vector<TQR7300_CAN_Adapter*> open_;
};

// Each adapter echoes what its handle sends; every handle gets back its own
// messages, all of them, in order, and none of another's.
TEST_F(AdapterHandlesTest, EachHandleReachesOnlyItsOwnAdapter) {
    std::array<TQR7300_CAN_Adapter*, kAdapters> adapters{};
    for (int i = 0; i < kAdapters; ++i) ASSERT_NE(nullptr, adapters[i] = OpenOrFail(LinkPath(i)));
    constexpr int kMessages = 20;
    std::vector<std::thread> hosts;
    std::array<std::vector<CANMessage>, kAdapters> received;
    for (int i = 0; i < kAdapters; ++i) {
        // The index is captured by value because the loop changes it while the threads run. Each
        // thread touches only its own element of received, so no lock is needed.
        hosts.emplace_back([&, i] {
            for (int n = 0; n < kMessages; ++n) {
                // The identifier tells the adapter, 0x100 to 0x103, and the data byte the
                // position, so a stray message and a wrong order can be told apart.
                const CANMessage message = Numbered(0x100 + i, static_cast<uint8_t>(n));
                EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Adapter_SetCANSendMessage(adapters[i], &message));
            }
            CANMessage batch[8];
            while (received[i].size() < kMessages) {
                // At most 8 messages come per call, so 20 take at least three calls. A result of 0
                // or less ends the loop, and a lost message then shows as a short count below.
                const int32_t taken = TQR7300_CAN_Adapter_Receive_WaitMany(adapters[i], batch, 8, 2000);
                if (taken <= 0) break;
                received[i].insert(received[i].end(), batch, batch + taken);
            }
        });
    }
    // The joins must come first: only after them may this thread read what the others stored.
    for (std::thread& host : hosts) host.join();
    for (int i = 0; i < kAdapters; ++i) {
        // Fatal, because the loop below indexes up to kMessages and would run past a shorter
        // vector.
        ASSERT_EQ(static_cast<size_t>(kMessages), received[i].size()) << "adapter " << i;
        for (int n = 0; n < kMessages; ++n) {
            EXPECT_EQ(0x100u + i, received[i][n].ID) << "adapter " << i << " message " << n;
            EXPECT_EQ(n, received[i][n].Data[0]) << "adapter " << i;
        }
    }
}

// One device, opened by any of its names, is opened once per process: by a
// handle or by the default adapter. Closing it frees it for the next.
TEST_F(AdapterHandlesTest, ADeviceIsOpenedOnceWhateverItIsCalled) {
    const std::string link = LinkPath(0);
    const std::string device = emulators_[0]->DevicePath();
    const std::string secondLink = link + "-again";
    // Points straight at the device, not at the emulator's link, which gives the device a third
    // name.
    ASSERT_EQ(0, symlink(device.c_str(), secondLink.c_str()));

    TQR7300_CAN_Adapter* first = OpenOrFail(link);
    ASSERT_NE(nullptr, first);
    for (const std::string& name : {link, device, secondLink}) {
        TQR7300_CAN_Adapter* again = nullptr;
        EXPECT_EQ(TQR7300_CAN_ERR_IN_USE, TQR7300_CAN_Open(name.c_str(), &again)) << name;
        EXPECT_EQ(nullptr, again);
    }
    setenv("TQR7300_CAN_PORT", secondLink.c_str(), 1);
    // The same conflict has two results: Open says the device is in use, while Connect reports a
    // port error.
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_Connect()) << "the default adapter on a handle's device";

    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Close(first));
    // The handle is already closed; left in the list, TearDown would close it a second time.
    open_.clear();
    // The variable still names the second link, so this connects the default adapter to the device
    // just freed.
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    TQR7300_CAN_Adapter* third = nullptr;
    EXPECT_EQ(TQR7300_CAN_ERR_IN_USE, TQR7300_CAN_Open(device.c_str(), &third)) << "a handle on the default's device";
    TQR7300_CAN_Disconnect();
    EXPECT_NE(nullptr, OpenOrFail(device));
    // This link was made by the test itself, not by an emulator, so the test removes it.
    unlink(secondLink.c_str());
}

// A name given to Open is opened as given, whatever TQR7300_CAN_PORT says;
// without a name the variable chooses.
TEST_F(AdapterHandlesTest, ANamedPortWinsOverTheVariable) {
    // The variable names adapter 0 and the handle below asks for adapter 1. If the variable won,
    // the reported port name would show it.
    setenv("TQR7300_CAN_PORT", LinkPath(0).c_str(), 1);
    TQR7300_CAN_Adapter* named = OpenOrFail(LinkPath(1));
    TQR7300_CAN_Adapter* unnamed = OpenOrFail("");
    ASSERT_NE(nullptr, named);
    ASSERT_NE(nullptr, unnamed);
    char name[512] = {};
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Adapter_PortName(named, name, sizeof(name)));
    EXPECT_EQ(LinkPath(1), name);
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Adapter_PortName(unnamed, name, sizeof(name)));
    EXPECT_EQ(LinkPath(0), name);
    // The name cut to the buffer, always ended.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Adapter_PortName(named, small, sizeof(small)));
    // Five bytes hold four characters and the ending NUL. The buffer was filled with x beforehand,
    // so the NUL has to come from the call.
    EXPECT_EQ(LinkPath(1).substr(0, 4), small);
}

// Every operation on a handle that names no open adapter: -15, never a crash.
TEST_F(AdapterHandlesTest, EveryOperationRefusesABadHandle) {
    TQR7300_CAN_Adapter* closed = OpenOrFail(LinkPath(0));
    // The pointer value is kept after the close to serve as a stale handle in the loop below.
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Close(closed));
    open_.clear();
    // Not the address of any adapter object, so the library has to refuse it without reading
    // memory through it.
    TQR7300_CAN_Adapter* madeUp = reinterpret_cast<TQR7300_CAN_Adapter*>(static_cast<uintptr_t>(0x1234));
    CANMessage message{};
    CANFilter filter{};
    int32_t code = 0;
    char name[8];
    for (TQR7300_CAN_Adapter* bad : {static_cast<TQR7300_CAN_Adapter*>(nullptr), closed, madeUp}) {
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Close(bad));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_GetCANErrorCode(bad, &code));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_SetCANSpeed(bad, 14));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_SetCANFilter(bad, &filter));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_SetCANStopTransmit(bad));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_SetCANClearReceiveFIFO(bad));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_SetCANSendMessage(bad, &message));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_Receive_nonblock(bad, &message));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_Receive_Wait(bad, &message, 10));
        // This call takes no time-out, so the handle must be refused before any waiting starts, or
        // the test would not get past this line.
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_Receive_block(bad, &message));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_Receive_WaitMany(bad, &message, 1, 10));
        EXPECT_EQ(TQR7300_CAN_ERR_HANDLE, TQR7300_CAN_Adapter_PortName(bad, name, sizeof(name)));
    }
}

// One refused open: make receives a fresh temporary folder, may create something in it, and
// returns the port name to try. The name field becomes the last part of the test's name.
struct BadPort {
    const char* name;
    std::string (*make)(const std::string& folder);
    int32_t expected;
};

std::string Folder(const std::string& folder) {
    return folder;
}
// Creates an empty file that the test removes afterwards. If it cannot be created, the path is
// simply missing, for which the same result is expected.
std::string RegularFile(const std::string& folder) {
    const std::string path = folder + "/file";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr) std::fclose(file);
    return path;
}
std::string Missing(const std::string& folder) {
    return folder + "/no-such-device";
}
// Ignores the folder. The 300 characters must be refused as a bad argument, unlike a name that
// merely leads to no usable port.
std::string TooLong(const std::string&) {
    return std::string(300, 'x');
}

class OpenRefusesTest : public AdapterHandlesTest, public ::testing::WithParamInterface<BadPort> {};

TEST_P(OpenRefusesTest, WithItsResultAndNoHandle) {
    char folderTemplate[] = "/tmp/tqr7300_open_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string port = GetParam().make(folderTemplate);
    // Starts as a non-null value, so the null check below proves that a failed Open writes to the
    // handle and does not just leave it alone.
    TQR7300_CAN_Adapter* adapter = reinterpret_cast<TQR7300_CAN_Adapter*>(static_cast<uintptr_t>(1));
    EXPECT_EQ(GetParam().expected, TQR7300_CAN_Open(port.c_str(), &adapter));
    EXPECT_EQ(nullptr, adapter);
    // Does nothing in the cases that made no file. It has to come before rmdir, which removes only
    // an empty folder.
    std::remove((std::string(folderTemplate) + "/file").c_str());
    rmdir(folderTemplate);
}

INSTANTIATE_TEST_SUITE_P(Ports, OpenRefusesTest,
                         ::testing::Values(BadPort{"Directory", &Folder, TQR7300_CAN_ERR_PORT},
                                           BadPort{"RegularFile", &RegularFile, TQR7300_CAN_ERR_PORT},
                                           BadPort{"Missing", &Missing, TQR7300_CAN_ERR_PORT},
                                           BadPort{"NameTooLong", &TooLong, TQR7300_CAN_ERR_ARGUMENT}),
                         [](const ::testing::TestParamInfo<BadPort>& info) { return info.param.name; });

TEST_F(AdapterHandlesTest, OpenWithoutAPlaceForTheHandleIsMinusThirteen) {
    // The port itself is good, so the missing place for the handle is the only reason to refuse.
    EXPECT_EQ(TQR7300_CAN_ERR_NULL, TQR7300_CAN_Open(LinkPath(0).c_str(), nullptr));
    // Nothing was left open: the device opens now.
    EXPECT_NE(nullptr, OpenOrFail(LinkPath(0)));
}

// Close releases every thread waiting on the handle with 0, and a request
// in flight with one of its defined results.
TEST_F(AdapterHandlesTest, CloseReleasesEveryWaiter) {
    TQR7300_CAN_Adapter* adapter = OpenOrFail(LinkPath(0));
    ASSERT_NE(nullptr, adapter);
    std::vector<std::future<int32_t>> waiting;
    // Six waiters, two for each of the three waiting calls, so that Close has to release several
    // threads and not just one.
    for (int i = 0; i < 6; ++i) {
        // The async policy gives every call its own running thread. A deferred call would start
        // only at get, after the handle was closed, and would not test a release.
        waiting.push_back(std::async(std::launch::async, [adapter, i] {
            CANMessage message[2];
            if (i % 3 == 0) return TQR7300_CAN_Adapter_Receive_block(adapter, message);
            // As a count of milliseconds this is about 49 days, so the time-out cannot be what
            // ends the wait during the test.
            if (i % 3 == 1) return TQR7300_CAN_Adapter_Receive_Wait(adapter, message, 0xFFFFFFFFu);
            return TQR7300_CAN_Adapter_Receive_WaitMany(adapter, message, 2, 0xFFFFFFFFu);
        }));
    }
    // Let them reach their wait; one that comes late finds the handle closed
    // and returns at once, with -15 instead of 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Close(adapter));
    open_.clear();
    for (std::future<int32_t>& waiter : waiting) {
        // Waits up to 10 seconds for each result, so get is called only on a future that is ready.
        ASSERT_EQ(std::future_status::ready, waiter.wait_for(std::chrono::seconds(10))) << "a waiter hangs";
        const int32_t result = waiter.get();
        EXPECT_TRUE(result == TQR7300_CAN_NEGATIVE || result == TQR7300_CAN_ERR_HANDLE) << result;
    }
}

}  // namespace
}  // namespace tqr7300::integration
