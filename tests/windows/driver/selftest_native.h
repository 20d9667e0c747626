// Win32 look-ups that the self-test's dialog program makes on its own windows
// (in-process, where the system answers messages that Wine does not pass
// between processes). The window is the kit's native handle (an HWND).
#pragma once

namespace selftest {

// Whether the window has a big and a small icon (WM_GETICON).
bool HasWindowIcons(const void* window);
// Whether the dialog answers WM_QUERYDRAGICON with its big icon.
bool AnswersDragIconWithItsIcon(const void* window);

// Whether the window's system menu ends with a separator and then the item
// `commandId` with the UTF-8 text `text`.
bool SystemMenuEndsWith(const void* window, unsigned commandId, const char* text);
// Whether the dialog's font (WM_GETFONT) has this face and point size.
bool UsesFont(const void* window, const char* face, int points);

}  // namespace selftest
