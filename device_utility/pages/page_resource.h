// The pages' resource IDs, as a resource header holds them: each page's
// dialog template and the IDs of its controls, named IDC_<kind>_<what>. Each
// page class derives from its page's struct, so that CDialogConfigTab<n>::IDD
// and CDialogConfigTab<n>::IDC_... name them.
#pragma once

// The "Config 1" page, tab 0.
struct Config1Resource {
    enum { IDD = 129 };

    // Control IDs of dialog 129.
    enum ControlId {
        IDC_EDIT_MCU_VERSION = 1001,
        IDC_EDIT_BATTERY_VOLTAGE = 1002,
        IDC_EDIT_BATTERY_TEMPERATURE = 1003,
        IDC_EDIT_IGNITION = 1004,
        IDC_EDIT_SUPPLY_VOLTAGE = 1005,
        IDC_EDIT_POE = 1006,
        IDC_EDIT_SIM_CARD = 1007,
        IDC_EDIT_BATTERY_STATUS = 1008,
        IDC_EDIT_LOW_BATTERY = 1009,
        IDC_EDIT_WWAN = 1016,
        IDC_EDIT_WWAN_WAKEUP = 1017,
        IDC_EDIT_WIFI = 1018,
        IDC_EDIT_GPS = 1019,
        IDC_EDIT_WDT = 1023,
        IDC_EDIT_WDT_TIMEOUT = 1024,
        IDC_EDIT_FREQUENCY_IN = 1026,
        IDC_EDIT_ANALOG_IN = 1027,
        IDC_EDIT_MDO2 = 1029,
        IDC_EDIT_MDI1 = 1030,
        IDC_EDIT_MDI2 = 1031,
        IDC_COMBO_SIM_CARD = 1032,
        IDC_BUTTON_SET_SIM_CARD = 1033,
        IDC_COMBO_POE = 1034,
        IDC_BUTTON_SET_POE = 1035,
        IDC_BUTTON_GET_MDI = 1037,
        IDC_BUTTON_CLEAR_LOW_BATTERY = 1046,
        IDC_BUTTON_UPDATE = 1050,
        IDC_COMBO_WWAN = 1051,
        IDC_COMBO_WWAN_WAKEUP = 1052,
        IDC_BUTTON_SET_WWAN = 1053,
        IDC_COMBO_WIFI = 1054,
        IDC_BUTTON_SET_WIFI = 1055,
        IDC_COMBO_GPS = 1056,
        IDC_BUTTON_SET_GPS = 1057,
        IDC_COMBO_WDT = 1063,
        IDC_BUTTON_SET_WDT = 1064,
        IDC_COMBO_WDT_TIMEOUT = 1065,
        IDC_BUTTON_SET_WDT_TIMEOUT = 1066,
        IDC_COMBO_MDO2 = 1069,
        IDC_BUTTON_SET_MDO = 1070,
        IDC_COMBO_CAN_POWER = 1073,
        IDC_BUTTON_SET_CAN_POWER = 1074,
    };
};

// The "Config 2" page, tab 1.
struct Config2Resource {
    enum { IDD = 130 };

    // Control IDs of dialog 130.
    enum ControlId {
        IDC_EDIT_VOLTAGE_LEVEL = 1001,
        IDC_EDIT_POWER_TYPE = 1002,
        IDC_EDIT_POWER_OFF_TIME = 1003,
        IDC_EDIT_POWER_ON_TIME = 1004,
        IDC_EDIT_DELAY_OFF = 1005,
        IDC_EDIT_DELAY_ON = 1006,
        IDC_EDIT_ALARM_HOUR = 1007,
        IDC_EDIT_ALARM_MINUTE = 1008,
        IDC_EDIT_ALARM_SECOND = 1009,
        IDC_EDIT_RTC_WAKEUP = 1010,
        IDC_EDIT_LOW_VOLTAGE_STATUS = 1011,
        IDC_COMBO_VOLTAGE_LEVEL = 1032,
        IDC_BUTTON_SET_VOLTAGE_LEVEL = 1033,
        IDC_COMBO_POWER_TYPE = 1034,
        IDC_BUTTON_SET_POWER_TYPE = 1035,
        IDC_COMBO_DELAY_OFF = 1036,
        IDC_BUTTON_SET_DELAY_TIME = 1037,
        IDC_COMBO_POWER_OFF_TIME = 1040,
        IDC_COMBO_DELAY_ON = 1041,
        IDC_COMBO_POWER_ON_TIME = 1042,
        IDC_COMBO_ALARM_HOUR = 1043,
        IDC_COMBO_ALARM_MINUTE = 1044,
        IDC_COMBO_ALARM_SECOND = 1045,
        IDC_BUTTON_SET_ALARM_TIMER = 1046,
        IDC_COMBO_RTC_WAKEUP = 1047,
        IDC_COMBO_RTC_HOUR = 1048,
        IDC_COMBO_RTC_MINUTE = 1049,
        IDC_BUTTON_SET_RTC_WAKEUP = 1050,
        IDC_COMBO_RTC_SECOND = 1051,
        IDC_BUTTON_SET_RTC_TIMER = 1053,
        IDC_BUTTON_GET_LOW_VOLTAGE = 1055,
        IDC_BUTTON_CLEAR_LOW_VOLTAGE = 1057,
    };
};

