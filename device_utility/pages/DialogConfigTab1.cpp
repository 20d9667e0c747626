// "Config 1" page: construction, the refresh cycle, "Update" and the red
// low-battery notice.
#include "DialogConfigTab1.h"

#include "TQR7300.h"
#include "page_support.h"

namespace {

// "Update" spaces its reads as the refresh cycle does.
constexpr UINT kReadSpacingMs = kRefreshSpacingMs;

// The read routines of the refresh cycle, by step.
using ReadRoutine = void (CDialogConfigTab1::*)();
const ReadRoutine kRefreshSteps[CDialogConfigTab1::kRefreshStepCount] = {
    &CDialogConfigTab1::ReadMCUVersion,
    &CDialogConfigTab1::ReadIgnitionStatus,
    &CDialogConfigTab1::ReadSupplyVoltage,
    &CDialogConfigTab1::ReadInputFrequency,
    &CDialogConfigTab1::ReadInputVoltage,
    &CDialogConfigTab1::ReadWWANStatus,
    &CDialogConfigTab1::ReadWiFiStatus,
    &CDialogConfigTab1::ReadGPSStatus,
    &CDialogConfigTab1::ReadWatchdogConfig,
    &CDialogConfigTab1::ReadMDOStatus,
    &CDialogConfigTab1::ReadMDIStatus,
    &CDialogConfigTab1::ReadNVRStatus,
    &CDialogConfigTab1::ReadSIMCardStatus,
    &CDialogConfigTab1::ReadBackupBatteryVoltage,
    &CDialogConfigTab1::ReadBackupBatteryTemperature,
    &CDialogConfigTab1::ReadPOEPowerStatus,
    &CDialogConfigTab1::ReadBackupBatteryStatus,
};

// What "Update" re-reads, in order: the readings at the top of the page.
const ReadRoutine kUpdateReads[] = {
    &CDialogConfigTab1::ReadMCUVersion,
    &CDialogConfigTab1::ReadIgnitionStatus,
    &CDialogConfigTab1::ReadSupplyVoltage,
    &CDialogConfigTab1::ReadInputFrequency,
    &CDialogConfigTab1::ReadInputVoltage,
    &CDialogConfigTab1::ReadBackupBatteryVoltage,
    &CDialogConfigTab1::ReadBackupBatteryTemperature,
    &CDialogConfigTab1::ReadBackupBatteryStatus,
};

constexpr COLORREF kLowBatteryTextColour = RGB(255, 0, 0);

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab1, CDialog)

BEGIN_MESSAGE_MAP(CDialogConfigTab1, CDialog)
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
ON_WM_TIMER()
ON_BN_CLICKED(IDC_BUTTON_SET_POE, &CDialogConfigTab1::OnBnClickedSetPOE)
ON_BN_CLICKED(IDC_BUTTON_CLEAR_LOW_BATTERY, &CDialogConfigTab1::OnBnClickedClearLowBattery)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogConfigTab1::CDialogConfigTab1(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab1::~CDialogConfigTab1() {
    ForgetLowBatteryPage(this);
}

void CDialogConfigTab1::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_MCU_VERSION, m_editMcuVersion);
    DDX_Control(pDX, IDC_EDIT_IGNITION, m_editIgnition);
    DDX_Control(pDX, IDC_EDIT_SUPPLY_VOLTAGE, m_editSupplyVoltage);
    DDX_Control(pDX, IDC_EDIT_WWAN, m_editWwan);
    DDX_Control(pDX, IDC_EDIT_WWAN_WAKEUP, m_editWwanWakeup);
    DDX_Control(pDX, IDC_EDIT_WIFI, m_editWifi);
    DDX_Control(pDX, IDC_EDIT_GPS, m_editGps);
    DDX_Control(pDX, IDC_EDIT_WDT, m_editWdt);
    DDX_Control(pDX, IDC_EDIT_WDT_TIMEOUT, m_editWdtTimeout);
    DDX_Control(pDX, IDC_EDIT_FREQUENCY_IN, m_editFrequencyIn);
    DDX_Control(pDX, IDC_EDIT_ANALOG_IN, m_editAnalogIn);
    DDX_Control(pDX, IDC_EDIT_MDO2, m_editMdo2);
    DDX_Control(pDX, IDC_EDIT_MDI1, m_editMdi1);
    DDX_Control(pDX, IDC_EDIT_MDI2, m_editMdi2);
    DDX_Control(pDX, IDC_COMBO_WWAN, m_comboWwan);
    DDX_Control(pDX, IDC_COMBO_WWAN_WAKEUP, m_comboWwanWakeup);
    DDX_Control(pDX, IDC_COMBO_WIFI, m_comboWifi);
    DDX_Control(pDX, IDC_COMBO_GPS, m_comboGps);
    DDX_Control(pDX, IDC_COMBO_WDT, m_comboWdt);
    DDX_Control(pDX, IDC_COMBO_WDT_TIMEOUT, m_comboWdtTimeout);
    DDX_Control(pDX, IDC_COMBO_MDO2, m_comboMdo2);
    DDX_Control(pDX, IDC_COMBO_CAN_POWER, m_comboCanPower);
    DDX_Control(pDX, IDC_EDIT_SIM_CARD, m_editSimCard);
    DDX_Control(pDX, IDC_COMBO_SIM_CARD, m_comboSimCard);
    DDX_Control(pDX, IDC_EDIT_BATTERY_VOLTAGE, m_editBatteryVoltage);
    DDX_Control(pDX, IDC_EDIT_BATTERY_TEMPERATURE, m_editBatteryTemperature);
    DDX_Control(pDX, IDC_EDIT_POE, m_editPoe);
    DDX_Control(pDX, IDC_COMBO_POE, m_comboPoe);
    DDX_Control(pDX, IDC_EDIT_BATTERY_STATUS, m_editBatteryStatus);
    DDX_Control(pDX, IDC_EDIT_LOW_BATTERY, m_editLowBattery);
}

BOOL CDialogConfigTab1::OnInitDialog() {
    CDialog::OnInitDialog();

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

    RegisterLowBatteryCallback();
    return TRUE;
}

void CDialogConfigTab1::StartRefreshCycle() {
    StartRefreshCycleOnce(*this);
}

void CDialogConfigTab1::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRefreshTimer) {
        RunRefreshTick(*this, kRefreshStepCount, [this](int step) { RunRefreshStep(step); });
    }
    CDialog::OnTimer(nIDEvent);
}

void CDialogConfigTab1::RunRefreshStep(int step) {
    // Copied out of the table before the call: GCC's undefined-behaviour
    // sanitizer, on a call straight through a table element, reads a
    // temporary that it fills in only for virtual member pointers.
    const ReadRoutine r = kRefreshSteps[step];
    (this->*r)();
}

void CDialogConfigTab1::OnBnClickedUpdate() {
    m_editMcuVersion.SetWindowText("");
    m_editIgnition.SetWindowText("");
    m_editSupplyVoltage.SetWindowText("");
    m_editFrequencyIn.SetWindowText("");
    m_editAnalogIn.SetWindowText("");
    m_editBatteryVoltage.SetWindowText("");
    m_editBatteryTemperature.SetWindowText("");
    m_editBatteryStatus.SetWindowText("");
    // Show the emptied boxes before the reads block the window.
    UpdateWindow();

    for (ReadRoutine read : kUpdateReads) {
        (this->*read)();
        Sleep(kReadSpacingMs);
    }
}

HBRUSH CDialogConfigTab1::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_EDIT_LOW_BATTERY) {
        pDC->SetTextColor(kLowBatteryTextColour);
    }
    return brush;
}
