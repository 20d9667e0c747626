// The low-battery notice of the "Config 1" page: the program-wide flag, the
// callback registered with the device control library, and which page it
// reaches.
#pragma once

#include <atomic>
#include <cstdint>

class CDialogConfigTab1;

// 1 while the notice is showing; the library's callback sets it, possibly
// on a thread of its own, "Clear" clears it.
extern std::atomic<std::int32_t> g_nLowBattery;
// The one Config 1 page (window thread only); null when there is none.
extern CDialogConfigTab1* g_pConfigTab1;

// Makes `page` the page the callback reaches (window thread) and registers
// the callback with the library. A new page starts without a notice showing.
void RegisterLowBatteryPage(CDialogConfigTab1* page);
// The page is going: the callback no longer reaches it (window thread).
void ForgetLowBatteryPage(CDialogConfigTab1* page);
// The low-battery callback registered with the device control library.
void LowBatteryCallback();
