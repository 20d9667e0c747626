/*
 * Asks a window for its icons, system menu and font through Win32 messages and calls, and compares
 * the answers with what the caller expects. The functions share no state; each takes the handle as
 * an untyped pointer, which AsWindow turns back into an HWND. A look-up that fails gives false.
 */
#include "selftest_native.h"

#include <windows.h>

#include <cstring>

namespace selftest {

namespace {
HWND AsWindow(const void* window) {
    return static_cast<HWND>(const_cast<void*>(window));
}
}  // namespace

bool HasWindowIcons(const void* window) {
    return SendMessageW(AsWindow(window), WM_GETICON, ICON_BIG, 0) != 0 &&
           SendMessageW(AsWindow(window), WM_GETICON, ICON_SMALL, 0) != 0;
}

bool AnswersDragIconWithItsIcon(const void* window) {
    const LRESULT dragIcon = SendMessageW(AsWindow(window), WM_QUERYDRAGICON, 0, 0);
    // Without the zero test, a window with no icon would pass, as both answers would be 0.
    return dragIcon != 0 && dragIcon == SendMessageW(AsWindow(window), WM_GETICON, ICON_BIG, 0);
}

bool SystemMenuEndsWith(const void* window, unsigned commandId, const char* text) {
    // FALSE fetches the window's current menu; TRUE would reset it to the default and lose added
    // items.
    HMENU menu = GetSystemMenu(AsWindow(window), FALSE);
    const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    // Also catches the -1 that GetMenuItemCount returns on failure.
    if (count < 2) {
        return false;
    }
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(count - 2), TRUE, &separator) ||
        (separator.fType & MFT_SEPARATOR) == 0) {
        return false;
    }
    wchar_t itemText[128] = {};
    if (GetMenuItemID(menu, count - 1) != commandId ||
        GetMenuStringW(menu, static_cast<UINT>(count - 1), itemText, 128, MF_BYPOSITION) <= 0) {
        return false;
    }
    char utf8[256] = {};
    WideCharToMultiByte(CP_UTF8, 0, itemText, -1, utf8, sizeof utf8, nullptr, nullptr);
    return std::strcmp(utf8, text) == 0;
}

bool UsesFont(const void* window, const char* face, int points) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(AsWindow(window), WM_GETFONT, 0, 0));
    LOGFONTW info{};
    if (font == nullptr || GetObjectW(font, sizeof info, &info) == 0) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    // A negative lfHeight means character height without internal leading: 9 points at 96 dpi give
    // -12.
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    char name[LF_FACESIZE * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, info.lfFaceName, -1, name, sizeof name, nullptr, nullptr);
    // Only the length of face is compared, so a longer installed name starting with it also
    // matches.
    return info.lfHeight == height && std::strncmp(name, face, std::strlen(face)) == 0;
}

}  // namespace selftest
