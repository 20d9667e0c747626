// The Tracker page's "Set": every editable control's value to the device in
// a fixed order, with the progress bar, 100 ms pauses and a closing message
// box that names the settings the device refused.
#include "tracker_test_fixture.h"

namespace device_test {
namespace {

// Gives the controls known values, clicks Set once and compares the complete log with the expected
// calls. As with Get, the click returns after the whole sequence, so times are exact offsets from
// start.
TEST_F(TrackerPageTest, SetWritesEveryValueInOrderWithProgressPausesAndAMessageBox) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_APN, "apn.example"));
    ASSERT_TRUE(page.TypeIpAddress(Tracker::IDC_IPADDRESS_DNS1, "192.168.1.20"));
    ASSERT_TRUE(page.TypeIpAddress(Tracker::IDC_IPADDRESS_DNS2, "10.0.0.2"));
    ASSERT_TRUE(page.TypeIpAddress(Tracker::IDC_IPADDRESS_SERVER_IP, "203.0.113.5"));
    // The letters after the number are deliberate: the port is read up to the first character that
    // is not a digit, which gives 8080.
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SERVER_PORT, "8080abc"));
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_MACHINE_NAME, "Truck 7"));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_PHONE_INDEX, 2));
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_PHONE_NUMBER, "+49 30 1234567"));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_TRACKER, 1));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_TRACKER_MODE, 1));
    // Position 3 is "5 min" and is sent as 300 seconds. In the same way position 5 of the send
    // periods gives 43200, and position 3 gives 255 for the force and 222 for the angle.
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_ACTIVATION_TIME, 3));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_SEND_PERIOD, 5));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_ACCELERATION_FORCE, 3));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_TILT_ANGLE, 3));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_SMS, 1));
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_SMS_CODING_TYPE, 0));
    // The line break is sent as it is and counts as two characters: 9 + 2 + 8 gives the length 19
    // expected below.
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SMS_CONTENT, "Door open\r\nat depot"));
    // Remembers the read-only boxes, so that a refresh after writing would be noticed at the end
    // of the test.
    std::vector<std::string> boxesBefore;
    for (int id : kTrackerBoxesInStepOrder) boxesBefore.push_back(page.Text(id));
    const std::int64_t start = h.Now();

    ClickSet();

    const std::vector<std::string> expectedCalls = {
        "Set3GAPN(\"apn.example\", 11)",
        "Set3GDNS(0, \"192.168.1.20\", 12)",
        "Set3GDNS(1, \"10.0.0.2\", 8)",
        "SetServerIP(\"203.0.113.5\", 11)",
        "SetServerPort(8080)",
        "SetMachineName(\"Truck 7\", 7)",
        "SetPhoneNumber(2, \"+49 30 1234567\", 1)",
        "SetTrackerControl(1)",
        "SetTrackerMode(1)",
        "SetTrackerDelayTime(300)",
        "SetTrackerResponseTime(43200)",
        "SetTrackerThreshtap(255)",
        "SetTrackerAngle(222)",
        "SetSMSControl(1)",
        "SetSMSCodingType(0)",
        "SetSMSContent_ASCII(\"Door open\\x0D\\x0Aat depot\", 19)",
    };
    // Comparing the whole log also proves that no getter runs between or after the writes.
    EXPECT_EQ(LoggedCalls(), expectedCalls);

    // Steps 0 .. 14 each set their position, write and pause 100 ms; the SMS
    // text follows at 93 without a pause, then 100.
    std::vector<std::int64_t> pauseStarts;
    for (const auto& pause : h.Pauses()) {
        EXPECT_EQ(pause.length, 100u);
        pauseStarts.push_back(pause.start);
    }
    std::vector<std::int64_t> stepTimes;
    for (int step = 0; step < 16; ++step) stepTimes.push_back(start + 100 * step);
    // Compared before the extra entry is added below: at this point the last element is the SMS
    // text step at start + 1500, the one step without a pause.
    EXPECT_EQ(pauseStarts, std::vector<std::int64_t>(stepTimes.begin(), stepTimes.end() - 1));
    // The closing position 100 is set at the same moment as the SMS text step, because no pause
    // separates them. That makes seventeen progress changes for sixteen writes.
    stepTimes.push_back(start + 1500);
    EXPECT_EQ(ProgressTimesSince(page, Tracker::IDC_PROGRESS, start), stepTimes);
    EXPECT_EQ(ProgressPositionsSince(page, Tracker::IDC_PROGRESS, start),
              std::vector<int>(kTrackerProgress.begin(), kTrackerProgress.end()));

    EXPECT_EQ(StatusText(), "Set all data finished.");
    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Set all data finished.");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(boxes[0].style, static_cast<std::uint32_t>(MB_OK));
    EXPECT_EQ(boxes[0].ownerTemplateId, kTrackerPageId);
    // Fifteen pauses of 100 ms, one fewer than Get needs.
    EXPECT_EQ(boxes[0].time, start + 1500);

    // Nothing is read back.
    std::vector<std::string> boxesAfter;
    for (int id : kTrackerBoxesInStepOrder) boxesAfter.push_back(page.Text(id));
    EXPECT_EQ(boxesAfter, boxesBefore);
    EXPECT_FALSE(RefreshTimerArmed());
}

