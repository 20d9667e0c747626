// "GPIO" page: its two-step refresh cycle, and the
// output and input lines.
#include "DialogConfigTab7.h"

#include "TQR7300.h"
#include "gpio_lines.h"
#include "page_support.h"

#include <cstdint>

namespace {

using Page = CDialogConfigTab7;

// The boxes and combos of lines 1 .. 4.
constexpr int kInputStateIds[kGpioLineCount] = {Page::IDC_EDIT_GPI1, Page::IDC_EDIT_GPI2, Page::IDC_EDIT_GPI3,
                                                Page::IDC_EDIT_GPI4};
// Index i stands for line i + 1, so the order of the IDs decides which box shows which line.
// ShowLineStates takes exactly four IDs, which ties kGpioLineCount to 4.
constexpr int kOutputStateIds[kGpioLineCount] = {Page::IDC_EDIT_GPO1, Page::IDC_EDIT_GPO2, Page::IDC_EDIT_GPO3,
                                                 Page::IDC_EDIT_GPO4};
constexpr int kOutputChoiceIds[kGpioLineCount] = {Page::IDC_COMBO_GPO1, Page::IDC_COMBO_GPO2, Page::IDC_COMBO_GPO3,
                                                  Page::IDC_COMBO_GPO4};

// The one mode of SetGPOControl the page uses: every output takes its bit.
constexpr std::int32_t kSetAllOutputs = 1;

}  // namespace

// Pairs with DECLARE_DYNAMIC in the header and names CDevicePage as the base for MFC's run-time
// class checks.
IMPLEMENT_DYNAMIC(CDialogConfigTab7, CDevicePage)

CDialogConfigTab7::CDialogConfigTab7(PageHost& host)
    : CDevicePage(IDD, host, RefreshCycle::OnTimerOnce({[this] { ReadGPOStatus(); }, [this] { ReadGPIStatus(); }})) {}

BOOL CDialogConfigTab7::OnInitDialog() {
    CDevicePage::OnInitDialog();
    for (int i = 0; i < kGpioLineCount; ++i) {
        // The low text comes before the high text, so a combo's selection index is also the level
        // to set: 0 for low, 1 for high.
        FillComboBox(Combo(kOutputChoiceIds[i]), {GpioLineText("GPO", i + 1, false), GpioLineText("GPO", i + 1, true)},
                     0);
    }
    return TRUE;
}

// One library call reads all the lines at once, so a failed read puts the failure text in all four
// boxes and the mask is ignored.
void CDialogConfigTab7::ShowLineStates(const int (&boxIds)[4], const char* direction, bool readOk, unsigned mask) {
    for (int i = 0; i < kGpioLineCount; ++i) {
        if (!readOk) {
            SetDlgItemText(boxIds[i], kReadFailureText);
        } else {
            // The array index starts at 0 but the helpers count lines from 1, hence i + 1 in both
            // calls. The mask was widened from 8 bits by the caller, so the cast loses nothing.
            SetDlgItemText(boxIds[i],
                           GpioLineText(direction, i + 1, IsGpioLineHigh(static_cast<std::uint8_t>(mask), i + 1)));
        }
    }
}

// Runs both as the first refresh step and from its button. Only a return of 1 counts as success.
void CDialogConfigTab7::ReadGPOStatus() {
    std::uint8_t mask = 0;
    const bool ok = GetGPOStatus(&mask) == 1;
    ShowLineStates(kOutputStateIds, "GPO", ok, mask);
}

void CDialogConfigTab7::ReadGPIStatus() {
    std::uint8_t mask = 0;
    const bool ok = GetGPIStatus(&mask) == 1;
    ShowLineStates(kInputStateIds, "GPI", ok, mask);
}

// Collects the four choices first and sends them in a single call, so the outputs are set
// together. The state boxes are not read again here; they keep their texts until the next
// ReadGPOStatus.
void CDialogConfigTab7::SetOutputs() {
    int selections[kGpioLineCount];
    for (int i = 0; i < kGpioLineCount; ++i) {
        // GetCurSel gives -1 when no item is selected, and that value is passed on to
        // GpoMaskOfSelections unchanged.
        selections[i] = Combo(kOutputChoiceIds[i]).GetCurSel();
    }
    const std::uint8_t mask = GpoMaskOfSelections(selections);
    if (SetGPOControl(mask, kSetAllOutputs) == 1) {
        MessageBox("Set GPO success.");
    } else {
        MessageBox("Set GPO failed!!!.");
    }
}

BEGIN_MESSAGE_MAP(CDialogConfigTab7, CDevicePage)
ON_BN_CLICKED(IDC_BUTTON_GET_GPI, &CDialogConfigTab7::ReadGPIStatus)
ON_BN_CLICKED(IDC_BUTTON_GET_GPO, &CDialogConfigTab7::ReadGPOStatus)
ON_BN_CLICKED(IDC_BUTTON_SET_GPO, &CDialogConfigTab7::SetOutputs)
END_MESSAGE_MAP()
