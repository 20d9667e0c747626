// The wxWidgets (GTK) backend of the dialog kit, for the native Linux build.
#pragma once

#include "dialog_kit/backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class wxWindow;

namespace dlgkit {
namespace wx {

// The backend. wxWidgets must be initialised on this thread first (wxEntryStart,
// as the entry point does); this thread becomes the UI thread.
std::unique_ptr<Backend> CreateBackend();

// The toolkit window behind a handle of the running wx backend, or null when
// the handle is dead (for tests and screenshots only).
wxWindow* WindowOf(NativeHandle handle);

// The accessible name a screen reader hears for a handle's window.
std::string AccessibleNameOf(NativeHandle handle);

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

} // namespace wx
} // namespace dlgkit
