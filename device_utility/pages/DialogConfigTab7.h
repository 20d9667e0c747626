// The "GPIO" page (tab 6 of the device utility's main window): sets the four
// general-purpose outputs together and shows the outputs' and inputs'
// levels, read once by a two-step refresh cycle when the page is first shown.
#pragma once

#include "device_page.h"
#include "page_resource.h"

class CDialogConfigTab7 : public CDevicePage, public GpioResource {
    DECLARE_DYNAMIC(CDialogConfigTab7)
public:
    // The refresh cycle reads the outputs at once and the inputs 100 ms
    // later; only its first start has an effect.
    explicit CDialogConfigTab7(PageHost& host);

    // The buttons: "Get GPO" (also refresh step 0), "Get GPI" (step 1) and
    // "Set GPO".
    void ReadGPOStatus();
    void ReadGPIStatus();
    void SetOutputs();

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // Shows a mask read from the device in four boxes, or "?" in all four.
    void ShowLineStates(const int (&boxIds)[4], const char* direction, bool readOk, unsigned mask);
};
