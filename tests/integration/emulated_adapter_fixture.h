// A connected library and the adapter emulator behind a pseudo-terminal,
// reached the way a host reaches it: TQR7300_CAN_PORT names a link to it.
#pragma once

#include "adapter_emulator.h"
#include "can_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace tqr7300::integration {

using can_adapter::AdapterEmulator;
using can_adapter::AdapterModel;
using can_adapter::EmulatorOptions;

class EmulatedAdapterTest : public ::testing::Test {
protected:
    // Tests that want other emulator options change them before SetUp runs.
    EmulatedAdapterTest() {
        // With no traffic of the adapter's own, a test sees only messages it causes.
        options_.adapter.traffic = false;
        // The process id keeps the links of test processes running side by side apart.
        options_.linkPath = ::testing::TempDir() + "tqr7300-can-" + std::to_string(getpid());
    }

    void SetUp() override {
        // Built here and not in the constructor, so that changes a derived constructor makes to
        // the options still count.
        emulator_ = std::make_unique<AdapterEmulator>(options_);
        std::string error;
        ASSERT_TRUE(emulator_->Start(&error)) << error;
        // Must come before the connect, which finds the port through this variable. It is set even
        // when SetUp does not connect, so a test can connect by itself.
        setenv("TQR7300_CAN_PORT", options_.linkPath.c_str(), 1);
        if (connectInSetUp_) {
            ASSERT_EQ(TQR7300_CAN_Connect(), TQR7300_CAN_OK);
        }
    }

    void TearDown() override {
        // Disconnects while the emulator still runs, so the library lets go of the port before its
        // other end goes away. GoogleTest calls this after a failed SetUp too.
        TQR7300_CAN_Disconnect();
        if (emulator_) emulator_->Stop();
    }

    AdapterEmulator& Emulator() { return *emulator_; }

    // The list's length becomes the DLC, so {1, 2, 3} gives 3, and the remaining data bytes stay
    // zero. The list must fit in Data.
    static CANMessage Message(uint16_t ide, uint32_t id, uint16_t rtr, std::initializer_list<uint8_t> data) {
        CANMessage message{};
        message.IDE = ide;
        message.ID = id;
        message.RTR = rtr;
        message.DLC = static_cast<uint16_t>(data.size());
        uint8_t* out = message.Data;
        for (uint8_t byte : data) *out++ = byte;
        return message;
    }

    static int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
    }

    EmulatorOptions options_;
    // A derived constructor sets this to false to start the emulator without connecting.
    bool connectInSetUp_ = true;

private:
    std::unique_ptr<AdapterEmulator> emulator_;
};

}  // namespace tqr7300::integration
