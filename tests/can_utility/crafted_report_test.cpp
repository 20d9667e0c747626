// Received-line format for reports the emulated adapter never sends (a DLC
// above 8, a DLC that disagrees with the bytes carried): the test plays the
// adapter itself on a pseudo-terminal and writes the report frames.
#include "frame_codec.h"
#include "program_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace can_utility_test {
namespace {

class CraftedReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetEarlierProgramRun();
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        setenv("TQR7300_CAN_PORT", ptsname(master_), 1);
        h.SetProgramName("TQR7300_CAN_Utility");
        h.Start([] { return AfxWinMain(); });
        ASSERT_EQ(h.Dialog(IDD_TQR7300_CAN_UTILITY_DIALOG).Text(IDC_EDIT_STATUS), "Connect to CAN BUS device success.");
    }

    void TearDown() override {
        if (h.HasLiveDialog(IDD_TQR7300_CAN_UTILITY_DIALOG)) {
            h.Dialog(IDD_TQR7300_CAN_UTILITY_DIALOG).Close();
        }
        EXPECT_TRUE(h.WaitForExit());
        if (master_ >= 0) {
            close(master_);
        }
    }

    // Writes one report (command 4, sub-code 1) with `data` as its data bytes.
    void WriteReport(const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> payload(3 + data.size());
        payload[0] = 6;  // group
        payload[1] = 4;  // report
        payload[2] = 1;  // a received CAN message
        std::copy(data.begin(), data.end(), payload.begin() + 3);
        const std::vector<std::uint8_t> frame = tqr7300::can::EncodeFrame(payload);
        ASSERT_EQ(write(master_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }

    std::string WaitForLogLine(std::size_t index) {
        std::string line;
        const bool arrived = h.PumpUntil([&] {
            auto* log = static_cast<CListBox*>(AfxGetMainWnd()->GetDlgItem(IDC_LIST_RECEIVE_LOG));
            if (log->GetCount() <= static_cast<int>(index)) {
                return false;
            }
            CString text;
            log->GetText(static_cast<int>(index), text);
            line = text.str();
            return true;
        });
        EXPECT_TRUE(arrived) << "log line " << index;
        return line;
    }

    CTQR7300_CAN_UtilityApp app;
    dlgkit::headless::Harness h;
    int master_ = -1;
};

TEST_F(CraftedReportTest, DlcAboveEightShowsEightBytes) {
    WriteReport({0x78, 0x56, 0x34, 0x12, 0x04, 0x02, 0x0C, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    EXPECT_EQ(WaitForLogLine(1),
              "14:03:09:000 => ID:0x12345678 IDE:0x04 RTR:0x02 DLC:0x0C "
              "0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 \r\n");
}

TEST_F(CraftedReportTest, LineFollowsTheDlcNotTheBytesCarried) {
    // Eight bytes carried, DLC 3: three shown. Then DLC 0 with no bytes at all.
    WriteReport({0x23, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0xF0, 0xF1, 0xF2, 0xF3, 0x55, 0x66, 0x77, 0x88});
    EXPECT_EQ(WaitForLogLine(1), "14:03:09:000 => ID:0x123 IDE:0x00 RTR:0x00 DLC:0x03 0xF0 0xF1 0xF2 \r\n");
    h.AdvanceTime(1234);
    WriteReport({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(WaitForLogLine(2), "14:03:10:234 => ID:0x0 IDE:0x00 RTR:0x00 DLC:0x00 \r\n");
}

}  // namespace
}  // namespace can_utility_test
