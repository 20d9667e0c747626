// What a screen reader calls each control of the main window, as the layout
// description says (every backend names its controls from it).
#include "dialog_kit/accessible_names.h"

#include "accessible_names_by_id.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using tqr_test::NamesById;

// Compares the complete map of control ids to spoken names that NamesById returns for a dialog
// with a literal map written out here. The main window repeats some captions, so the expected
// names carry their group where a bare one would be ambiguous: "Set" beside "Filter: Set", and
// "Filter: ID" beside "Message: ID". The About box goes through the same comparison with its
// single button.
TEST(CanUtilityAccessibleNames, EveryControlOfTheMainWindowHasItsOwnName) {
    const std::map<int, std::string> expected = {
        {IDC_COMBO_CAN_SPEED, "CAN Speed"},
        {IDC_BUTTON_SET_SPEED, "Set"},
        {IDC_BUTTON_STOP_TRANSMIT, "Stop Transmit"},
        {IDC_BUTTON_CLEAR_FIFO, "Clear receive FIFO"},
        {IDC_BUTTON_GET_ERROR_CODE, "Get CAN error code"},
        {IDC_COMBO_FILTER_NUMBER, "Number"},
        {IDC_EDIT_FILTER_ID, "Filter: ID"},
        {IDC_EDIT_FILTER_MASK_ID, "Mask ID"},
        {IDC_COMBO_FILTER_MODE, "Mode"},
        {IDC_COMBO_FILTER_SCALE, "Scale"},
        {IDC_COMBO_FILTER_ACTIVATION, "Activation"},
        {IDC_BUTTON_SET_FILTER, "Filter: Set"},
        {IDC_EDIT_MESSAGE_ID, "Message: ID"},
        {IDC_COMBO_MESSAGE_IDE, "IDE"},
        {IDC_COMBO_MESSAGE_RTR, "RTR"},
        {IDC_COMBO_MESSAGE_DLC, "DLC"},
        {IDC_EDIT_DATA0, "Data byte 0"},
        {IDC_EDIT_DATA1, "Data byte 1"},
        {IDC_EDIT_DATA2, "Data byte 2"},
        {IDC_EDIT_DATA3, "Data byte 3"},
        {IDC_EDIT_DATA4, "Data byte 4"},
        {IDC_EDIT_DATA5, "Data byte 5"},
        {IDC_EDIT_DATA6, "Data byte 6"},
        {IDC_EDIT_DATA7, "Data byte 7"},
        {IDC_BUTTON_SEND, "Send"},
        {IDC_EDIT_SEND_PERIOD, "Send period in ms"},
        {IDC_BUTTON_AUTO_SEND, "Start Send"},
        {IDC_LIST_RECEIVE_LOG, "Received messages"},
        {IDC_EDIT_STATUS, "Status"},
        {IDC_BUTTON_CLEAR, "Clear"},
    };
    // Map equality covers ids as well as texts, so an id that NamesById returns without a row
    // above fails just as a changed name does.
    EXPECT_EQ(NamesById(IDD_TQR7300_CAN_UTILITY_DIALOG), expected);
}

TEST(CanUtilityAccessibleNames, AboutBoxButtonIsNamedByItsCaption) {
    // The id 1 is the standard Windows IDOK.
    EXPECT_EQ(NamesById(IDD_ABOUTBOX), (std::map<int, std::string>{{1, "OK"}}));
}

}  // namespace
