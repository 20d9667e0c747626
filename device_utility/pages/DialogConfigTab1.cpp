// "Config 1" page: construction, the refresh cycle, the setting buttons,
// "Update", "Clear" and the red low-battery notice.
#include "DialogConfigTab1.h"

#include "TQR7300.h"
#include "config1_reads.h"
#include "page_support.h"

namespace {

using Page = CDialogConfigTab1;

// What "Update" re-reads, in order: the readings at the top of the page,
// each box emptied first.
struct UpdateRead {
    Page::ReadRoutine routine;
    int boxId;
};
const UpdateRead kUpdateReads[] = {
    {Page::ReadMCUVersion, Page::IDC_EDIT_MCU_VERSION},
    {Page::ReadIgnitionStatus, Page::IDC_EDIT_IGNITION},
    {Page::ReadSupplyVoltage, Page::IDC_EDIT_SUPPLY_VOLTAGE},
    {Page::ReadInputFrequency, Page::IDC_EDIT_FREQUENCY_IN},
    {Page::ReadInputVoltage, Page::IDC_EDIT_ANALOG_IN},
    {Page::ReadBackupBatteryVoltage, Page::IDC_EDIT_BATTERY_VOLTAGE},
    {Page::ReadBackupBatteryTemperature, Page::IDC_EDIT_BATTERY_TEMPERATURE},
    {Page::ReadBackupBatteryStatus, Page::IDC_EDIT_BATTERY_STATUS},
};

// The watchdog timeout combo lists 3, 4, ... 255 from index 0.
constexpr std::int32_t kWatchdogTimeoutFirstSeconds = 3;

constexpr COLORREF kLowBatteryTextColour = RGB(255, 0, 0);

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab1, CDevicePage)

BEGIN_MESSAGE_MAP(CDialogConfigTab1, CDevicePage)
ON_BN_CLICKED(IDC_BUTTON_SET_WWAN, &CDialogConfigTab1::OnBnClickedSetWWAN)
ON_BN_CLICKED(IDC_BUTTON_SET_WIFI, &CDialogConfigTab1::OnBnClickedSetWiFi)
ON_BN_CLICKED(IDC_BUTTON_SET_GPS, &CDialogConfigTab1::OnBnClickedSetGPS)
ON_BN_CLICKED(IDC_BUTTON_SET_WDT, &CDialogConfigTab1::OnBnClickedSetWatchdog)
ON_BN_CLICKED(IDC_BUTTON_SET_WDT_TIMEOUT, &CDialogConfigTab1::OnBnClickedSetWatchdogTimeout)
ON_BN_CLICKED(IDC_BUTTON_SET_MDO, &CDialogConfigTab1::OnBnClickedSetMDO)
ON_BN_CLICKED(IDC_BUTTON_SET_CAN_POWER, &CDialogConfigTab1::OnBnClickedSetCANPower)
ON_BN_CLICKED(IDC_BUTTON_SET_SIM_CARD, &CDialogConfigTab1::OnBnClickedSelectSIMCard)
ON_BN_CLICKED(IDC_BUTTON_GET_MDI, &CDialogConfigTab1::OnBnClickedGetMDI)
ON_BN_CLICKED(IDC_BUTTON_UPDATE, &CDialogConfigTab1::OnBnClickedUpdate)
ON_BN_CLICKED(IDC_BUTTON_SET_POE, &CDialogConfigTab1::OnBnClickedSetPOE)
ON_BN_CLICKED(IDC_BUTTON_CLEAR_LOW_BATTERY, &CDialogConfigTab1::OnBnClickedClearLowBattery)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogConfigTab1::CDialogConfigTab1(PageHost& host)
    : CDevicePage(IDD, host, RefreshCycle::OnTimerOnce(EveryReadRoutine(*this))) {}

CDialogConfigTab1::~CDialogConfigTab1() {
    ForgetLowBatteryPage(this);
}

void CDialogConfigTab1::DoDataExchange(CDataExchange* pDX) {
    CDevicePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_WWAN, m_comboWwan);
    DDX_Control(pDX, IDC_COMBO_WWAN_WAKEUP, m_comboWwanWakeup);
    DDX_Control(pDX, IDC_COMBO_WIFI, m_comboWifi);
    DDX_Control(pDX, IDC_COMBO_GPS, m_comboGps);
    DDX_Control(pDX, IDC_COMBO_WDT, m_comboWdt);
    DDX_Control(pDX, IDC_COMBO_WDT_TIMEOUT, m_comboWdtTimeout);
    DDX_Control(pDX, IDC_COMBO_MDO2, m_comboMdo2);
    DDX_Control(pDX, IDC_COMBO_CAN_POWER, m_comboCanPower);
    DDX_Control(pDX, IDC_COMBO_SIM_CARD, m_comboSimCard);
    DDX_Control(pDX, IDC_COMBO_POE, m_comboPoe);
    DDX_Control(pDX, IDC_EDIT_BATTERY_STATUS, m_editBatteryStatus);
    DDX_Control(pDX, IDC_EDIT_LOW_BATTERY, m_editLowBattery);
}

