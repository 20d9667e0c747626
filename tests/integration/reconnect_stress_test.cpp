// Three host threads on the library at once, as a host with a watchdog that
// reconnects while others send and receive: every call gets one of its
// defined results, nothing crashes, and the link works afterwards. Built
// with -fsanitize=thread or address, this is where a race would show.
#include "emulated_adapter_fixture.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <set>
#include <thread>

namespace tqr7300::integration {
namespace {

// Long enough for some thousands of reconnects on a slow machine.
constexpr auto kStressTime = std::chrono::seconds(3);

class ReconnectStressTest : public EmulatedAdapterTest {
protected:
    ReconnectStressTest() { options_.adapter.traffic = true; }
};

TEST_F(ReconnectStressTest, RequestsReconnectsAndReceivesFromThreeThreads) {
    const auto deadline = std::chrono::steady_clock::now() + kStressTime;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> requests{0}, acknowledged{0}, negative{0}, timedOut{0}, writeFailed{0}, reconnects{0},
        received{0};
    std::atomic<int32_t> strayRequestResult{TQR7300_CAN_OK}, strayConnectResult{TQR7300_CAN_OK},
        strayReceiveResult{TQR7300_CAN_OK};

    std::thread requester([&] {
        // What a request may meet: its answer, a closed port, a failed write
        // on a line being closed, or a reply that never comes on its line.
        // And 0: replies are matched by their kind alone, so the late reply to
        // a request cut off by a reconnect can land on the next request of
        // the same kind while that one resets its slot (the status reset
        // after the reply's, the wake-up after the reset).
        const std::set<int32_t> allowed = {TQR7300_CAN_OK, TQR7300_CAN_NEGATIVE, TQR7300_CAN_ERR_PORT,
                                           TQR7300_CAN_ERR_WRITE, TQR7300_CAN_ERR_TIMEOUT};
        for (uint32_t speed = 0; !stop.load(); speed = (speed + 1) % 16) {
            const int32_t result = TQR7300_CAN_SetCANSpeed(speed);
            ++requests;
            if (result == TQR7300_CAN_OK) ++acknowledged;
            if (result == TQR7300_CAN_NEGATIVE) ++negative;
            if (result == TQR7300_CAN_ERR_TIMEOUT) ++timedOut;
            if (result == TQR7300_CAN_ERR_WRITE) ++writeFailed;
            if (allowed.count(result) == 0) strayRequestResult.store(result);
        }
    });
    std::thread watchdog([&] {
        while (!stop.load()) {
            TQR7300_CAN_Disconnect();
            const int32_t result = TQR7300_CAN_Connect();
            if (result != TQR7300_CAN_OK) strayConnectResult.store(result);
            ++reconnects;
            // Room for a request to complete now and then, not only to be cut off.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread receiver([&] {
        while (!stop.load()) {
            CANMessage message{};
            const int32_t result = TQR7300_CAN_Receive_nonblock(&message);
            if (result == TQR7300_CAN_OK) ++received;
            if (result != TQR7300_CAN_OK && result != TQR7300_CAN_NEGATIVE) strayReceiveResult.store(result);
            std::this_thread::yield();
        }
    });
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.store(true);
    requester.join();
    watchdog.join();
    receiver.join();

    std::cout << "requests " << requests << " (acknowledged " << acknowledged << ", torn late reply " << negative
              << ", no reply " << timedOut << ", write failed " << writeFailed << "), reconnects " << reconnects
              << ", messages received " << received << "\n";
    RecordProperty("requests", std::to_string(requests.load()));
    RecordProperty("reconnects", std::to_string(reconnects.load()));
    EXPECT_EQ(TQR7300_CAN_OK, strayRequestResult.load());
    EXPECT_EQ(TQR7300_CAN_OK, strayConnectResult.load());
    EXPECT_EQ(TQR7300_CAN_OK, strayReceiveResult.load());
    EXPECT_GT(reconnects.load(), 10u);
    EXPECT_GT(requests.load(), 10u);

    // The link is in step afterwards.
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(5));
    EXPECT_EQ(5u, Emulator().WithModel([](const AdapterModel& model) { return model.SpeedCode(); }));
}

}  // namespace
}  // namespace tqr7300::integration
