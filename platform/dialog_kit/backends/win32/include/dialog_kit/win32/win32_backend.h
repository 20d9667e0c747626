// The dialog kit's Win32 backend: native dialogs built from in-memory dialog
// templates, with the common controls. Programs do not include this header:
// their entry point (tqr7300_dialog_kit_win32_entry) creates the backend.
// Test programs that run a dialog program in-process use it:
//
//   dlgkit::Backend* backend = dlgkit::win32::CreateBackend().release();
//   return dlgkit::RunProgram(*backend);
//
// (kept until the process ends: workers still running at exit may use it).
//
// Safe to include without <windows.h> and next to the kit's core headers.
#pragma once

#include "dialog_kit/backend.h"

#include <memory>

namespace dlgkit {
namespace win32 {

// Creates the backend on the calling thread, which becomes the thread of the
// program's windows (the UI thread).
std::unique_ptr<Backend> CreateBackend();

// Name of the window property that every dialog of the kit carries: its
// template ID plus one (a zero property reads as "none"). Test drivers in
// other processes find the kit's dialogs by it (GetPropW).
constexpr const wchar_t* kTemplateIdProperty = L"TQR7300.DialogKit.TemplateId";

}  // namespace win32
}  // namespace dlgkit
