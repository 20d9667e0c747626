#include "selftest_native.h"

#include <windows.h>

namespace selftest {

namespace {
HWND AsWindow(const void* window)
{
    return static_cast<HWND>(const_cast<void*>(window));
}
} // namespace

bool HasWindowIcons(const void* window)
{
    return SendMessageW(AsWindow(window), WM_GETICON, ICON_BIG, 0) != 0 &&
           SendMessageW(AsWindow(window), WM_GETICON, ICON_SMALL, 0) != 0;
}

bool AnswersDragIconWithItsIcon(const void* window)
{
    const LRESULT dragIcon = SendMessageW(AsWindow(window), WM_QUERYDRAGICON, 0, 0);
    return dragIcon != 0 && dragIcon == SendMessageW(AsWindow(window), WM_GETICON, ICON_BIG, 0);
}

} // namespace selftest
