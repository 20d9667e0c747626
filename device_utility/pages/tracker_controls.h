// Control IDs of the "Tracker" page (dialog 134).
#pragma once

namespace tracker {

enum ControlId : int {
    // Read-only boxes: the values last read from the device.
    kApnBox = 1001,
    kDns1Box = 1002,
    kDns2Box = 1003,
    kServerIpBox = 1004,
    kServerPortBox = 1005,
    kImeiBox = 1006,
    kMachineNameBox = 1007,
    kPhoneNumberBox = 1009,
    kTrackerBox = 1010,
    kTrackerModeBox = 1011,
    kActivationTimeBox = 1012,
    kSendPeriodBox = 1013,
    kAccelerationForceBox = 1014,
    kTiltAngleBox = 1015,
    kSmsBox = 1016,
    kSmsCodingTypeBox = 1017,
    kSmsContentBox = 1018,

    // Editable controls: the values "Set" writes.
    kApnEdit = 1020,
    kMachineNameEdit = 1021,
    kServerPortEdit = 1022,
    kPhoneNumberEdit = 1024,
    kSmsContentEdit = 1029,
    kDns1Address = 1077,
    kDns2Address = 1078,
    kServerIpAddress = 1079,
    kPhoneIndexCombo = 1034,
    kTrackerCombo = 1036,
    kTrackerModeCombo = 1040,
    kSmsCombo = 1041,
    kSmsCodingTypeCombo = 1042,
    kActivationTimeCombo = 1043,
    kSendPeriodCombo = 1044,
    kAccelerationForceCombo = 1045,
    kTiltAngleCombo = 1047,

    kGetButton = 1033,
    kSetButton = 1035,
    kProgressBar = 1082,
};

}  // namespace tracker
