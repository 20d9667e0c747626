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
    // Read() is handed this routine alone and never the box id, so a row is correct only if the
    // routine fills the box named beside it.
    Page::ReadRoutine routine;
    // Used only to empty the box before the reads begin.
    int boxId;
};
// The table is walked twice by "Update", once to empty the boxes and once to read. A new reading
// at the top of the page needs a row here, or the button leaves it out.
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

// OnCtlColor applies this to the low-battery notice alone; other controls keep the colours the
// base class gives them.
constexpr COLORREF kLowBatteryTextColour = RGB(255, 0, 0);

}  // namespace

// Supplies the run-time class data promised by DECLARE_DYNAMIC in the class. The base named here
// must stay the one the class derives from, since IsKindOf follows that chain.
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

CDialogConfigTab1::~CDialogConfigTab1() = default;

// Only the two boxes that are shown and hidden in turn get member controls; the combo boxes are
// fetched by id when needed. The members are attached while the base OnInitDialog runs, so they
// can't be used earlier.
void CDialogConfigTab1::DoDataExchange(CDataExchange* pDX) {
    CDevicePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_BATTERY_STATUS, m_editBatteryStatus);
    DDX_Control(pDX, IDC_EDIT_LOW_BATTERY, m_editLowBattery);
}

BOOL CDialogConfigTab1::OnInitDialog() {
    CDevicePage::OnInitDialog();

    // The order of the texts is part of the device protocol, because the setting buttons send the
    // selected index: "Disable" goes out as 0 and "Enable" as 1. The last argument is the index
    // selected at first, a fixed choice that isn't asked of the device here.
    FillComboBox(Combo(IDC_COMBO_WWAN), {"Disable", "Enable"}, 1);
    FillComboBox(Combo(IDC_COMBO_WWAN_WAKEUP), {"Disable", "Enable"}, 1);
    FillComboBox(Combo(IDC_COMBO_WIFI), {"Disable", "Enable"}, 1);
    FillComboBox(Combo(IDC_COMBO_GPS), {"Disable", "Enable"}, 1);
    FillComboBox(Combo(IDC_COMBO_WDT), {"Disable", "Enable"}, 0);
    // This range must start at kWatchdogTimeoutFirstSeconds, which the timeout button adds to the
    // selected index.
    FillNumberComboBox(Combo(IDC_COMBO_WDT_TIMEOUT), 3, 255, 0);
    FillComboBox(Combo(IDC_COMBO_MDO2), {"Low", "High"}, 0);
    FillComboBox(Combo(IDC_COMBO_CAN_POWER), {"Disable", "Enable"}, 1);
    FillComboBox(Combo(IDC_COMBO_SIM_CARD), {"SIM Card 1", "SIM Card 2"}, 0);
    FillComboBox(Combo(IDC_COMBO_POE), {"Power Off", "Power On"}, 0);

    m_editLowBattery.SetWindowText("Low battery");
    // The notice starts hidden with its text already set, so raising it later only means swapping
    // the visibility of two boxes.
    m_editLowBattery.ShowWindow(SW_HIDE);

    // The relay needs the page's window handle, so it is made here and not in the constructor.
    // Until then m_lowBattery is null, which is why the methods that use it test the pointer
    // first. The page owns the relay, and as the last member it is destroyed before the edit
    // controls its callback works on.
    m_lowBattery = std::make_unique<LowBatteryRelay>(m_hWnd, [this] { ShowLowBatteryNotice(); });
    return TRUE;
}

// While the low-battery notice shows, the battery status is not asked for:
// the notice stays until the user clears it.
void CDialogConfigTab1::Read(ReadRoutine routine) {
    // Only the battery status routine is held back; the other readings go on while the notice
    // shows. This covers each way in, be it the refresh cycle, "Update" or a button.
    if (routine == ReadBackupBatteryStatus && m_lowBattery != nullptr && m_lowBattery->Raised()) {
        return;
    }
    ShowValueRead(*this, Config1Read(routine));
}

// ---- setting buttons ----------------------------------------------------------
// A combo box's selection index is the value sent; a typed text that selects
// no item gives -1, which goes to the device unchanged.

void CDialogConfigTab1::OnBnClickedSetWWAN() {
    // Both selections go out in one call, so a single result and a single status text cover the
    // switch and the wake-up option together.
    const std::int32_t wwan = Combo(IDC_COMBO_WWAN).GetCurSel();
    const std::int32_t wakeup = Combo(IDC_COMBO_WWAN_WAKEUP).GetCurSel();
    ReportSetting(SetWWANControl(wwan, wakeup), "Set WWAN Control Success.", "Set WWAN Control Failed!!!",
                  [this] { Read(ReadWWANStatus); });
}

void CDialogConfigTab1::OnBnClickedSetWiFi() {
    // The setter's return value is an argument, so the device call has finished before
    // ReportSetting starts. The lambda is the read-back, handed over for ReportSetting to run.
    ReportSetting(SetWiFiControl(Combo(IDC_COMBO_WIFI).GetCurSel()), "Set WiFi Control Success.",
                  "Set WiFi Control Failed!!!", [this] { Read(ReadWiFiStatus); });
}

