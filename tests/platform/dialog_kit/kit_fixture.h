// Fixture: the test application on the headless backend.
#pragma once

#include "dialog_kit/headless/harness.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace kit_test {

constexpr const char* kProgramName = "kit_test_app";

class KitTest : public ::testing::Test {
protected:
    // The application object outlives the harness, which ends the UI thread.
    CTestApp app;
    dlgkit::headless::Harness h;

    void StartApp(std::function<void(CTestMainDlg&)> configure = {}) {
        app.configure = std::move(configure);
        h.SetProgramName(kProgramName);
        h.Start([] { return AfxWinMain(); });
    }

    dlgkit::headless::DialogView Main() { return h.Dialog(kMainId); }

    // Runs `work` with the main dialog object on the UI thread.
    void OnMain(const std::function<void(CTestMainDlg&)>& work) {
        h.RunOnUiThread([&] {
            ASSERT_NE(app.dialog, nullptr);
            work(*app.dialog);
        });
    }
};

}  // namespace kit_test
