// Fixture of the Tracker page tests: the real program on the headless
// backend with its Config 1 start-up settled, and helpers to stage what the
// simulated device answers.
#pragma once

#include "DialogConfigTab6.h"
#include "device_test_fixture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace device_test {

// The Tracker page class, whose enumeration names the page's controls.
using Tracker = CDialogConfigTab6;

// The 17 read-only boxes in the order of the read steps 0 .. 16.
constexpr std::array<int, 17> kTrackerBoxesInStepOrder = {
    Tracker::IDC_EDIT_APN,
    Tracker::IDC_EDIT_DNS1,
    Tracker::IDC_EDIT_DNS2,
    Tracker::IDC_EDIT_SERVER_IP,
    Tracker::IDC_EDIT_SERVER_PORT,
    Tracker::IDC_EDIT_MACHINE_NAME,
    Tracker::IDC_EDIT_PHONE_NUMBER,
    Tracker::IDC_EDIT_TRACKER,
    Tracker::IDC_EDIT_TRACKER_MODE,
    Tracker::IDC_EDIT_ACTIVATION_TIME,
    Tracker::IDC_EDIT_SEND_PERIOD,
    Tracker::IDC_EDIT_ACCELERATION_FORCE,
    Tracker::IDC_EDIT_TILT_ANGLE,
    Tracker::IDC_EDIT_SMS,
    Tracker::IDC_EDIT_SMS_CODING_TYPE,
    Tracker::IDC_EDIT_SMS_CONTENT,
    Tracker::IDC_EDIT_IMEI,
};

// The getters of the read steps 0 .. 16, in order.
extern const std::array<const char*, 17> kTrackerGetters;
// The setters of the write steps 0 .. 15 as the default "Set" calls them.
extern const std::array<const char*, 16> kTrackerSetters;

// Progress positions of steps 0 .. 16.
constexpr std::array<int, 17> kTrackerProgress = {0, 6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93, 100};

// What StoreSampleSettings puts into the device.
constexpr const char* kSampleApn = "telematics.example.com";
constexpr const char* kSampleDns1 = "10.0.0.1";
constexpr const char* kSampleDns2 = "300.1.2.3";
constexpr const char* kSampleServerIp = "192.168.1.20";
constexpr std::int32_t kSampleServerPort = 8080;
constexpr const char* kSampleMachineName = "Truck 42";
constexpr const char* kSamplePhoneNumber = "+4915123456789";  // number 01
constexpr const char16_t* kSampleSmsUnicode = u"T\u00FCr offen 30\u00B0";
constexpr const char* kSampleSmsUtf8 = "T\xC3\xBCr offen 30\xC2\xB0";
// Tracker on, continuous + event, 5 min, 60 min, 12 g, 50°, SMS on, Unicode.

// "50°" and the like as the kit shows them (UTF-8).
std::string Degrees(int angle);

class TrackerPageTest : public DeviceUtilityTest {
protected:
    // The first read starts 10 ms after the tab is selected (a timer of
    // elapse 0 is raised to 10 ms) and reads every 100 ms after that.
    static constexpr std::int64_t kFirstReadStartMs = 10;
    // From the selection to the last read (step 16).
    static constexpr std::int64_t kLastReadMs = kFirstReadStartMs + 16 * 100;
    // From the selection to the tick that marks the first read done.
    static constexpr std::int64_t kFirstReadDoneMs = kLastReadMs + 100;

    // Starts the program, lets the Config 1 cycle finish and clears the log,
    // the pauses and the message boxes.
    void StartAppAndSettle();
    // Selects the Tracker tab and lets its first read run to its end; then
    // clears the log, the pauses and the message boxes.
    void ShowTrackerAndFinishFirstRead();
    dlgkit::headless::DialogView Tracker() { return Page(kTrackerPageId); }
    // Whether the page's timer 1 is armed.
    bool RefreshTimerArmed() const;
    // Clicks "Get" or "Set"; ASSERTs that the click was taken.
    void ClickGet();
    void ClickSet();

    // The next `calls` calls of `function` (0: every call until cleared)
    // answer 1 and find these bytes at the start of their out buffer.
    static void ForceOutText(const char* function, const std::string& bytes, std::int32_t calls = 0);
    static void ForceOutUtf16(const char* function, const std::u16string& units, std::int32_t calls = 0);
    // Stores distinctive settings in the device (it must be connected).
    static void StoreSampleSettings();
};

// The four fields of an IP address control; -1 for a blank field.
std::array<int, 4> AddressOf(const dlgkit::headless::DialogView& page, int id);

// The positions a progress bar was set to at or after `since`.
std::vector<int> ProgressPositionsSince(const dlgkit::headless::DialogView& page, int id, std::int64_t since);
// Their virtual times.
std::vector<std::int64_t> ProgressTimesSince(const dlgkit::headless::DialogView& page, int id, std::int64_t since);

// The input data of the n-th logged call of `function` as UTF-16 units.
std::u16string LoggedUtf16Data(const char* function, int n = 0);
// ... and as 8-bit text.
std::string LoggedTextData(const char* function, int n = 0);

}  // namespace device_test
