// The wxWidgets (GTK) backend of the dialog kit, for the native Linux build.
#pragma once

#include "dialog_kit/backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

namespace dlgkit {
namespace wx {

// The backend. wxWidgets must be initialised on this thread first (wxEntryStart,
// as the entry point does); this thread becomes the UI thread.
std::unique_ptr<Backend> CreateBackend();

// The toolkit window behind a handle of the running wx backend, or null when
// the handle is dead (for tests and screenshots only).
wxWindow* WindowOf(NativeHandle handle);

// The handle of a window the backend made, or null.
NativeHandle HandleOf(wxWindow* window);

// The accessible name a screen reader hears for a handle's window.
std::string AccessibleNameOf(NativeHandle handle);

// Tests: the newest live dialog made from template `templateId`, or null.
NativeHandle FindDialog(int templateId);
// The items the program added to a top-level dialog's window menu (the
// system menu's place here: right button, menu key or F1), and picking one as
// the user does there.
struct WindowMenuItem {
    bool separator = false;
    std::uint32_t commandId = 0;
    std::string text;
};
std::vector<WindowMenuItem> WindowMenu(NativeHandle dialog);
bool ChooseWindowMenuItem(NativeHandle dialog, std::uint32_t commandId);

// Tests: a click on tab `index` of a tab control, as the user makes it
// (TCN_SELCHANGING, then TCN_SELCHANGE); the tabs' texts.
bool ClickTab(NativeHandle tab, int index);
std::vector<std::string> TabTexts(NativeHandle tab);
// Tests: the pixels the toolkit gave a control for its text (an entry's text
// area, a drop-down's cell, a button's or label's text); -1 for other kinds.
int TextRoom(NativeHandle control);

// A message box as the program asked for it.
struct MessageBoxCall {
    std::string text;
    std::string caption;
    std::uint32_t style = 0;
    NativeHandle owner = nullptr;
};
// Tests: answer message boxes in place of the user (IDOK, IDYES, ...). An
// empty hook shows them again.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace wx
}  // namespace dlgkit
