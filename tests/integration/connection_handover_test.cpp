// From one connection to the next: a reconnect from a flooding adapter to a
// quiet one delivers nothing of the flood; a device another program holds
// is refused, also to root; handles opened, used and closed from several
// threads at once keep every result defined (the sanitizer builds run this).
#include "adapter_emulator.h"
#include "can_library.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tqr7300::integration {
namespace {

using can_adapter::AdapterEmulator;
using can_adapter::EmulatorOptions;

std::unique_ptr<AdapterEmulator> StartEmulator(const std::string& link, bool loopback) {
    EmulatorOptions options;
    options.adapter.traffic = false;
    options.adapter.loopback = loopback;
    options.linkPath = link;
    auto emulator = std::make_unique<AdapterEmulator>(options);
    return emulator->Start() ? std::move(emulator) : nullptr;
}

std::string Link(const char* what) {
    return ::testing::TempDir() + "tqr7300-handover-" + std::to_string(getpid()) + "-" + what;
}

// Adapter A floods the line; the host drops it for the silent adapter B.
// Whatever A's receiver was still taking off the line when the host
// reconnected, B's connection receives nothing.
TEST(ConnectionHandover, NothingOfTheOldAdapterReachesTheNewConnection) {
    auto flooding = StartEmulator(Link("a"), false);
    auto quiet = StartEmulator(Link("b"), false);
    ASSERT_TRUE(flooding && quiet);
    int leaked = 0;
    for (int round = 0; round < 20; ++round) {
        setenv("TQR7300_CAN_PORT", Link("a").c_str(), 1);
        ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
        flooding->StartFlood(100000, false);
        CANMessage message{};
        ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_Wait(&message, 3000)) << "the flood does not arrive";
        TQR7300_CAN_Disconnect();
        setenv("TQR7300_CAN_PORT", Link("b").c_str(), 1);
        ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
        while (TQR7300_CAN_Receive_Wait(&message, 50) == TQR7300_CAN_OK) ++leaked;
        TQR7300_CAN_Disconnect();
    }
    EXPECT_EQ(0, leaked) << "messages of the flooding adapter delivered on the quiet one's connection";
    unsetenv("TQR7300_CAN_PORT");
    flooding->Stop();
    quiet->Stop();
}

// Another program holds the device with an advisory lock, as this library
// does in any other process: refused for every user, root included (the
// tests run as root in CI, where the exclusive mode alone lets root in).
TEST(ConnectionHandover, ADeviceLockedByAnotherProgramIsRefused) {
    auto emulator = StartEmulator(Link("locked"), false);
    ASSERT_TRUE(emulator);
    const int other = open(emulator->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    ASSERT_EQ(0, flock(other, LOCK_EX | LOCK_NB));
    TQR7300_CAN_Adapter* adapter = nullptr;
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_Open(Link("locked").c_str(), &adapter));
    setenv("TQR7300_CAN_PORT", Link("locked").c_str(), 1);
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_Connect());
    close(other);
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect()) << "free again once the other program let go";
    TQR7300_CAN_Disconnect();
    unsetenv("TQR7300_CAN_PORT");
    emulator->Stop();
}

// Three adapters; per adapter one thread opens and closes its handle over
// and over while two others send and receive on whatever handle is current.
// Every call ends with one of its defined results.
TEST(ConnectionHandover, OpenCloseStormsBesideSendersAndReceivers) {
    constexpr int kAdapters = 3;
    std::vector<std::unique_ptr<AdapterEmulator>> emulators;
    for (int i = 0; i < kAdapters; ++i) {
        emulators.push_back(StartEmulator(Link(("storm" + std::to_string(i)).c_str()), true));
        ASSERT_TRUE(emulators.back());
    }
    std::atomic<bool> stop{false};
    std::atomic<int32_t> stray{TQR7300_CAN_OK};
    std::vector<std::atomic<TQR7300_CAN_Adapter*>> current(kAdapters);
    std::vector<std::thread> threads;
    const std::set<int32_t> sendResults = {TQR7300_CAN_OK,        TQR7300_CAN_NEGATIVE,    TQR7300_CAN_ERR_PORT,
                                           TQR7300_CAN_ERR_WRITE, TQR7300_CAN_ERR_TIMEOUT, TQR7300_CAN_ERR_HANDLE};
    const std::set<int32_t> receiveResults = {TQR7300_CAN_NEGATIVE, TQR7300_CAN_ERR_HANDLE, 1, 2, 3, 4};
    for (int i = 0; i < kAdapters; ++i) {
        const std::string port = Link(("storm" + std::to_string(i)).c_str());
        threads.emplace_back([&, i, port] {
            while (!stop.load()) {
                TQR7300_CAN_Adapter* adapter = nullptr;
                const int32_t opened = TQR7300_CAN_Open(port.c_str(), &adapter);
                if (opened != TQR7300_CAN_OK) stray.store(opened);
                current[i].store(adapter);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                current[i].store(nullptr);
                if (TQR7300_CAN_Close(adapter) != TQR7300_CAN_OK) stray.store(-1000);
            }
        });
        threads.emplace_back([&, i] {
            CANMessage message{};
            message.ID = 0x200 + i;
            while (!stop.load()) {
                const int32_t result = TQR7300_CAN_Adapter_SetCANSendMessage(current[i].load(), &message);
                if (sendResults.count(result) == 0) stray.store(result);
            }
        });
        threads.emplace_back([&, i] {
            CANMessage batch[4];
            while (!stop.load()) {
                const int32_t result = TQR7300_CAN_Adapter_Receive_WaitMany(current[i].load(), batch, 4, 5);
                if (receiveResults.count(result) == 0) stray.store(result);
                for (int n = 0; n < result; ++n) {
                    if (batch[n].ID != 0x200u + i) stray.store(-2000 - static_cast<int32_t>(batch[n].ID));
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop.store(true);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(TQR7300_CAN_OK, stray.load()) << "an undefined result, a failed open, or a message on the wrong handle";
    for (auto& emulator : emulators) emulator->Stop();
}

}  // namespace
}  // namespace tqr7300::integration
