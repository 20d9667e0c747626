// The version check, the status texts of the configuration buttons and of
// the connection, and the reading of the auto-send period.
#include "can_library.h"
#include "connection_texts.h"
#include "decimal_text.h"
#include "library_version.h"
#include "status_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The box needs a major other than 1 and a minor other than 7 at once. So 1.8 passes on its major
// and 2.7 on its minor, while 2.8 matches neither and shows the box. Joining the two tests with
// "or" would make the ordinary 1.8 raise it.
TEST(LibraryVersion, BoxOnlyWhenBothNumbersDiffer) {
    struct Case {
        int major;
        int minor;
        bool box;
    };
    const Case cases[] = {
        {1, 8, false}, {1, 0, false}, {2, 7, false}, {1, 7, false},
        {2, 8, true},  {2, 0, true},  {0, 0, true},  {-1, -7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUnexpectedLibraryVersion(c.major, c.minor), c.box) << c.major << "." << c.minor;
    }
}

// The numbers are joined as they are, without padding or range check, and a negative one keeps its
// sign.
TEST(LibraryVersion, VersionLine) {
    EXPECT_EQ(std::string(FormatVersionLine(1, 8)), "DLL ver 1.8");
    EXPECT_EQ(std::string(FormatVersionLine(12, 0)), "DLL ver 12.0");
    EXPECT_EQ(std::string(FormatVersionLine(-1, 3)), "DLL ver -1.3");
}

TEST(SpeedStatus, EveryLabelInBothOutcomes) {
    // The labels are written out again instead of being taken from kSpeedLabels, so an accidental
    // change to that table fails here. Index 9 with success, for example, must give "Set CAN Speed
    // (100kbps) success.\r\n".
    const char* const labels[16] = {"12.5kbps", "16kbps",   "20kbps",  "25kbps",  "31.25kbps", "40kbps",
                                    "50kbps",   "62.5kbps", "80kbps",  "100kbps", "125kbps",   "200kbps",
                                    "250kbps",  "400kbps",  "500kbps", "1Mbps"};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::string(kSpeedLabels[i]), labels[i]);
        EXPECT_EQ(std::string(SpeedStatusText(i, true)), std::string("Set CAN Speed (") + labels[i] + ") success.\r\n");
        EXPECT_EQ(std::string(SpeedStatusText(i, false)),
                  std::string("Set CAN Speed (") + labels[i] + ") failed!!!\r\n");
    }
}

TEST(SpeedStatus, NoTextWithoutASpeed) {
    // Valid indexes are 0 to 15; the neighbours on both sides must give an empty text, not read
    // outside the table.
    EXPECT_EQ(std::string(SpeedStatusText(-1, false)), "");
    EXPECT_EQ(std::string(SpeedStatusText(16, true)), "");
}

// Codes 1 to 9 have their own texts. "No error" is code 1, not 0: zero falls to the undefined text
// like any value outside that range.
TEST(ErrorCodeText, EveryCodeAndTheRest) {
    const std::pair<int, const char*> cases[] = {
        {1, "No error.\r\n"},
        {2, "Stuff error!!!\r\n"},
        {3, "Form error!!!\r\n"},
        {4, "ACK error!!!\r\n"},
        {5, "Bit Recessive error!!!\r\n"},
        {6, "Bit Dominant error!!!\r\n"},
        {7, "CRC error!!!\r\n"},
        {8, "Software set error!!!\r\n"},
        {9, "command error!!!\r\n"},
        {0, "Undefined error!!!\r\n"},
        {10, "Undefined error!!!\r\n"},
        {-1, "Undefined error!!!\r\n"},
        {0x30, "Undefined error!!!\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ErrorCodeText(c.first), c.second) << "code " << c.first;
    }
}

// Leading blanks are skipped, one sign is accepted, and reading stops at the first character that
// is not a digit. Hence "0x10" gives 0, as it stops at the x, and "- 5" gives 0, as the blank
// comes before any digit. Values out of range stay at the limit: "2147483648" gives INT_MAX and
// does not wrap to a negative number.
TEST(DecimalText, ReadsLikeTheCRuntime) {
    const std::pair<const char*, int> cases[] = {
        {"1000", 1000},
        {"250ms", 250},
        {"ms", 0},
        {"", 0},
        {"  42", 42},
        {"\t+7", 7},
        {"-5", -5},
        {"- 5", 0},
        {"12 34", 12},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalTextToInt(c.first), c.second) << '"' << c.first << '"';
    }
    // A null text counts as empty, which goes beyond atoi, where null is undefined behaviour.
    EXPECT_EQ(DecimalTextToInt(nullptr), 0);
}

// The port name is put into the text unchanged, followed by a reason chosen from the error code.
// TQR7300_CAN_ERR_NULL has no reason of its own and gets the general "the library refused it".
TEST(ConnectionTexts, AFailedOpenNamesThePortAndWhy) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {TQR7300_CAN_ERR_PORT, "Connect to CAN BUS device on COM7 failed, the port cannot be opened!!!\r\n"},
        {TQR7300_CAN_ERR_IN_USE, "Connect to CAN BUS device on COM7 failed, the port is in use!!!\r\n"},
        {TQR7300_CAN_ERR_ARGUMENT, "Connect to CAN BUS device on COM7 failed, the port name is too long!!!\r\n"},
        {TQR7300_CAN_ERR_THREAD, "Connect to CAN BUS device on COM7 failed, its receiver cannot start!!!\r\n"},
        {TQR7300_CAN_ERR_NULL, "Connect to CAN BUS device on COM7 failed, the library refused it!!!\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(ConnectFailedText("COM7", c.first)), c.second) << c.first;
    }
}

TEST(ConnectionTexts, ALostAdapterNamesThePortAndWhy) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {TQR7300_CAN_ERR_TIMEOUT, "CAN BUS device on /dev/ttyUSB0 lost, the adapter does not answer!!!\r\n"},
        {TQR7300_CAN_ERR_WRITE, "CAN BUS device on /dev/ttyUSB0 lost, the port cannot be written!!!\r\n"},
        {TQR7300_CAN_ERR_PORT, "CAN BUS device on /dev/ttyUSB0 lost, the port is closed!!!\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(AdapterLostText("/dev/ttyUSB0", c.first)), c.second) << c.first;
    }
}

// The variable is read on each call and not remembered, since three values in a row must give
// their own results. An empty value counts as unset.
TEST(ConnectionTexts, TheDefaultPortIsTheVariablesOrPortThree) {
    unsetenv("TQR7300_CAN_PORT");
    EXPECT_EQ(std::string(DefaultPortName()), "COM3");
    setenv("TQR7300_CAN_PORT", "", 1);
    EXPECT_EQ(std::string(DefaultPortName()), "COM3");
    setenv("TQR7300_CAN_PORT", "/tmp/ttyCAN", 1);
    EXPECT_EQ(std::string(DefaultPortName()), "/tmp/ttyCAN");
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    unsetenv("TQR7300_CAN_PORT");
}

}  // namespace