// The seconds and codes each combo selection sends.
struct ComboRound {
    // Position to pick in the activation time list. It equals the number of the round, so it also
    // names the round in failure messages.
    int activationTime;
    int sendPeriod;
    int accelerationForce;
    int tiltAngle;
    // Activation time expected at the device, in seconds: position 1, "2 min", gives 120.
    std::int32_t seconds;
    // Send period expected at the device, also in seconds: position 3, "180 min", gives 10800.
    std::int32_t period;
    // Device code for the force, not the number in the list: "4 g" is sent as 64 and "16 g" as
    // 255.
    std::int32_t force;
    // Device code for the angle, not the degrees: the 30 degree entry is sent as 128 and the 60
    // degree entry as 222.
    std::int32_t angle;
};

// Runs one Set per round and looks at the four writes whose values are looked up by position, not
// sent as the position itself.
TEST_F(TrackerPageTest, SetMapsEveryComboSelectionToItsValue) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    // The two time lists have six entries, the force and angle lists four, so the last two rounds
    // go back to positions 0 and 1 for the latter.
    const std::vector<ComboRound> rounds = {
        {0, 0, 0, 0, 60, 60, 64, 128},      {1, 1, 1, 1, 120, 600, 128, 165},  {2, 2, 2, 2, 180, 3600, 192, 196},
        {3, 3, 3, 3, 300, 10800, 255, 222}, {4, 4, 0, 0, 420, 21600, 64, 128}, {5, 5, 1, 1, 600, 43200, 128, 165},
    };
    for (const ComboRound& r : rounds) {
        ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_ACTIVATION_TIME, r.activationTime));
        ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_SEND_PERIOD, r.sendPeriod));
        ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_ACCELERATION_FORCE, r.accelerationForce));
        ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_TILT_ANGLE, r.tiltAngle));
        // Without this, the calls of earlier rounds would still be in the log and the comparison
        // with a single call would fail.
        TQR7300Test_ClearLog();
        ClickSet();
        const std::string round = "selection " + std::to_string(r.activationTime);
        EXPECT_EQ(LoggedCallsOf("SetTrackerDelayTime"),
                  std::vector<std::string>{"SetTrackerDelayTime(" + std::to_string(r.seconds) + ")"})
            << round;
        EXPECT_EQ(LoggedCallsOf("SetTrackerResponseTime"),
                  std::vector<std::string>{"SetTrackerResponseTime(" + std::to_string(r.period) + ")"})
            << round;
        EXPECT_EQ(LoggedCallsOf("SetTrackerThreshtap"),
                  std::vector<std::string>{"SetTrackerThreshtap(" + std::to_string(r.force) + ")"})
            << round;
        EXPECT_EQ(LoggedCallsOf("SetTrackerAngle"),
                  std::vector<std::string>{"SetTrackerAngle(" + std::to_string(r.angle) + ")"})
            << round;
    }
}

