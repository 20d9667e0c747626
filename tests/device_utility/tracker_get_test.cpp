// The Tracker page's "Get": every value into the read-only boxes, with the
// progress bar, 100 ms pauses and a closing message box; the editable
// controls only while the first read has not finished.
#include "tracker_test_fixture.h"

namespace device_test {
namespace {

// The click runs the whole sequence before it returns: the checks below follow it directly,
// without moving the clock. Times are therefore compared as exact offsets from the moment of the
// click.
TEST_F(TrackerPageTest, GetReadsEverythingWithProgressPausesAndAMessageBox) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    // Taken after the first read, which has already moved the clock, so that the expected times
    // count from the click and progress changes of the first read stay out of the comparison.
    const std::int64_t start = h.Now();

    ClickGet();

    // The whole log is compared, so this fails on a missing, repeated or reordered getter and also
    // if a call from the first read were still logged.
    EXPECT_EQ(LoggedFunctionNames(), std::vector<std::string>(kTrackerGetters.begin(), kTrackerGetters.end()));
    // Steps 0 .. 15 each set their position, read and pause 100 ms; step 16
    // (the IMEI) follows at 100 without a pause.
    std::vector<std::int64_t> pauseStarts;
    for (const auto& pause : h.Pauses()) {
        EXPECT_EQ(pause.length, 100u);
        pauseStarts.push_back(pause.start);
    }
    std::vector<std::int64_t> stepTimes;
    // Seventeen steps give start, start + 100 and so on up to start + 1600.
    for (int step = 0; step < 17; ++step) stepTimes.push_back(start + 100 * step);
    // Dropping the last entry leaves sixteen pause starts, start to start + 1500, because the step
    // at start + 1600 has no pause of its own.
    EXPECT_EQ(pauseStarts, std::vector<std::int64_t>(stepTimes.begin(), stepTimes.end() - 1));
    EXPECT_EQ(ProgressPositionsSince(page, Tracker::IDC_PROGRESS, start),
              std::vector<int>(kTrackerProgress.begin(), kTrackerProgress.end()));
    EXPECT_EQ(ProgressTimesSince(page, Tracker::IDC_PROGRESS, start), stepTimes);

    EXPECT_EQ(StatusText(), "Get all data finished.");
    const auto boxes = h.MessageBoxes();
    // This has to be an ASSERT: boxes[0] is indexed below and would be out of range if no box had
    // appeared.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Get all data finished.");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(boxes[0].style, static_cast<std::uint32_t>(MB_OK));
    EXPECT_EQ(boxes[0].ownerTemplateId, kTrackerPageId);
    // Sixteen pauses of 100 ms make 1600 ms; the last read and the box itself add no time on the
    // test clock.
    EXPECT_EQ(boxes[0].time, start + 1600);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_IMEI), "358240051118008");
    EXPECT_FALSE(RefreshTimerArmed());
}

// The editable controls are recorded first, then the device settings are changed behind the page's
// back. After Get the read-only boxes must show the new settings while the editable controls still
// match the record.
TEST_F(TrackerPageTest, GetAfterTheFirstReadChangesNoEditableControl) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    // A text that came from the keyboard, not from the device, shows that Get leaves the user's
    // unsent input alone as well as values copied by the first read.
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_MACHINE_NAME, "typed by hand"));
    const std::vector<int> edits = {Tracker::IDC_EDIT_NEW_APN, Tracker::IDC_EDIT_NEW_SERVER_PORT,
                                    Tracker::IDC_EDIT_NEW_MACHINE_NAME, Tracker::IDC_EDIT_NEW_PHONE_NUMBER,
                                    Tracker::IDC_EDIT_NEW_SMS_CONTENT};
    const std::vector<int> addresses = {Tracker::IDC_IPADDRESS_DNS1, Tracker::IDC_IPADDRESS_DNS2,
                                        Tracker::IDC_IPADDRESS_SERVER_IP};
    std::vector<std::string> editTexts;
    for (int id : edits) editTexts.push_back(page.Text(id));
    std::vector<std::array<int, 4>> addressFields;
    for (int id : addresses) addressFields.push_back(AddressOf(page, id));
    ASSERT_EQ(editTexts[0], "internet");  // the factory settings, copied by the first read
    // Must come after the recording above and before the click: the device and the editable
    // controls then disagree, and a control that Get wrongly filled would show up as a difference.
    StoreSampleSettings();

    ClickGet();

    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_APN), kSampleApn);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_DNS1), kSampleDns1);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SERVER_PORT), "8080");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_MACHINE_NAME), kSampleMachineName);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_PHONE_NUMBER), kSamplePhoneNumber);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CONTENT), kSampleSmsUtf8);
    // The id in the message tells which control changed, since all rounds of the loop fail on the
    // same source line.
    for (size_t i = 0; i < edits.size(); ++i) EXPECT_EQ(page.Text(edits[i]), editTexts[i]) << "edit " << edits[i];
    for (size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_EQ(AddressOf(page, addresses[i]), addressFields[i]) << "address " << addresses[i];
    }
}

