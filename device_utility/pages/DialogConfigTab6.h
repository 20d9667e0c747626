// The "Tracker" page (tab 5 of the device utility's main window): the
// WWAN, server, tracker and SMS settings. Each setting has a read-only box
// (the value last read from the device) and an editable control (the value
// "Set" writes). Until a first read has run to its end, each selection of
// the tab starts it again: it reads everything on timer 1 and copies the
// texts into the editable controls.
#pragma once

#include "device_page.h"
#include "page_resource.h"

#include <cstdint>

class CDialogConfigTab6 : public CDevicePage, public TrackerResource {
    DECLARE_DYNAMIC(CDialogConfigTab6)
public:
    // The read routines, steps 0 .. 16 of "Get" and of the refresh cycle.
    // Each calls one library function and writes the value into its
    // read-only box, or "?" when the call fails; during the first read a
    // text value goes into its editable control as well.
    enum ReadRoutine {
        ReadAPN,
        ReadDNS1,
        ReadDNS2,
        ReadServerIP,
        ReadServerPort,
        ReadMachineName,
        ReadPhoneNumber,
        ReadTrackerStatus,
        ReadTrackerMode,
        ReadActivationTime,
        ReadSendPeriod,
        ReadAccelerationForce,
        ReadTiltAngle,
        ReadSMSStatus,
        ReadSMSCodingType,
        ReadSMSContent,
        ReadIMEI,
        kReadRoutineCount
    };

    // The refresh cycle runs the read routines one per tick of timer 1 and
    // moves the progress bar; one tick after the last read the first read
    // is done, and from then on the editable controls belong to the user.
    explicit CDialogConfigTab6(PageHost& host);

    bool FirstReadDone() const { return RefreshFinished(); }

    // "Get": reads every value into the read-only boxes.
    afx_msg void ReadAll();
    // "Set": writes every editable control's value to the device.
    afx_msg void WriteAll();

    void Read(ReadRoutine routine);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // A read routine as data: the box it fills, how it gets its text (false
    // when the library call did not succeed) and the editable control, if
    // any, that the first read copies the text into: an edit (0 for none) or
    // an IP address control.
    struct ReadRow {
        int boxId;
        bool (*fetch)(CDialogConfigTab6& page, CString& text);
        int editId;
        CIPAddressCtrl CDialogConfigTab6::*address;
    };
    static const ReadRow kReadRows[kReadRoutineCount];

    // A write routine as data, steps 0 .. 15 of "Set": the setting it is
    // named by in the failure text, and the write, false when the device
    // refused the value (true also when there was nothing to send).
    struct WriteRow {
        const char* setting;
        bool (*write)(CDialogConfigTab6& page);
    };
    static constexpr int kWriteStepCount = 16;
    static const WriteRow kWriteRows[kWriteStepCount];

    // The coding type last delivered by GetSMSCodingType (0 ASCII,
    // 1 Unicode); -1 before any, so that no content is read before the
    // coding type is known.
    int32_t m_nSMSCodingType = -1;

    // Editable controls.
    CIPAddressCtrl m_dns1Address;
    CIPAddressCtrl m_dns2Address;
    CIPAddressCtrl m_serverIpAddress;

    CProgressCtrl m_progress;
};