// Typing into a combo box leaves it without a selection. Settings sent as a plain position then go
// out as -1, while those looked up by position fall back to a fixed value.
TEST_F(TrackerPageTest, SetWithHandEditedCombosSendsTheDefaultsAndMinusOne) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    for (int combo :
         {Tracker::IDC_COMBO_PHONE_INDEX, Tracker::IDC_COMBO_TRACKER, Tracker::IDC_COMBO_TRACKER_MODE,
          Tracker::IDC_COMBO_ACTIVATION_TIME, Tracker::IDC_COMBO_SEND_PERIOD, Tracker::IDC_COMBO_ACCELERATION_FORCE,
          Tracker::IDC_COMBO_TILT_ANGLE, Tracker::IDC_COMBO_SMS, Tracker::IDC_COMBO_SMS_CODING_TYPE}) {
        ASSERT_TRUE(page.TypeText(combo, "typed")) << combo;
        // Checked at once, since the expected calls below hold only if no entry is selected.
        ASSERT_EQ(page.Selection(combo), -1) << combo;
    }
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_PHONE_NUMBER, "112"));
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SMS_CONTENT, "never sent"));

    ClickSet();

    const auto calls = LoggedCalls();
    // Skips the six writes that do not depend on a combo box: APN, two DNS addresses, server IP,
    // server port and machine name.
    const std::vector<std::string> fromPhoneNumber(calls.begin() + 6, calls.end());
    // The fallbacks 60, 64 and 128 are the values of the first entries. The send period differs:
    // it falls back to 1 second, which no entry of its list stands for.
    EXPECT_EQ(fromPhoneNumber, (std::vector<std::string>{
                                   // (the device logs no record for an index outside its table)
                                   "SetPhoneNumber(-1, \"\", 1)",
                                   "SetTrackerControl(-1)",
                                   "SetTrackerMode(-1)",
                                   "SetTrackerDelayTime(60)",
                                   "SetTrackerResponseTime(1)",
                                   "SetTrackerThreshtap(64)",
                                   "SetTrackerAngle(128)",
                                   "SetSMSControl(-1)",
                                   "SetSMSCodingType(-1)",
                               }));
    // No coding chosen: no text sent, and nothing missing to report. The
    // device refused the phone number index -1 (it holds numbers 0 .. 9).
    EXPECT_EQ(CountCalls("SetSMSContent_ASCII") + CountCalls("SetSMSContent_Unicode"), 0);
    // The skipped SMS text changes nothing in the timing, because that step has no pause in any
    // case.
    EXPECT_EQ(h.Pauses().size(), 15u);
    EXPECT_EQ(page.ProgressPos(Tracker::IDC_PROGRESS), 100);
    // Only the phone number is named, so the other settings sent as -1 were not counted as
    // refused, and neither was the SMS text that was left out.
    EXPECT_EQ(StatusText(), "Set Phone Number failed!!!");
}

