// The "G-Sensor" page (tab 2 of the device utility's main window): reads and
// writes single registers of the acceleration sensor and lists them all.
#pragma once

#include "device_page.h"
#include "page_resource.h"

class CDialogConfigTab3 : public CDevicePage, public GSensorResource {
    DECLARE_DYNAMIC(CDialogConfigTab3)
public:
    // The first selection of the tab writes the selected register, reads it
    // back and lists every register, the device settling between the three.
    explicit CDialogConfigTab3(PageHost& host);

    // The steps of the first selection; also the clicks of "Write G-Sensor
    // Data", "Read G-Sensor Data" and "Refresh".
    void WriteSelectedRegister();
    void ReadSelectedRegister();
    void RefreshRegisterList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // Address of the selected register, -1 when none is selected.
    int SelectedAddress();
    // Inserts one list row at the end.
    void AppendRow(const CString& num, const char* name, const char* type, const CString& value,
                   const char* description);

    CEdit m_readValue;
    CEdit m_writeValue;
    CListCtrl m_registerList;
};