// Clicking Get while the timed first read is still under way must give the editable controls their
// starting values too, so they end up with what the device holds at that moment.
TEST_F(TrackerPageTest, GetDuringTheFirstReadAlsoFillsTheEditableControls) {
    StartAppAndSettle();
    SelectTab(kTabTracker);
    h.AdvanceTime(kFirstReadStartMs);  // step 0 only
    // Stored after step 0 has run, so sample values found in the editable controls below come from
    // reads made after this point.
    StoreSampleSettings();

    ClickGet();

    auto page = Tracker();
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_APN), kSampleApn);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SERVER_PORT), "8080");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SMS_CONTENT), kSampleSmsUtf8);
    // The cycle goes on afterwards.
    EXPECT_TRUE(RefreshTimerArmed());
}

// A failed read puts "?" in its own box and the sequence goes on. Neither the closing text nor the
// number of pauses depends on the results.
TEST_F(TrackerPageTest, GetWithEveryReadFailingShowsQuestionMarksAndStillFinishes) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    for (const char* getter : kTrackerGetters) ForceResult(getter, -4);

    ClickGet();

    auto page = Tracker();
    for (int id : kTrackerBoxesInStepOrder) EXPECT_EQ(page.Text(id), "?") << "box " << id;
    // The editable APN keeps the value from before the failures; the question marks stay in the
    // read-only boxes.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_APN), "internet");
    EXPECT_EQ(StatusText(), "Get all data finished.");
    ASSERT_EQ(h.MessageBoxes().size(), 1u);
    EXPECT_EQ(h.MessageBoxes()[0].text, "Get all data finished.");
    // The same sixteen pauses as in a successful run, so a failing step is not cut short.
    EXPECT_EQ(h.Pauses().size(), 16u);
}

// How values read from the device are shown; two rounds: values from the
// lists, and values outside them.
struct DisplayCase {
    // Device function whose answer is forced; its name also appears in the failure message.
    const char* getter;
    // Raw number the getter delivers, in the device's own unit or code, for example 300 seconds or
    // the force code 192.
    std::int32_t value;
    int box;
    std::string text;
};

