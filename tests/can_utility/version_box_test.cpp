// The start-up version test end to end. This test program carries its own
// TQR7300_CAN_Get_DLL_Version, which the linker takes instead of the
// library's (always 1.8), so a test can stand in any version; every other
// call goes to the real library and the emulator.
#include "can_library.h"
#include "program_fixture.h"

#include <ostream>

namespace {
std::int32_t g_reportedMajor = 1;
std::int32_t g_reportedMinor = 8;
}  // namespace

extern "C" void TQR7300_CAN_CALL TQR7300_CAN_Get_DLL_Version(std::int32_t* major, std::int32_t* minor) {
    if (major != nullptr && minor != nullptr) {
        *major = g_reportedMajor;
        *minor = g_reportedMinor;
    }
}

namespace can_utility_test {
namespace {

struct VersionCase {
    int major;
    int minor;
    bool box;
};
std::ostream& operator<<(std::ostream& out, const VersionCase& c) {
    return out << "version " << c.major << '.' << c.minor << (c.box ? " shows the box" : " shows no box");
}

class VersionBoxTest : public CanUtilityTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionBoxTest, BoxOnlyWhenBothNumbersDifferAndStartUpGoesOn) {
    g_reportedMajor = GetParam().major;
    g_reportedMinor = GetParam().minor;
    StartProgram();

    const auto boxes = h.MessageBoxes();
    if (GetParam().box) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Version of TQR7300_CAN.dll must be 1.7!!!");
        EXPECT_EQ(boxes[0].caption, "TQR7300_CAN_Utility");
        EXPECT_EQ(boxes[0].style, MB_OK);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "DLL ver " + std::to_string(GetParam().major) + "." + std::to_string(GetParam().minor));
    // The version never stops the program.
    EXPECT_EQ(Status(), "Connect to CAN BUS device success.");
    for (int id : kCommandButtons) {
        EXPECT_TRUE(Main().IsEnabled(id)) << "button " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionBoxTest,
                         ::testing::Values(VersionCase{1, 8, false}, VersionCase{1, 0, false}, VersionCase{2, 7, false},
                                           VersionCase{1, 7, false}, VersionCase{2, 8, true}, VersionCase{2, 0, true}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             return "v" + std::to_string(info.param.major) + "_" + std::to_string(info.param.minor);
                         });

}  // namespace
}  // namespace can_utility_test
