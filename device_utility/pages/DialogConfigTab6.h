// The "Tracker" page (tab 5 of the device utility's main window): the
// WWAN, server, tracker and SMS settings. Each setting has a read-only box
// (the value last read from the device) and an editable control (the value
// "Set" writes). Until a first read has run to its end, each selection of
// the tab starts it again: it reads everything on timer 1 and copies the
// texts into the editable controls.
#pragma once

#include <cstdint>

#include "device_page.h"

class CDialogConfigTab6 : public CDevicePage {
    DECLARE_DYNAMIC(CDialogConfigTab6)
public:
    enum { IDD = 134 };

    // Control IDs of dialog 134. Each setting has a read-only box
    // (IDC_EDIT_<setting>) and an editable control (IDC_EDIT_NEW_<setting>,
    // IDC_IPADDRESS_<setting> or IDC_COMBO_<setting>).
    enum ControlId {
        IDC_EDIT_APN = 1001,
        IDC_EDIT_DNS1 = 1002,
        IDC_EDIT_DNS2 = 1003,
        IDC_EDIT_SERVER_IP = 1004,
        IDC_EDIT_SERVER_PORT = 1005,
        IDC_EDIT_IMEI = 1006,
        IDC_EDIT_MACHINE_NAME = 1007,
        IDC_EDIT_PHONE_NUMBER = 1009,
        IDC_EDIT_TRACKER = 1010,
        IDC_EDIT_TRACKER_MODE = 1011,
        IDC_EDIT_ACTIVATION_TIME = 1012,
        IDC_EDIT_SEND_PERIOD = 1013,
        IDC_EDIT_ACCELERATION_FORCE = 1014,
        IDC_EDIT_TILT_ANGLE = 1015,
        IDC_EDIT_SMS = 1016,
        IDC_EDIT_SMS_CODING_TYPE = 1017,
        IDC_EDIT_SMS_CONTENT = 1018,

        IDC_EDIT_NEW_APN = 1020,
        IDC_EDIT_NEW_MACHINE_NAME = 1021,
        IDC_EDIT_NEW_SERVER_PORT = 1022,
        IDC_EDIT_NEW_PHONE_NUMBER = 1024,
        IDC_EDIT_NEW_SMS_CONTENT = 1029,
        IDC_IPADDRESS_DNS1 = 1077,
        IDC_IPADDRESS_DNS2 = 1078,
        IDC_IPADDRESS_SERVER_IP = 1079,
        IDC_COMBO_PHONE_INDEX = 1034,
        IDC_COMBO_TRACKER = 1036,
        IDC_COMBO_TRACKER_MODE = 1040,
        IDC_COMBO_SMS = 1041,
        IDC_COMBO_SMS_CODING_TYPE = 1042,
        IDC_COMBO_ACTIVATION_TIME = 1043,
        IDC_COMBO_SEND_PERIOD = 1044,
        IDC_COMBO_ACCELERATION_FORCE = 1045,
        IDC_COMBO_TILT_ANGLE = 1047,

        IDC_BUTTON_GET = 1033,
        IDC_BUTTON_SET = 1035,
        IDC_PROGRESS = 1082,
    };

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
    ~CDialogConfigTab6() override;

    bool FirstReadDone() const { return RefreshFinished(); }

    // "Get": reads every value into the read-only boxes.
    afx_msg void ReadAll();
    // "Set": writes every editable control's value to the device.
    afx_msg void WriteAll();

    void Read(ReadRoutine routine);

    // Write routines, steps 0 .. 15 of "Set". Each gives false when the
    // device refused the value (true also when there was nothing to send).
    bool WriteAPN();
    bool WriteDNS1();
    bool WriteDNS2();
    bool WriteServerIP();
    bool WriteServerPort();
    bool WriteMachineName();
    bool WritePhoneNumber();
    bool WriteTrackerControl();
    bool WriteTrackerMode();
    bool WriteActivationTime();
    bool WriteSendPeriod();
    bool WriteAccelerationForce();
    bool WriteTiltAngle();
    bool WriteSMSControl();
    bool WriteSMSCodingType();
    bool WriteSMSContent();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // A read routine as data: the box it fills, how it gets its text (false
    // when the library call did not succeed) and the editable control, if
    // any, that the first read copies the text into.
    struct ReadRow {
        int boxId;
        bool (*fetch)(CDialogConfigTab6& page, CString& text);
        CEdit CDialogConfigTab6::*edit;
        CIPAddressCtrl CDialogConfigTab6::*address;
    };
    static const ReadRow kReadRows[kReadRoutineCount];

    // The coding type last delivered by GetSMSCodingType (0 ASCII,
    // 1 Unicode); -1 before any, so that no content is read before the
    // coding type is known.
    int32_t m_nSMSCodingType = -1;

    // Editable controls.
    CEdit m_apnEdit;
    CIPAddressCtrl m_dns1Address;
    CIPAddressCtrl m_dns2Address;
    CIPAddressCtrl m_serverIpAddress;
    CEdit m_serverPortEdit;
    CEdit m_machineNameEdit;
    CEdit m_phoneNumberEdit;
    CComboBox m_phoneIndexCombo;
    CComboBox m_trackerCombo;
    CComboBox m_trackerModeCombo;
    CComboBox m_smsCombo;
    CComboBox m_smsCodingTypeCombo;
    CEdit m_smsContentEdit;
    CComboBox m_activationTimeCombo;
    CComboBox m_sendPeriodCombo;
    CComboBox m_accelerationForceCombo;
    CComboBox m_tiltAngleCombo;

    CProgressCtrl m_progress;
};