// Each inner list is put in force as a whole and checked after a single Get, so a getter may
// appear once per list. Fallbacks differ by setting: an unlisted time such as 90 becomes "90
// Second", an unlisted force or angle such as 100 or 200 stays a bare number, and an unlisted
// status or mode becomes "Undefined".
TEST_F(TrackerPageTest, GetShowsListedValuesByNameAndOthersAsNumbers) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    const std::vector<std::vector<DisplayCase>> rounds = {
        {
            {"Get3GServerPort", 65535, Tracker::IDC_EDIT_SERVER_PORT, "65535"},
            {"GetTrackerStatus", 1, Tracker::IDC_EDIT_TRACKER, "Enable"},
            {"GetTrackerMode", 1, Tracker::IDC_EDIT_TRACKER_MODE, "Continuous + Event"},
            {"GetTrackerDelayTime", 300, Tracker::IDC_EDIT_ACTIVATION_TIME, "5 min"},
            {"GetTrackerResponseTime", 3600, Tracker::IDC_EDIT_SEND_PERIOD, "60 min"},
            {"GetTrackerThreshtap", 192, Tracker::IDC_EDIT_ACCELERATION_FORCE, "12 g"},
            {"GetTrackerAngle", 196, Tracker::IDC_EDIT_TILT_ANGLE, Degrees(50)},
            {"GetSMSStatus", 0, Tracker::IDC_EDIT_SMS, "Disable"},
            {"GetSMSCodingType", 0, Tracker::IDC_EDIT_SMS_CODING_TYPE, "ASCII Code"},
        },
        {
            {"Get3GServerPort", -1, Tracker::IDC_EDIT_SERVER_PORT, "-1"},
            {"GetTrackerStatus", 2, Tracker::IDC_EDIT_TRACKER, "Undefined"},
            {"GetTrackerMode", -1, Tracker::IDC_EDIT_TRACKER_MODE, "Undefined"},
            {"GetTrackerDelayTime", 90, Tracker::IDC_EDIT_ACTIVATION_TIME, "90 Second"},
            {"GetTrackerResponseTime", 7, Tracker::IDC_EDIT_SEND_PERIOD, "7 Second"},
            {"GetTrackerThreshtap", 100, Tracker::IDC_EDIT_ACCELERATION_FORCE, "100"},
            {"GetTrackerAngle", 200, Tracker::IDC_EDIT_TILT_ANGLE, "200"},
            {"GetSMSStatus", 7, Tracker::IDC_EDIT_SMS, "Undefined"},
            {"GetSMSCodingType", 1, Tracker::IDC_EDIT_SMS_CODING_TYPE, "Unicode"},
        },
        {
            {"GetTrackerDelayTime", 600, Tracker::IDC_EDIT_ACTIVATION_TIME, "10 min"},
            {"GetTrackerResponseTime", 43200, Tracker::IDC_EDIT_SEND_PERIOD, "720 min"},
            {"GetTrackerThreshtap", 255, Tracker::IDC_EDIT_ACCELERATION_FORCE, "16 g"},
            {"GetTrackerAngle", 222, Tracker::IDC_EDIT_TILT_ANGLE, Degrees(60)},
            {"GetTrackerStatus", 0, Tracker::IDC_EDIT_TRACKER, "Disable"},
            {"GetTrackerMode", 0, Tracker::IDC_EDIT_TRACKER_MODE, "Event"},
        },
    };
    for (const auto& round : rounds) {
        for (const DisplayCase& c : round) Force(c.getter, 1, {c.value}, 1);
        ClickGet();
        for (const DisplayCase& c : round) EXPECT_EQ(Tracker().Text(c.box), c.text) << c.getter << " " << c.value;
    }
}

// The coding type is read before the content and decides which content function is called, if any.
// The cases run in a fixed order because the third depends on the coding type left behind by the
// second.
TEST_F(TrackerPageTest, SmsContentIsReadByTheCodingTypeJustRead) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();

    // 0: 8-bit text.
    Force("GetSMSCodingType", 1, {0}, 1);
    // The terminator is part of the forced data, so the shown text must stop after "Door open" and
    // not run on to the end of the buffer.
    ForceOutText("GetSMSContent_ASCII", std::string("Door open") + '\0', 1);
    ClickGet();
    EXPECT_EQ(LoggedCallsOf("GetSMSContent_ASCII"), std::vector<std::string>{"GetSMSContent_ASCII(128)"});
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CONTENT), "Door open");

    // 1: UTF-16 text, shown converted.
    TQR7300Test_ClearLog();
    Force("GetSMSCodingType", 1, {1}, 1);
    ForceOutUtf16("GetSMSContent_Unicode", std::u16string(u"\u00C4nderung 40\u00B0") + u'\0', 1);
    ClickGet();
    // The size is passed in UTF-16 units here, 64 of them, which is the same 128 bytes that the
    // 8-bit call above passes as 128.
    EXPECT_EQ(LoggedCallsOf("GetSMSContent_Unicode"), std::vector<std::string>{"GetSMSContent_Unicode(64)"});
    EXPECT_EQ(CountCalls("GetSMSContent_ASCII"), 0);
    // The control's text is UTF-8: U+00C4 becomes C3 84 and U+00B0 becomes C2 B0.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CONTENT), "\xC3\x84nderung 40\xC2\xB0");

    // A failed coding type read keeps the last one delivered (Unicode).
    TQR7300Test_ClearLog();
    // The value 0 forced along with the failure would select the 8-bit function if it were used.
    // The Unicode call expected below shows that the remembered 1 is used instead.
    Force("GetSMSCodingType", 0, {0}, 1);
    ClickGet();
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CODING_TYPE), "?");
    EXPECT_EQ(CountCalls("GetSMSContent_Unicode"), 1);
    EXPECT_EQ(CountCalls("GetSMSContent_ASCII"), 0);

    // 5: no content read at all.
    TQR7300Test_ClearLog();
    Force("GetSMSCodingType", 1, {5}, 1);
    ClickGet();
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CODING_TYPE), "Undefined");
    // The box is reset to "?" even though no content read was tried, so text from the previous Get
    // cannot be mistaken for the current content.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CONTENT), "?");
    EXPECT_EQ(CountCalls("GetSMSContent_ASCII") + CountCalls("GetSMSContent_Unicode"), 0);
    // One call fewer than the usual seventeen, because the content step makes none.
    EXPECT_EQ(LoggedFunctionNames().size(), 16u);

    // A failed content read shows "?".
    Force("GetSMSCodingType", 1, {0}, 1);
    Force("GetSMSContent_ASCII", 0, {}, 1);
    ClickGet();
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CONTENT), "?");
}

