// Start-up of the main window: library version, connection, pages, and the
// Config 1 refresh cycle.
#include "device_test_fixture.h"

namespace device_test {
namespace {

TEST_F(DeviceUtilityTest, StatusBoxShowsTheLibraryVersionAfterStart)
{
    Force("Get_DLL_Version", 1, {3, 14});
    StartApp();
    EXPECT_EQ(StatusText(), "DLL ver : 3.14");
    EXPECT_TRUE(h.MessageBoxes().empty());
}

}  // namespace
}  // namespace device_test
