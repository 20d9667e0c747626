// TQR7300_CAN_Utility on the headless dialog backend, with the real CAN
// library reaching the adapter emulator over a pseudo-terminal (named by
// TQR7300_CAN_PORT), as a user would run it.
#pragma once

#include "adapter_emulator.h"
#include "can_utility_app.h"
#include "dialog_kit/headless/harness.h"
#include "log_on_ui_thread.h"
#include "program_state.h"
#include "resource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace can_utility_test {

using tqr7300::can_adapter::AdapterEmulator;
using tqr7300::can_adapter::AdapterModel;
using tqr7300::can_adapter::BusMessage;
using tqr7300::can_adapter::EmulatorOptions;
using tqr7300::can_adapter::FaultMode;

constexpr const char* kProgramName = "TQR7300_CAN_Utility";
// The seven buttons that need a connection.
constexpr int kCommandButtons[] = {IDC_BUTTON_SET_SPEED,      IDC_BUTTON_STOP_TRANSMIT, IDC_BUTTON_CLEAR_FIFO,
                                   IDC_BUTTON_GET_ERROR_CODE, IDC_BUTTON_SET_FILTER,    IDC_BUTTON_SEND,
                                   IDC_BUTTON_AUTO_SEND};

// A log line made by the receive worker (not a version or transmit line).
inline bool IsReceivedLine(const std::string& line) {
    return line.find(" => ID:0x") != std::string::npos;
}

// The program's process-wide state starts afresh, as in a new process, when
// several tests run in one process (ctest runs each in its own).
inline void ForgetEarlierProgramRun() {
    if (g_pReceiveThread != nullptr && WaitForSingleObject(g_pReceiveThread->m_hThread, 0) == WAIT_OBJECT_0) {
        delete g_pReceiveThread;
    }
    g_pReceiveThread = nullptr;
    g_receiveLoop = 0;
    g_autoSend = 0;
}

class CanUtilityTest : public ::testing::Test {
protected:
    CanUtilityTest() {
        options_.adapter.traffic = false;
        options_.linkPath = ::testing::TempDir() + "tqr7300-can-utility-" + std::to_string(getpid());
    }

    void SetUp() override {
        ForgetEarlierProgramRun();
        emulator_ = std::make_unique<AdapterEmulator>(options_);
        std::string error;
        ASSERT_TRUE(emulator_->Start(&error)) << error;
        setenv("TQR7300_CAN_PORT", options_.linkPath.c_str(), 1);
    }

    void TearDown() override {
        if (started_) {
            if (h.IsRunning() && h.HasLiveDialog(IDD_TQR7300_CAN_UTILITY_DIALOG)) {
                Main().Close();
            }
            EXPECT_TRUE(h.WaitForExit());
        }
        if (emulator_) {
            emulator_->Stop();
        }
    }

    void StartProgram() {
        h.SetProgramName(kProgramName);
        started_ = true;
        h.Start([] { return AfxWinMain(); });
    }

    // Closes the main window as the user does and waits for the program's end.
    void CloseProgram() {
        ASSERT_TRUE(Main().Close());
        ASSERT_TRUE(h.WaitForExit());
    }

    dlgkit::headless::DialogView Main() { return h.Dialog(IDD_TQR7300_CAN_UTILITY_DIALOG); }
    std::string Status() { return Main().Text(IDC_EDIT_STATUS); }
    std::vector<std::string> Log() { return Main().Items(IDC_LIST_RECEIVE_LOG); }

    // Lets the worker hand its lines in until the log satisfies `condition`.
    bool WaitForLog(const std::function<bool(const std::vector<std::string>&)>& condition, int realMs = 5000) {
        return h.PumpUntil([&] { return condition(LogOnUiThread()); }, realMs);
    }

    AdapterEmulator& Emulator() { return *emulator_; }
    // The adapter goes away (the emulator ends, its pseudo-terminal with it) ...
    void StopEmulator() { emulator_->Stop(); }
    // ... and comes back on the same port.
    void RestartEmulator() {
        emulator_ = std::make_unique<AdapterEmulator>(options_);
        std::string error;
        ASSERT_TRUE(emulator_->Start(&error)) << error;
    }

    template <typename Inspect>
    auto Model(Inspect&& inspect) {
        return emulator_->WithModel(std::forward<Inspect>(inspect));
    }

    // The host's transmissions that have gone onto the simulated bus, once
    // there are at least `count` of them (or after two seconds).
    std::deque<BusMessage> HostFrames(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            auto frames = Model([](const AdapterModel& m) { return m.RecentHostFrames(); });
            if (frames.size() >= count || std::chrono::steady_clock::now() > deadline) {
                return frames;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::uint64_t Requests() {
        return Model([](const AdapterModel& m) { return m.Counters().requests; });
    }

    // The application object outlives the harness, which ends the UI thread.
    CTQR7300_CAN_UtilityApp app;
    dlgkit::headless::Harness h;
    EmulatorOptions options_;

private:
    std::unique_ptr<AdapterEmulator> emulator_;
    bool started_ = false;
};

}  // namespace can_utility_test