BOOL CDialogConfigTab1::OnInitDialog() {
    CDevicePage::OnInitDialog();

    FillComboBox(m_comboWwan, {"Disable", "Enable"}, 1);
    FillComboBox(m_comboWwanWakeup, {"Disable", "Enable"}, 1);
    FillComboBox(m_comboWifi, {"Disable", "Enable"}, 1);
    FillComboBox(m_comboGps, {"Disable", "Enable"}, 1);
    FillComboBox(m_comboWdt, {"Disable", "Enable"}, 0);
    FillNumberComboBox(m_comboWdtTimeout, 3, 255, 0);
    FillComboBox(m_comboMdo2, {"Low", "High"}, 0);
    FillComboBox(m_comboCanPower, {"Disable", "Enable"}, 1);
    FillComboBox(m_comboSimCard, {"SIM Card 1", "SIM Card 2"}, 0);
    FillComboBox(m_comboPoe, {"Power Off", "Power On"}, 0);

    m_editLowBattery.SetWindowText("Low battery");
    m_editLowBattery.ShowWindow(SW_HIDE);

    RegisterLowBatteryPage(this);
    return TRUE;
}

// While the low-battery notice shows, the battery status is not asked for:
// the notice stays until the user clears it.
void CDialogConfigTab1::Read(ReadRoutine routine) {
    if (routine == ReadBackupBatteryStatus && g_nLowBattery.load() == 1) {
        return;
    }
    ShowValueRead(*this, Config1Read(routine));
}

// ---- setting buttons ----------------------------------------------------------
// A combo box's selection index is the value sent; a typed text that selects
// no item gives -1, which goes to the device unchanged.

void CDialogConfigTab1::OnBnClickedSetWWAN() {
    const std::int32_t wwan = m_comboWwan.GetCurSel();
    const std::int32_t wakeup = m_comboWwanWakeup.GetCurSel();
    ReportSetting(SetWWANControl(wwan, wakeup), "Set WWAN Control Success.", "Set WWAN Control Failed!!!",
                  [this] { Read(ReadWWANStatus); });
}

void CDialogConfigTab1::OnBnClickedSetWiFi() {
    ReportSetting(SetWiFiControl(m_comboWifi.GetCurSel()), "Set WiFi Control Success.", "Set WiFi Control Failed!!!",
                  [this] { Read(ReadWiFiStatus); });
}

void CDialogConfigTab1::OnBnClickedSetGPS() {
    ReportSetting(SetGPSControl(m_comboGps.GetCurSel()), "Set GPS Control Success.", "Set GPS Control Failed!!!",
                  [this] { Read(ReadGPSStatus); });
}

void CDialogConfigTab1::OnBnClickedSetWatchdog() {
    ReportSetting(SetWatchdogControl(m_comboWdt.GetCurSel()), "Set Watchdog Control Success.",
                  "Set Watchdog Control Failed!!!", [this] { Read(ReadWatchdogConfig); });
}

void CDialogConfigTab1::OnBnClickedSetWatchdogTimeout() {
    const std::int32_t seconds = m_comboWdtTimeout.GetCurSel() + kWatchdogTimeoutFirstSeconds;
    ReportSetting(SetWatchdogTimer(seconds), "Set Watchdog Timer Success.", "Set Watchdog Timer Failed!!!",
                  [this] { Read(ReadWatchdogConfig); });
}

void CDialogConfigTab1::OnBnClickedSetMDO() {
    ReportSetting(SetMDOControl(m_comboMdo2.GetCurSel()), "Set MDO Control Success.", "Set MDO Control Failed!!!",
                  [this] { Read(ReadMDOStatus); });
}

// Nothing on the page shows the CAN board's power, so nothing is read back.
void CDialogConfigTab1::OnBnClickedSetCANPower() {
    ReportSetting(SetCANPowerControl(m_comboCanPower.GetCurSel()), "Set CAN Power Control Success.",
                  "Set CAN Power Control Failed!!!");
}

void CDialogConfigTab1::OnBnClickedSelectSIMCard() {
    ReportSetting(SetSIMCardSelect(m_comboSimCard.GetCurSel()), "Set SIM Card Select Success.",
                  "Set SIM Card Select Failed!!!", [this] { Read(ReadSIMCardStatus); });
}

void CDialogConfigTab1::OnBnClickedSetPOE() {
    ReportSetting(SetPOEPowerControl(m_comboPoe.GetCurSel()), "Set POE Power Success.", "Set POE Power Failed!!!",
                  [this] { Read(ReadPOEPowerStatus); });
}

void CDialogConfigTab1::OnBnClickedGetMDI() {
    Read(ReadMDIStatus);
}

// ---- "Update", the low-battery notice and its colour ----------------------------

void CDialogConfigTab1::OnBnClickedUpdate() {
    for (const UpdateRead& read : kUpdateReads) {
        SetDlgItemText(read.boxId, "");
    }
    // Show the emptied boxes before the reads block the window.
    UpdateWindow();

    for (const UpdateRead& read : kUpdateReads) {
        Read(read.routine);
        SettlePause();
    }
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
    Read(ReadBackupBatteryStatus);
}

HBRUSH CDialogConfigTab1::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDevicePage::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_EDIT_LOW_BATTERY) {
        pDC->SetTextColor(kLowBatteryTextColour);
    }
    return brush;
}
