// Operations on two handles interleaved in an order drawn from a seed: sends,
// the three receive forms and the batch form, closes and reopens. A model
// keeps, per handle, what it sent on its current connection. Whatever the
// order: a handle receives only its own messages, in the order sent, and at
// the end every one sent on its current connection arrives. (The adapter
// echoes a message once it has been on the bus, so an echo of one sent just
// before a reopen may still come after it: the adapter sends it then.)
#include "adapter_emulator.h"
#include "can_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>

namespace tqr7300::integration {
namespace {

using can_adapter::AdapterEmulator;

constexpr int kHandles = 2;
constexpr int kSteps = 150;

struct HandleModel {
    std::string port;
    TQR7300_CAN_Adapter* adapter = nullptr;
    uint32_t nextSequence = 0;
    // Sent on the current connection, not yet received: oldest first.
    std::deque<uint32_t> due;
    // Sent before the last reopen and not received: their echoes may still come.
    std::deque<uint32_t> late;
};

CANMessage Tagged(int handle, uint32_t sequence) {
    CANMessage message{};
    message.ID = 0x600 + handle;
    message.DLC = 4;
    for (int i = 0; i < 4; ++i) message.Data[i] = static_cast<uint8_t>(sequence >> (8 * i));
    return message;
}

uint32_t SequenceOf(const CANMessage& message) {
    uint32_t sequence = 0;
    for (int i = 0; i < 4; ++i) sequence |= static_cast<uint32_t>(message.Data[i]) << (8 * i);
    return sequence;
}

class AdapterInterleaving : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        for (int i = 0; i < kHandles; ++i) {
            can_adapter::EmulatorOptions options;
            options.adapter.traffic = false;
            options.adapter.loopback = true;
            options.linkPath =
                ::testing::TempDir() + "tqr7300-interleave-" + std::to_string(getpid()) + "-" + std::to_string(i);
            emulators_[i] = std::make_unique<AdapterEmulator>(options);
            ASSERT_TRUE(emulators_[i]->Start());
            models_[i].port = options.linkPath;
            ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Open(models_[i].port.c_str(), &models_[i].adapter));
        }
    }
    void TearDown() override {
        for (HandleModel& model : models_) TQR7300_CAN_Close(model.adapter);
        for (auto& emulator : emulators_) emulator->Stop();
    }

    // A received message must be one of the handle's own: a late echo from
    // before the last reopen, or the oldest still due on its connection.
    void Check(int handle, const CANMessage& message) {
        HandleModel& model = models_[handle];
        ASSERT_EQ(0x600u + handle, message.ID) << "handle " << handle << " got another adapter's message";
        const uint32_t sequence = SequenceOf(message);
        while (!model.late.empty() && model.late.front() < sequence) model.late.pop_front();
        if (!model.late.empty() && model.late.front() == sequence) {
            model.late.pop_front();
            return;
        }
        model.late.clear();  // a message of this connection came: no late echo follows it
        ASSERT_FALSE(model.due.empty()) << "handle " << handle << " got message " << sequence << " twice";
        EXPECT_EQ(model.due.front(), sequence) << "handle " << handle << ": out of order or lost";
        model.due.pop_front();
    }

    std::array<std::unique_ptr<AdapterEmulator>, kHandles> emulators_;
    std::array<HandleModel, kHandles> models_;
};

TEST_P(AdapterInterleaving, EachHandleGetsItsOwnMessagesInOrder) {
    std::mt19937 random(GetParam());
    for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
        const int handle = static_cast<int>(random() % kHandles);
        HandleModel& model = models_[handle];
        CANMessage batch[4];
        switch (random() % 7) {
            case 0:
            case 1: {
                const CANMessage message = Tagged(handle, model.nextSequence);
                ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Adapter_SetCANSendMessage(model.adapter, &message));
                model.due.push_back(model.nextSequence++);
                break;
            }
            case 2:
                if (TQR7300_CAN_Adapter_Receive_nonblock(model.adapter, batch) == TQR7300_CAN_OK)
                    Check(handle, batch[0]);
                break;
            case 3:
                if (TQR7300_CAN_Adapter_Receive_Wait(model.adapter, batch, 5) == TQR7300_CAN_OK)
                    Check(handle, batch[0]);
                break;
            case 4: {
                const int32_t taken = TQR7300_CAN_Adapter_Receive_WaitMany(model.adapter, batch, 4, 5);
                ASSERT_GE(taken, 0);
                for (int32_t n = 0; n < taken; ++n) Check(handle, batch[n]);
                break;
            }
            case 5:
                if (!model.due.empty() && TQR7300_CAN_Adapter_Receive_block(model.adapter, batch) == TQR7300_CAN_OK) {
                    Check(handle, batch[0]);
                }
                break;
            case 6:
                // What was sent and not taken goes with the connection.
                ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Close(model.adapter));
                ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Open(model.port.c_str(), &model.adapter));
                model.late.insert(model.late.end(), model.due.begin(), model.due.end());
                model.due.clear();
                break;
        }
    }
    for (int handle = 0; handle < kHandles && !HasFatalFailure(); ++handle) {
        HandleModel& model = models_[handle];
        CANMessage message{};
        while (!model.due.empty() && !HasFatalFailure()) {
            ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Adapter_Receive_Wait(model.adapter, &message, 3000))
                << "handle " << handle << ": " << model.due.size() << " messages never arrived";
            Check(handle, message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdapterInterleaving, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
}  // namespace tqr7300::integration