void CDialogConfigTab1::OnBnClickedSetGPS() {
    ReportSetting(SetGPSControl(Combo(IDC_COMBO_GPS).GetCurSel()), "Set GPS Control Success.",
                  "Set GPS Control Failed!!!", [this] { Read(ReadGPSStatus); });
}

void CDialogConfigTab1::OnBnClickedSetWatchdog() {
    // The switch and the timeout are set by separate buttons but read back by the same routine,
    // ReadWatchdogConfig.
    ReportSetting(SetWatchdogControl(Combo(IDC_COMBO_WDT).GetCurSel()), "Set Watchdog Control Success.",
                  "Set Watchdog Control Failed!!!", [this] { Read(ReadWatchdogConfig); });
}

void CDialogConfigTab1::OnBnClickedSetWatchdogTimeout() {
    // Turns the list position into seconds: index 0 sends 3, index 7 sends 10 and the last index,
    // 252, sends 255.
    const std::int32_t seconds = Combo(IDC_COMBO_WDT_TIMEOUT).GetCurSel() + kWatchdogTimeoutFirstSeconds;
    ReportSetting(SetWatchdogTimer(seconds), "Set Watchdog Timer Success.", "Set Watchdog Timer Failed!!!",
                  [this] { Read(ReadWatchdogConfig); });
}

void CDialogConfigTab1::OnBnClickedSetMDO() {
    ReportSetting(SetMDOControl(Combo(IDC_COMBO_MDO2).GetCurSel()), "Set MDO Control Success.",
                  "Set MDO Control Failed!!!", [this] { Read(ReadMDOStatus); });
}

// Nothing on the page shows the CAN board's power, so nothing is read back.
void CDialogConfigTab1::OnBnClickedSetCANPower() {
    ReportSetting(SetCANPowerControl(Combo(IDC_COMBO_CAN_POWER).GetCurSel()), "Set CAN Power Control Success.",
                  "Set CAN Power Control Failed!!!");
}

void CDialogConfigTab1::OnBnClickedSelectSIMCard() {
    // The cards are numbered from 0 on the device side: "SIM Card 1" sends 0 and "SIM Card 2"
    // sends 1.
    ReportSetting(SetSIMCardSelect(Combo(IDC_COMBO_SIM_CARD).GetCurSel()), "Set SIM Card Select Success.",
                  "Set SIM Card Select Failed!!!", [this] { Read(ReadSIMCardStatus); });
}

void CDialogConfigTab1::OnBnClickedSetPOE() {
    ReportSetting(SetPOEPowerControl(Combo(IDC_COMBO_POE).GetCurSel()), "Set POE Power Success.",
                  "Set POE Power Failed!!!", [this] { Read(ReadPOEPowerStatus); });
}

void CDialogConfigTab1::OnBnClickedGetMDI() {
    // A plain read with no setting before it, so ReportSetting isn't involved.
    Read(ReadMDIStatus);
}

// ---- "Update", the low-battery notice and its colour ----------------------------

void CDialogConfigTab1::OnBnClickedUpdate() {
    // All boxes are emptied before the first read, so old and new values never stand side by side
    // while the reads go on.
    for (const UpdateRead& read : kUpdateReads) {
        SetDlgItemText(read.boxId, "");
    }
    // Show the emptied boxes before the reads block the window.
    UpdateWindow();

    for (const UpdateRead& read : kUpdateReads) {
        // With the notice up, the battery status read returns at once and its box, hidden behind
        // the notice, stays empty until "Clear" reads it again.
        Read(read.routine);
        // The pause follows each read, the last one included, so eight rows mean eight pauses on
        // the window thread.
        SettlePause();
    }
}

void CDialogConfigTab1::ShowLowBatteryNotice() {
    // "Clear" may have come between the callback and this hand-off.
    if (m_lowBattery == nullptr || !m_lowBattery->Raised()) {
        return;
    }
    // Exactly one of the two boxes should be visible; OnBnClickedClearLowBattery makes the
    // opposite swap. Repeating this call changes nothing.
    m_editLowBattery.ShowWindow(SW_SHOW);
    m_editBatteryStatus.ShowWindow(SW_HIDE);
}

void CDialogConfigTab1::OnBnClickedClearLowBattery() {
    if (m_lowBattery != nullptr) {
        // The flag has to go down before the read at the end, because Read() skips the battery
        // status while it is raised and the box would come back with its old text.
        m_lowBattery->Clear();
    }
    m_editLowBattery.ShowWindow(SW_HIDE);
    m_editBatteryStatus.ShowWindow(SW_SHOW);
    Read(ReadBackupBatteryStatus);
}

HBRUSH CDialogConfigTab1::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The base call comes first because default handling sets the text colour itself and would
    // undo the red.
    HBRUSH brush = CDevicePage::OnCtlColor(pDC, pWnd, nCtlColor);
    // The test is on the control's id and not on nCtlColor, since a read-only or disabled edit box
    // reports itself as a static control.
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_EDIT_LOW_BATTERY) {
        pDC->SetTextColor(kLowBatteryTextColour);
    }
    return brush;
}
