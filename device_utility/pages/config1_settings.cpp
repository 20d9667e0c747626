// "Config 1" page: the setting buttons, "Get" of the MDI inputs, the
// low-battery callback and "Clear".
#include "DialogConfigTab1.h"
#include "TQR7300.h"
#include "page_support.h"

std::atomic<std::int32_t> g_nLowBattery{0};
CDialogConfigTab1* g_pConfigTab1 = nullptr;

namespace {

// The page's window, for the callback, which may run on a thread of the
// library's own. Handles are never reused, so a stale one is harmless.
std::atomic<HWND> g_hConfigTab1Window{nullptr};

// The watchdog timeout combo lists 3, 4, ... 255 from index 0.
constexpr std::int32_t kWatchdogTimeoutFirstSeconds = 3;

}  // namespace

void CDialogConfigTab1::RegisterLowBatteryCallback() {
    // A new page starts without a notice showing.
    g_nLowBattery.store(0);
    g_pConfigTab1 = this;
    g_hConfigTab1Window.store(m_hWnd);
    RegisterCallBackFunction(&LowBatteryCallback);
}

void ForgetLowBatteryPage(CDialogConfigTab1* page) {
    if (g_pConfigTab1 == page) {
        g_pConfigTab1 = nullptr;
        g_hConfigTab1Window.store(nullptr);
    }
}

// A combo box's selection index is the value sent; a typed text that
// selects no item gives -1, which goes to the device unchanged.

void CDialogConfigTab1::OnBnClickedSetWWAN() {
    const std::int32_t wwan = m_comboWwan.GetCurSel();
    const std::int32_t wakeup = m_comboWwanWakeup.GetCurSel();
    ReportSetting(*this, SetWWANControl(wwan, wakeup), "Set WWAN Control Success.", "Set WWAN Control Failed!!!",
                  &CDialogConfigTab1::ReadWWANStatus);
}

void CDialogConfigTab1::OnBnClickedSetWiFi() {
    ReportSetting(*this, SetWiFiControl(m_comboWifi.GetCurSel()), "Set WiFi Control Success.",
                  "Set WiFi Control Failed!!!", &CDialogConfigTab1::ReadWiFiStatus);
}

void CDialogConfigTab1::OnBnClickedSetGPS() {
    ReportSetting(*this, SetGPSControl(m_comboGps.GetCurSel()), "Set GPS Control Success.", "Set GPS Control Failed!!!",
                  &CDialogConfigTab1::ReadGPSStatus);
}

void CDialogConfigTab1::OnBnClickedSetWatchdog() {
    ReportSetting(*this, SetWatchdogControl(m_comboWdt.GetCurSel()), "Set Watchdog Control Success.",
                  "Set Watchdog Control Failed!!!", &CDialogConfigTab1::ReadWatchdogConfig);
}

void CDialogConfigTab1::OnBnClickedSetWatchdogTimeout() {
    const std::int32_t seconds = m_comboWdtTimeout.GetCurSel() + kWatchdogTimeoutFirstSeconds;
    ReportSetting(*this, SetWatchdogTimer(seconds), "Set Watchdog Timer Success.", "Set Watchdog Timer Failed!!!",
                  &CDialogConfigTab1::ReadWatchdogConfig);
}

void CDialogConfigTab1::OnBnClickedSetMDO() {
    ReportSetting(*this, SetMDOControl(m_comboMdo2.GetCurSel()), "Set MDO Control Success.",
                  "Set MDO Control Failed!!!", &CDialogConfigTab1::ReadMDOStatus);
}

// Nothing on the page shows the CAN board's power, so nothing is read back.
void CDialogConfigTab1::OnBnClickedSetCANPower() {
    ReportSetting(*this, SetCANPowerControl(m_comboCanPower.GetCurSel()), "Set CAN Power Control Success.",
                  "Set CAN Power Control Failed!!!", nullptr);
}

void CDialogConfigTab1::OnBnClickedSelectSIMCard() {
    ReportSetting(*this, SetSIMCardSelect(m_comboSimCard.GetCurSel()), "Set SIM Card Select Success.",
                  "Set SIM Card Select Failed!!!", &CDialogConfigTab1::ReadSIMCardStatus);
}

void CDialogConfigTab1::OnBnClickedSetPOE() {
    ReportSetting(*this, SetPOEPowerControl(m_comboPoe.GetCurSel()), "Set POE Power Success.",
                  "Set POE Power Failed!!!", &CDialogConfigTab1::ReadPOEPowerStatus);
}

void CDialogConfigTab1::OnBnClickedGetMDI() {
    ReadMDIStatus();
}

void CDialogConfigTab1::ShowLowBatteryNotice() {
    // "Clear" may have come between the callback and this hand-off.
    if (g_nLowBattery.load() != 1) {
        return;
    }
    m_editLowBattery.ShowWindow(SW_SHOW);
    m_editBatteryStatus.ShowWindow(SW_HIDE);
}

void CDialogConfigTab1::OnBnClickedClearLowBattery() {
    g_nLowBattery.store(0);
    m_editLowBattery.ShowWindow(SW_HIDE);
    m_editBatteryStatus.ShowWindow(SW_SHOW);
    ReadBackupBatteryStatus();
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