// Each part types a text just over the limit and checks the exact data that reaches the device.
// The unit of the limit changes with the coding: UTF-16 units for Unicode, bytes for ASCII.
TEST_F(TrackerPageTest, SetSendsTheSmsTextInTheChosenCodingCutToItsBuffer) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();

    // Unicode: at most 63 UTF-16 units, the length in units.
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_SMS_CODING_TYPE, 1));
    std::string typed = "\xC3\x84";  // Ä, one unit
    // Makes 70 units in all, of which 63 are kept: the first character and 62 times x.
    for (int i = 0; i < 69; ++i) typed += 'x';
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SMS_CONTENT, typed));
    ClickSet();
    EXPECT_EQ(LoggedUtf16Data("SetSMSContent_Unicode"), u"\u00C4" + std::u16string(62, u'x'));
    // With at(), a missing call ends the test with an exception, where plain indexing would read
    // past an empty vector.
    const std::string call = LoggedCallsOf("SetSMSContent_Unicode").at(0);
    // Searches from the end because the length is the last argument, whatever the logged text
    // before it contains.
    EXPECT_EQ(call.substr(call.rfind(", ")), ", 63)");  // the length in units
    EXPECT_EQ(LoggedCallsOf("SetSMSCodingType"), std::vector<std::string>{"SetSMSCodingType(1)"});

    // A character outside the basic plane is never cut in half.
    TQR7300Test_ClearLog();
    // Makes 64 units. A plain cut at 63 would keep the first half of the surrogate pair, so the
    // whole character is dropped and 62 units remain.
    ASSERT_TRUE(
        page.TypeText(Tracker::IDC_EDIT_NEW_SMS_CONTENT, std::string(62, 'a') + "\xF0\x9F\x9A\x97"));  // 🚗: two units
    ClickSet();
    EXPECT_EQ(LoggedUtf16Data("SetSMSContent_Unicode"), std::u16string(62, u'a'));

    // ASCII: at most 127 bytes, never ending inside a character.
    TQR7300Test_ClearLog();
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_SMS_CODING_TYPE, 0));
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SMS_CONTENT, std::string(130, 'b')));
    ClickSet();
    EXPECT_EQ(LoggedTextData("SetSMSContent_ASCII"), std::string(127, 'b'));
    EXPECT_EQ(CountCalls("SetSMSContent_Unicode"), 0);

    TQR7300Test_ClearLog();
    // Makes 128 bytes. A cut at 127 would keep C3 without its second byte, so the text ends after
    // the 126 single-byte characters.
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SMS_CONTENT, std::string(126, 'c') + "\xC3\xA9"));
    ClickSet();
    EXPECT_EQ(LoggedTextData("SetSMSContent_ASCII"), std::string(126, 'c'));
    // Shortening a text is not reported; the closing message is about refused writes alone.
    EXPECT_EQ(StatusText(), "Set all data finished.");
}

// The limits count characters without the terminator: 63 for the APN, 15 for the machine name and
// 19 for the phone number. The length argument must be that of the shortened text, for example 63
// for 70 typed characters.
TEST_F(TrackerPageTest, SetCutsLongTextsToTheirLimits) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_APN, std::string(70, 'a')));
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_MACHINE_NAME, "ABCDEFGHIJKLMNOPQRST"));
    // Position 9 is the last index the device accepts, so the record can be read back below.
    ASSERT_TRUE(page.PickItem(Tracker::IDC_COMBO_PHONE_INDEX, 9));
    ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_PHONE_NUMBER, "1234567890123456789012345"));

    ClickSet();

    EXPECT_EQ(LoggedCallsOf("Set3GAPN"), std::vector<std::string>{"Set3GAPN(\"" + std::string(63, 'a') + "\", 63)"});
    EXPECT_EQ(LoggedCallsOf("SetMachineName"), std::vector<std::string>{"SetMachineName(\"ABCDEFGHIJKLMNO\", 15)"});
    EXPECT_EQ(LoggedCallsOf("SetPhoneNumber"),
              std::vector<std::string>{"SetPhoneNumber(9, \"1234567890123456789\", 1)"});
    // The device took them all: the record was terminated within its 20 bytes.
    EXPECT_EQ(StatusText(), "Set all data finished.");
    char record[TQR7300_PHONE_RECORD_SIZE] = {};
    // Asks the device directly, not through the page, to see what was really stored. The text is
    // used only after the call has succeeded.
    ASSERT_EQ(GetPhoneNumber(9, record, 1), 1);
    EXPECT_EQ(std::string(record), "1234567890123456789");
}

TEST_F(TrackerPageTest, SetReadsThePortTextAsADecimalNumber) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    // Leading blanks and a sign are accepted, reading stops at the first other character, and a
    // text without a leading number counts as 0. Numbers too large for 32 bits end at the nearest
    // limit, so 99999999999 becomes 2147483647. In the last case the cut removes the digits 8080
    // and leaves zeros.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"8080abc", "SetServerPort(8080)"},
        {"abc", "SetServerPort(0)"},
        {"", "SetServerPort(0)"},
        {"  -12", "SetServerPort(-12)"},
        {"+443", "SetServerPort(443)"},
        {"99999999999", "SetServerPort(2147483647)"},
        {"-99999999999", "SetServerPort(-2147483648)"},
        // Only the first 15 characters are read.
        {"0000000000000008080", "SetServerPort(0)"},
    };
    for (const auto& [text, call] : cases) {
        ASSERT_TRUE(page.TypeText(Tracker::IDC_EDIT_NEW_SERVER_PORT, text));
        TQR7300Test_ClearLog();
        ClickSet();
        EXPECT_EQ(LoggedCallsOf("SetServerPort"), std::vector<std::string>{call}) << "\"" << text << "\"";
    }
}

