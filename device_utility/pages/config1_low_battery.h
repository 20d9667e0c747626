// The low-battery notice's way from the device control library to the
// "Config 1" page. The library's callback is a plain function without
// arguments that may run on a thread of the library's own, so it reaches the
// page as an event: it raises the notice's flag and posts the showing to the
// page's window, never waiting for it. The page owns the relay; the callback
// finds it through the one attachment this file keeps, since the library
// hands the callback nothing to find it by.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <functional>
#include <memory>

class LowBatteryRelay {
public:
    // Attaches the page's window and registers the callback with the library
    // (window thread). The notice starts cleared. `show` runs on the window
    // thread for each report that arrives while the relay is attached and its
    // flag is still raised.
    LowBatteryRelay(HWND window, std::function<void()> show);
    // Detaches: a later report reaches no page.
    ~LowBatteryRelay();
    LowBatteryRelay(const LowBatteryRelay&) = delete;
    LowBatteryRelay& operator=(const LowBatteryRelay&) = delete;

    // The flag: raised by a report (any thread), cleared by "Clear".
    bool Raised() const;
    void Clear();

    // Whether a page is attached (none once the window has closed).
    static bool Attached();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The callback registered with the library: one report of a low backup
// battery. Any thread; it never waits for the window thread.
void LowBatteryCallback();
