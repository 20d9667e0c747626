#include "DialogConfigTab7.h"

#include <cstdint>

#include "TQR7300.h"
#include "gpio_lines.h"

namespace {

enum : int {
    IDC_GPI1_STATE = 1001,  // .. 1004
    IDC_GPO1_STATE = 1005,  // .. 1008
    IDC_GPIO_GET_GPI = 1033,
    IDC_GPIO_GET_GPO = 1035,
    IDC_GPIO_SET_GPO = 1037,
};

// The output combos of GPO 1 .. 4.
constexpr int kOutputChoiceIds[kGpioLineCount] = {1032, 1034, 1036, 1040};

using dlgkit::ControlKind;
using dlgkit::Style;

constexpr Style kEditStyle = Style::AutoHScroll | Style::Border | Style::TabStop;
constexpr Style kComboStyle = Style::DropDown | Style::Sort | Style::VScroll | Style::TabStop;

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab7::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8,
    {
        {ControlKind::ComboBox, 1032, "", {71, 69, 62, 50}, kComboStyle},
        {ControlKind::ComboBox, 1034, "", {139, 69, 62, 50}, kComboStyle},
        {ControlKind::ComboBox, 1036, "", {207, 69, 62, 50}, kComboStyle},
        {ControlKind::ComboBox, 1040, "", {275, 69, 62, 50}, kComboStyle},
        {ControlKind::Button, IDC_GPIO_SET_GPO, "Set GPO", {343, 62, 50, 26}, Style::TabStop},
        {ControlKind::Edit, 1005, "", {71, 108, 62, 14}, kEditStyle},
        {ControlKind::Edit, 1006, "", {139, 108, 62, 14}, kEditStyle},
        {ControlKind::Edit, 1007, "", {207, 108, 62, 14}, kEditStyle},
        {ControlKind::Edit, 1008, "", {275, 108, 62, 14}, kEditStyle},
        {ControlKind::Button, IDC_GPIO_GET_GPO, "Get GPO", {343, 103, 50, 26}, Style::TabStop},
        {ControlKind::Edit, 1001, "", {71, 151, 62, 14}, kEditStyle},
        {ControlKind::Edit, 1002, "", {139, 151, 62, 14}, kEditStyle},
        {ControlKind::Edit, 1003, "", {207, 151, 62, 14}, kEditStyle},
        {ControlKind::Edit, 1004, "", {275, 151, 62, 14}, kEditStyle},
        {ControlKind::Button, IDC_GPIO_GET_GPI, "Get GPI", {343, 145, 50, 26}, Style::TabStop},
    }});

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshStepIntervalMs = 100;
// Step 0 reads the outputs, step 1 the inputs.
constexpr int kRefreshStepCount = 2;

// The one mode of SetGPOControl the page uses: every output takes its bit.
constexpr std::int32_t kSetAllOutputs = 1;

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab7, CDialog)

CDialogConfigTab7::CDialogConfigTab7(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab7::~CDialogConfigTab7() = default;

void CDialogConfigTab7::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kGpioLineCount; ++i) {
        DDX_Control(pDX, IDC_GPI1_STATE + i, m_inputState[i]);
    }
    for (int i = 0; i < kGpioLineCount; ++i) {
        DDX_Control(pDX, IDC_GPO1_STATE + i, m_outputState[i]);
    }
    for (int i = 0; i < kGpioLineCount; ++i) {
        DDX_Control(pDX, kOutputChoiceIds[i], m_outputChoice[i]);
    }
}

BOOL CDialogConfigTab7::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kGpioLineCount; ++i) {
        CComboBox& combo = m_outputChoice[i];
        combo.ResetContent();
        combo.InsertString(0, GpioLineText("GPO", i + 1, false));
        combo.InsertString(1, GpioLineText("GPO", i + 1, true));
        combo.SetCurSel(0);
    }
    return TRUE;
}

void CDialogConfigTab7::StartRefreshCycle()
{
    if (m_nRefreshStarted != 0) {
        return;
    }
    m_nRefreshStarted = 1;
    m_nRefreshStep = 0;
    SetTimer(kRefreshTimer, 0);
}

void CDialogConfigTab7::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRefreshTimer) {
        KillTimer(kRefreshTimer);
        if (m_nRefreshStep == 0) {
            ReadGPOStatus();
            ++m_nRefreshStep;
        } else if (m_nRefreshStep == 1) {
            ReadGPIStatus();
            ++m_nRefreshStep;
        }
        if (m_nRefreshStep < kRefreshStepCount) {
            SetTimer(kRefreshTimer, kRefreshStepIntervalMs);
        }
    }
    CDialog::OnTimer(nIDEvent);
}

void CDialogConfigTab7::ShowLineStates(CEdit (&boxes)[4], const char* direction, bool readOk, unsigned mask)
{
    for (int i = 0; i < kGpioLineCount; ++i) {
        if (!readOk) {
            boxes[i].SetWindowText("?");
        } else {
            boxes[i].SetWindowText(GpioLineText(direction, i + 1, IsGpioLineHigh(static_cast<std::uint8_t>(mask), i + 1)));
        }
    }
}

void CDialogConfigTab7::ReadGPOStatus()
{
    std::uint8_t mask = 0;
    const bool ok = GetGPOStatus(&mask) == 1;
    ShowLineStates(m_outputState, "GPO", ok, mask);
}

void CDialogConfigTab7::ReadGPIStatus()
{
    std::uint8_t mask = 0;
    const bool ok = GetGPIStatus(&mask) == 1;
    ShowLineStates(m_inputState, "GPI", ok, mask);
}

void CDialogConfigTab7::SetOutputs()
{
    int selections[kGpioLineCount];
    for (int i = 0; i < kGpioLineCount; ++i) {
        selections[i] = m_outputChoice[i].GetCurSel();
    }
    const std::uint8_t mask = GpoMaskOfSelections(selections);
    if (SetGPOControl(mask, kSetAllOutputs) == 1) {
        MessageBox("Set GPO success.");
    } else {
        MessageBox("Set GPO failed!!!.");
    }
}

BEGIN_MESSAGE_MAP(CDialogConfigTab7, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_GPIO_GET_GPI, &CDialogConfigTab7::ReadGPIStatus)
    ON_BN_CLICKED(IDC_GPIO_GET_GPO, &CDialogConfigTab7::ReadGPOStatus)
    ON_BN_CLICKED(IDC_GPIO_SET_GPO, &CDialogConfigTab7::SetOutputs)
END_MESSAGE_MAP()
