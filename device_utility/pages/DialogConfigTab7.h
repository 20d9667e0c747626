// The "GPIO" page (tab 6 of the device utility's main window): sets the four
// general-purpose outputs together and shows the outputs' and inputs'
// levels, read once by a two-step refresh cycle when the page is first shown.
#pragma once

#include "device_page.h"

class CDialogConfigTab7 : public CDevicePage {
    DECLARE_DYNAMIC(CDialogConfigTab7)
public:
    enum { IDD = 135 };

    // Control IDs of dialog 135.
    enum ControlId {
        IDC_EDIT_GPI1 = 1001,
        IDC_EDIT_GPI2 = 1002,
        IDC_EDIT_GPI3 = 1003,
        IDC_EDIT_GPI4 = 1004,
        IDC_EDIT_GPO1 = 1005,
        IDC_EDIT_GPO2 = 1006,
        IDC_EDIT_GPO3 = 1007,
        IDC_EDIT_GPO4 = 1008,
        IDC_COMBO_GPO1 = 1032,
        IDC_BUTTON_GET_GPI = 1033,
        IDC_COMBO_GPO2 = 1034,
        IDC_BUTTON_GET_GPO = 1035,
        IDC_COMBO_GPO3 = 1036,
        IDC_BUTTON_SET_GPO = 1037,
        IDC_COMBO_GPO4 = 1040,
    };

    // The refresh cycle reads the outputs at once and the inputs 100 ms
    // later; only its first start has an effect.
    explicit CDialogConfigTab7(PageHost& host);
    ~CDialogConfigTab7() override;

    // The buttons: "Get GPO" (also refresh step 0), "Get GPI" (step 1) and
    // "Set GPO".
    void ReadGPOStatus();
    void ReadGPIStatus();
    void SetOutputs();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // Shows a mask read from the device in four boxes, or "?" in all four.
    void ShowLineStates(CEdit (&boxes)[4], const char* direction, bool readOk, unsigned mask);

    CEdit m_inputState[4];   // GPI 1 .. 4
    CEdit m_outputState[4];  // GPO 1 .. 4
    CComboBox m_outputChoice[4];
};