TEST_F(TrackerPageTest, PhoneNumberIsReadForTheSelectedIndex) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    // The initializer fills the rest of the array with zeros, so the record is terminated and has
    // no stray bytes.
    char record[TQR7300_PHONE_RECORD_SIZE] = "+15550100";
    ASSERT_EQ(SetPhoneNumber(9, record, 1), 1);
    TQR7300Test_ClearLog();
    auto page = Tracker();
    // Picks by zero-based position: position 9 is the entry "10", and 9 is what goes to the
    // device.
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_PHONE_INDEX, 9));

    ClickGet();
    EXPECT_EQ(LoggedCallsOf("GetPhoneNumber"), std::vector<std::string>{"GetPhoneNumber(9, 1)"});
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_PHONE_NUMBER), "+15550100");

    // A hand-edited index selects nothing: -1 goes to the device as it is.
    ASSERT_TRUE(page.TypeText(Tracker::IDC_COMBO_PHONE_INDEX, "11"));
    TQR7300Test_ClearLog();
    ClickGet();
    // Although "11" looks like a number, the selection is sent and not the text, and with no entry
    // selected that is -1.
    EXPECT_EQ(LoggedCallsOf("GetPhoneNumber"), std::vector<std::string>{"GetPhoneNumber(-1, 1)"});
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_PHONE_NUMBER), "?");
}

// Texts that fill their whole buffer without a terminator are taken up to
// the buffer's end and no further.
TEST_F(TrackerPageTest, TextsWithoutTerminatorAreBoundedByTheirBuffers) {
    StartAppAndSettle();
    // At 200 characters the forced texts are longer than every buffer checked below, so none has a
    // terminator within reach.
    const std::string filler(200, 'A');
    ForceOutText("Get3GAPN", filler, 1);
    ForceOutText("Get3GDNS", "1.2.3.4.5.6.7.8.9.10.11", 1);
    ForceOutText("Get3GServerIP", std::string(200, '7'), 1);
    ForceOutText("GetMachineName", std::string(200, 'M'), 1);
    ForceOutText("GetPhoneNumber", std::string(200, '5'), 1);
    Force("GetSMSCodingType", 1, {1}, 1);
    ForceOutUtf16("GetSMSContent_Unicode", std::u16string(200, u'\u00E9'), 1);
    ForceOutText("GetIMEI", std::string(200, '3'), 1);

    SelectTab(kTabTracker);
    // The first read is used here instead of Get because it fills the editable controls as well,
    // so both places are checked in one pass.
    h.AdvanceTime(kFirstReadDoneMs);

    auto page = Tracker();
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_APN), std::string(65, 'A'));
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_APN), std::string(65, 'A'));
    // Seventeen characters are kept, nine digits and eight dots, which cuts the text before
    // ".10.11".
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_DNS1), "1.2.3.4.5.6.7.8.9");
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_DNS1), (std::array<int, 4>{1, 2, 3, 4}));
    // The same seventeen characters form one long number with no dots. Its low byte is 113, which
    // goes into the first address field while the other three become 0.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SERVER_IP), std::string(17, '7'));
    // Only the low 8 bits of an overlong number count.
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_SERVER_IP),
              (std::array<int, 4>{77777777777777777 % 256, 0, 0, 0}));
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_MACHINE_NAME), std::string(16, 'M'));
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_PHONE_NUMBER), std::string(20, '5'));
    std::string smsUtf8;
    // Each of the 64 units is U+00E9, two bytes in UTF-8, so a full buffer turns into 128 bytes of
    // text.
    for (int i = 0; i < 64; ++i) smsUtf8 += "\xC3\xA9";
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_SMS_CONTENT), smsUtf8);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SMS_CONTENT), smsUtf8);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_IMEI), std::string(32, '3'));
}

}  // namespace
}  // namespace device_test
