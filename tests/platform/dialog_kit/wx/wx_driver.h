// Drives dialog programs on the wx backend in-process, under Xvfb, the way
// the headless harness drives them: act on a control by ID as the user would,
// read every control back through the kit's backend interface.
//
// GTK runs on the main thread, so the program runs there (its modal loops are
// the message loops) and the test script runs on a thread of its own:
//
//   wxdriver::Session session;
//   session.Run([] { return AfxWinMain(); }, [&] {
//       auto main = session.Dialog(102);
//       main.Click(1025);                 // handled before it returns
//       EXPECT_EQ(main.Text(1002), "...");
//       main.Close();                     // the title bar's close button
//   });
//
// Each action and read runs on the UI thread and returns once the thread has
// handled it and what it queued, or once the action has opened a modal loop
// (an About box) that now waits for the user.
#pragma once

#include "dialog_kit/backend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wxdriver {

class Session;

class DialogView {
public:
    DialogView(Session* session, int templateId) : session_(session), templateId_(templateId) {}

    int TemplateId() const { return templateId_; }
    bool IsAlive() const;
    std::string Caption() const;
    bool IsShown() const;  // the dialog and every window it lies in
    // Waits until the dialog is destroyed; false after `realMs`.
    bool WaitGone(int realMs = 5000) const;

    // ---- user actions; false when the control is disabled, hidden or
    // behind a modal dialog ----
    bool Click(int id);
    bool PickItem(int id, int index);
    bool TypeText(int id, const std::string& text);
    bool SelectTab(int id, int index);  // a click on the tab
    bool ChooseWindowMenuItem(std::uint32_t command);
    bool Close();

    // ---- reads ----
    std::string Text(int id) const;
    bool IsVisible(int id) const;
    bool IsEnabled(int id) const;
    std::vector<std::string> Items(int id) const;
    // The rows a list box shows on the screen (the toolkit's own list).
    std::vector<std::string> ShownRows(int id) const;
    int Selection(int id) const;  // combo, list box or tab
    std::vector<std::vector<std::string>> Rows(int id) const;
    std::vector<std::string> TabTexts(int id) const;
    std::vector<std::string> WindowMenuTexts() const;
    std::string AccessibleName(int id) const;
    std::uint32_t TextColour(int id) const;  // 0xRRGGBB the control draws its text in
    dlgkit::PixelRect Rect(int id) const;    // in the dialog's client area

    // What a user would see wrong: overlapping controls, controls outside
    // the window, texts cut (labels, buttons, fields, drop-down items, and
    // each heading and cell of a report list against its column). One line
    // per fault; empty when all is well.
    std::vector<std::string> LayoutFaults() const;
    // Saves a picture of the dialog as <artifacts>/<name>.png (the folder
    // named by TQR7300_ARTIFACTS); false when it could not be taken.
    bool Screenshot(const std::string& name) const;

private:
    dlgkit::NativeHandle Handle() const;         // UI thread
    dlgkit::NativeHandle Control(int id) const;  // UI thread
    Session* session_;
    int templateId_;
};

class Session {
public:
    // Runs `program` on this thread (the one that started wx) and `script`
    // on a new thread; once the script ends, a still open main window is
    // closed. Returns the program's result.
    int Run(const std::function<int()>& program, const std::function<void()>& script);

    DialogView Dialog(int templateId) { return DialogView(this, templateId); }
    bool HasLiveDialog(int templateId);

    // Runs `work` on the UI thread; false if the UI thread did not take it
    // within `realMs` (no message loop running).
    bool OnUi(const std::function<void()>& work, int realMs = 10000);
    // Evaluates `condition` on the UI thread until it holds; false after
    // `realMs` of real time.
    bool WaitUntil(const std::function<bool()>& condition, int realMs = 5000);

    // Message boxes the program showed, answered at once with the first
    // button (recorded, not shown).
    struct Box {
        std::string text;
        std::string caption;
        std::uint32_t style;
    };
    std::vector<Box> MessageBoxes();

private:
    bool uiRunning_ = false;
};

// Adds a test failure for each of the dialog's LayoutFaults.
void ExpectWholeLayout(const DialogView& dialog);

}  // namespace wxdriver