// The "G-Sensor" page, tab 2.
struct GSensorResource {
    enum { IDD = 131 };

    // Control IDs of dialog 131.
    enum ControlId {
        IDC_EDIT_READ_VALUE = 1001,
        IDC_EDIT_WRITE_VALUE = 1002,
        IDC_COMBO_REGISTER_INDEX = 1032,
        IDC_BUTTON_READ = 1033,
        IDC_BUTTON_WRITE = 1035,
        IDC_BUTTON_REFRESH = 1037,
        IDC_LIST_REGISTERS = 1081,
    };
};

// The controls of the reader's switch, the same on the iButton and RFID
// pages.
struct ReaderResource {
    enum ReaderControlId {
        IDC_EDIT_READER_STATE = 1001,
        IDC_COMBO_READER_SWITCH = 1034,
        IDC_BUTTON_SET_CONTROL = 1037,
    };
};

// The "iButton" page, tab 3.
struct IButtonResource : ReaderResource {
    enum { IDD = 132 };

    // Control IDs of dialog 132. The upper row of key byte boxes shows the
    // key read, the lower row holds the key to store.
    enum ControlId {
        IDC_EDIT_SHOWN_CRC = 1002,
        IDC_EDIT_SHOWN_SERIAL1 = 1003,
        IDC_EDIT_SHOWN_FAMILY = 1004,
        IDC_EDIT_STORED_CRC = 1005,
        IDC_EDIT_STORED_SERIAL1 = 1006,
        IDC_EDIT_STORED_FAMILY = 1007,
        IDC_EDIT_STORED_SERIAL2 = 1008,
        IDC_EDIT_STORED_SERIAL3 = 1009,
        IDC_EDIT_STORED_SERIAL4 = 1010,
        IDC_EDIT_STORED_SERIAL5 = 1011,
        IDC_EDIT_STORED_SERIAL6 = 1012,
        IDC_EDIT_SHOWN_SERIAL2 = 1013,
        IDC_EDIT_SHOWN_SERIAL3 = 1014,
        IDC_EDIT_SHOWN_SERIAL4 = 1015,
        IDC_EDIT_SHOWN_SERIAL5 = 1016,
        IDC_EDIT_SHOWN_SERIAL6 = 1017,
        IDC_COMBO_KEY_INDEX = 1032,
        IDC_BUTTON_GET_KEY = 1033,
        IDC_BUTTON_SET_KEY = 1035,
        IDC_BUTTON_REFRESH = 1046,
        IDC_LIST_KEYS = 1081,
    };
};

// The "RFID" page, tab 4.
struct RfidResource : ReaderResource {
    enum { IDD = 133 };

    // Control IDs of dialog 133.
    enum ControlId {
        IDC_EDIT_CARD_NUMBER = 1003,
        IDC_COMBO_CARD_INDEX = 1032,
        IDC_BUTTON_SET_CARD = 1035,
        IDC_BUTTON_REFRESH = 1046,
        IDC_LIST_CARDS = 1081,
    };
};

// The "Tracker" page, tab 5.
struct TrackerResource {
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
};

// The "GPIO" page, tab 6.
struct GpioResource {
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
};