TEST_F(TrackerPageTest, SetSendsBlankAddressFieldsAsZero) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    auto page = Tracker();
    ASSERT_TRUE(page.TypeIpAddress(Tracker::IDC_IPADDRESS_DNS1, ""));
    ASSERT_TRUE(page.TypeIpAddress(Tracker::IDC_IPADDRESS_DNS2, "10..3."));
    ASSERT_TRUE(page.TypeIpAddress(Tracker::IDC_IPADDRESS_SERVER_IP, "255.255.255.255"));

    ClickSet();

    EXPECT_EQ(LoggedCallsOf("Set3GDNS"),
              (std::vector<std::string>{"Set3GDNS(0, \"0.0.0.0\", 7)", "Set3GDNS(1, \"10.0.3.0\", 8)"}));
    EXPECT_EQ(LoggedCallsOf("SetServerIP"), std::vector<std::string>{"SetServerIP(\"255.255.255.255\", 15)"});
}

// A refused write is remembered by name and the sequence goes on. Both forced results, 0 and -4,
// count as a refusal.
TEST_F(TrackerPageTest, SetNamesTheSettingsTheDeviceRefused) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    ForceResult("SetServerPort", 0);
    ForceResult("SetTrackerAngle", -4);

    ClickSet();

    // Every write is still made, with its pauses.
    EXPECT_EQ(LoggedFunctionNames(), std::vector<std::string>(kTrackerSetters.begin(), kTrackerSetters.end()));
    EXPECT_EQ(h.Pauses().size(), 15u);
    EXPECT_EQ(Tracker().ProgressPos(Tracker::IDC_PROGRESS), 100);
    // The names are those of the page's labels, in the order of the writes and joined by commas.
    const std::string failed = "Set Server Port, Tilt Angle failed!!!";
    EXPECT_EQ(StatusText(), failed);
    ASSERT_EQ(h.MessageBoxes().size(), 1u);
    EXPECT_EQ(h.MessageBoxes()[0].text, failed);
    EXPECT_EQ(h.MessageBoxes()[0].caption, kProgramName);
    EXPECT_EQ(h.MessageBoxes()[0].ownerTemplateId, kTrackerPageId);

    // Once the device takes them again, "Set" reports success.
    TQR7300Test_ClearForcing(nullptr);
    // Removes the box of the first click, so that the count of one below belongs to the second.
    h.ClearMessageBoxes();
    ClickSet();
    EXPECT_EQ(StatusText(), "Set all data finished.");
    ASSERT_EQ(h.MessageBoxes().size(), 1u);
    EXPECT_EQ(h.MessageBoxes()[0].text, "Set all data finished.");
}

// Sixteen refusals give sixteen names. The two DNS writes share one function but are reported
// separately.
TEST_F(TrackerPageTest, SetWithEveryWriteFailingNamesThemAll) {
    StartAppAndSettle();
    ShowTrackerAndFinishFirstRead();
    for (const char* setter : kTrackerSetters) ForceResult(setter, 0);

    ClickSet();

    const std::string failed =
        "Set WWAN APN, WWAN DNS1, WWAN DNS2, Server IP, Server Port, Machine Name, Phone Number, Tracker, "
        "Tracker Mode, Activation Time, Send Period, Acceleration Force, Tilt Angle, SMS, SMS Coding Type, "
        "SMS Content failed!!!";
    EXPECT_EQ(StatusText(), failed);
    ASSERT_EQ(h.MessageBoxes().size(), 1u);
    EXPECT_EQ(h.MessageBoxes()[0].text, failed);
    // No failure stops the sequence. The SMS text is sent although its coding type was refused,
    // because the selection in the list decides on the coding and not the result of that write.
    EXPECT_EQ(TQR7300Test_GetCallCount(), 16);
}

}  // namespace
}  // namespace device_test
