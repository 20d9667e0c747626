// The low-battery callback and the page it reaches; see config1_low_battery.h.
#include "config1_low_battery.h"

#include "DialogConfigTab1.h"
#include "TQR7300.h"

std::atomic<std::int32_t> g_nLowBattery{0};
CDialogConfigTab1* g_pConfigTab1 = nullptr;

namespace {

// The page's window, for the callback, which may run on a thread of the
// library's own. Handles are never reused, so a stale one is harmless.
std::atomic<HWND> g_hConfigTab1Window{nullptr};

}  // namespace

void RegisterLowBatteryPage(CDialogConfigTab1* page) {
    g_nLowBattery.store(0);
    g_pConfigTab1 = page;
    g_hConfigTab1Window.store(page->m_hWnd);
    RegisterCallBackFunction(&LowBatteryCallback);
}

void ForgetLowBatteryPage(CDialogConfigTab1* page) {
    if (g_pConfigTab1 == page) {
        g_pConfigTab1 = nullptr;
        g_hConfigTab1Window.store(nullptr);
    }
}

// The library may call this on any thread, also while the window thread is
// itself inside a library call: so it only sets the flag and queues the
// showing for the window thread, never waiting for it.
void LowBatteryCallback() {
    g_nLowBattery.store(1);
    const HWND page = g_hConfigTab1Window.load();
    if (page == nullptr) {
        return;
    }
    dlgkit::PostToWindowThread(page, [page] {
        if (g_pConfigTab1 != nullptr && g_pConfigTab1->m_hWnd == page) {
            g_pConfigTab1->ShowLowBatteryNotice();
        }
    });
}
