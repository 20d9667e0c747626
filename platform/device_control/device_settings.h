// Every setting the simulated MCU keeps and stores in its flash. A value
// set through the library is held as given, listed or not, and read back
// unchanged; texts and tables keep the sizes of their fields.
#pragma once

#include "TQR7300.h"

#include <array>
#include <cstdint>
#include <string>

namespace tqr7300::devsim {

using IButtonKey = std::array<uint8_t, TQR7300_IBUTTON_KEY_SIZE>;

struct DeviceSettings {
    // Peripheral switches and lines.
    int32_t wwan = 1;
    int32_t wwanWakeup = 1;
    int32_t wifi = 1;
    int32_t gps = 1;
    int32_t watchdog = 0;
    int32_t watchdogTimeoutSeconds = 60;
    int32_t mdoOutput1 = 0;
    int32_t mdoOutput2 = 0;
    int32_t canPower = 1;
    int32_t simCard = 0;
    int32_t poePower = 0;

    // Power management and RTC wake-up.
    int32_t startupShutdownOption = 0;
    int32_t powerType = 0;
    int32_t powerOffTime = 0;
    int32_t powerOnTime = 0;
    int32_t delayOff = 0;
    int32_t delayOn = 0;
    int32_t alarmHour = 0;
    int32_t alarmMinute = 0;
    int32_t alarmSecond = 0;
    int32_t rtcWakeup = 0;
    // Latched by the MCU; this unit has dipped into low-voltage mode once.
    int32_t lowVoltageStatus = 1;

    // G-sensor register file, addresses 0x00 .. 0x39.
    std::array<uint8_t, TQR7300_GSENSOR_REGISTER_COUNT> gsensorRegisters{};

    // Accessory readers.
    int32_t iButton = 1;
    std::array<IButtonKey, TQR7300_IBUTTON_KEY_COUNT> iButtonKeys{};
    int32_t rfid = 1;
    std::array<std::string, TQR7300_RFID_CARD_COUNT> rfidCards;

    // Tracker, WWAN, server and SMS.
    std::string apn = "internet";
    std::array<std::string, 2> dns = {"8.8.8.8", "8.8.4.4"};
    std::string serverIp = "203.0.113.10";
    int32_t serverPort = 5000;
    std::string machineName = "TQR7300";
    std::array<std::string, TQR7300_PHONE_NUMBER_COUNT> phoneNumbers;
    int32_t tracker = 0;
    int32_t trackerMode = 0;
    int32_t trackerDelaySeconds = 60;
    int32_t trackerResponseSeconds = 600;
    int32_t trackerThreshtap = 64;  // 4 g
    int32_t trackerAngle = 128;     // 30 degrees
    int32_t sms = 0;
    int32_t smsCodingType = 0;
    std::string smsAscii = "Vehicle alarm";
    std::u16string smsUnicode = u"Tilt alarm > 30\u00B0";

    // General-purpose outputs, bit n-1 for line n.
    uint8_t gpoMask = 0;
};

// The settings of a device fresh from the factory.
DeviceSettings DefaultSettings();

// Dallas/Maxim 1-Wire CRC-8 over the first seven bytes of a key.
uint8_t OneWireCrc(const IButtonKey& key);

}  // namespace tqr7300::devsim
