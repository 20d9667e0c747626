// What a device page needs of the window that hosts it: the status box and
// the pause that lets the device settle between requests. The main window
// is the host of every page; a page never reaches for the main window itself.
#pragma once

#include "dialog_kit/dialog_kit.h"

class PageHost {
public:
    // Replaces the whole text of the status box.
    virtual void ShowStatus(const CString& text) = 0;
    // Waits kDeviceSettleMs on the window thread, blocking it, so that the
    // device settles before the next request.
    virtual void SettlePause() = 0;

protected:
    ~PageHost() = default;
};

// The device settles for this long after a setting before it is read back,
// and between the requests of a page's blocking first read.
constexpr DWORD kDeviceSettleMs = 100;
