/*
 * Holds the texts of the register list and the register combo, and turns a position in either into
 * an address or its text. The two tables are offset by one, because the list has a row for the
 * reserved range and the combo does not: combo position 1 and list row 2 are both address 29. A
 * change to either table must keep its order in step with the arithmetic below.
 */
#include "gsensor_registers.h"

// From row 2 on, a row's address is its index + 27, so the last row, 30, is address 57. Texts must
// fit their arrays with the terminating zero; the longest description has 57 characters of the 59
// possible.
const GsensorRegisterRow kGsensorRegisterRows[kGsensorRegisterRowCount] = {
    {"DEVID", "R", "Device ID"},
    {"Reserved", "", "Reserved; do not access"},
    {"THRESH_TAP", "R/W", "Tap threshold"},
    {"OFSX", "R/W", "X-axis offset"},
    {"OFSY", "R/W", "Y-axis offset"},
    {"OFSZ", "R/W", "Z-axis offset"},
    {"DUR", "R/W", "Tap duration"},
    {"Latent", "R/W", "Tap latency"},
    {"Window", "R/W", "Tap window"},
    {"THRESH_ACT", "R/W", "Activity threshold"},
    {"THRESH_INACT", "R/W", "Inactivity threshold"},
    {"TIME_INACT", "R/W", "Inactivity time"},
    {"ACT_INACT_CTL", "R/W", "Axis enable control for activity and inactivity detection"},
    {"THRESH_FF", "R/W", "Free-fall threshold"},
    {"TIME_FF", "R/W", "Free-fall time"},
    {"TAP_AXES", "R/W", "Axis control for single tap/double tap"},
    {"ACT_TAP_STATUS", "R", "Source of single tap/double tap"},
    {"BW_RATE", "R/W", "Data rate and power mode control"},
    {"POWER_CTL", "R/W", "Power-saving features control"},
    {"INT_ENABLE", "R/W", "Interrupt enable control"},
    {"INT_MAP", "R/W", "Interrupt mapping control"},
    {"INT_SOURCE", "R", "Source of interrupts"},
    {"DATA_FORMAT", "R/W", "Data format control"},
    {"DATAX0", "R", "X-Axis Data 0"},
    {"DATAX1", "R", "X-Axis Data 1"},
    {"DATAY0", "R", "Y-Axis Data 0"},
    {"DATAY1", "R", "Y-Axis Data 1"},
    {"DATAZ0", "R", "Z-Axis Data 0"},
    {"DATAZ1", "R", "Z-Axis Data 1"},
    {"FIFO_CTL", "R/W", "FIFO control"},
    {"FIFO_STATUS", "R", "FIFO status"},
};

// The leading decimal numbers are display text only. The address is computed from the position, so
// the two must agree.
const char* const kGsensorComboItems[kGsensorComboItemCount] = {
    "00 : DEVID",      "29 : THRESH_TAP",   "30 : OFSX",       "31 : OFSY",
    "32 : OFSZ",       "33 : DUR",          "34 : Latent",     "35 : Window",
    "36 : THRESH_ACT", "37 : THRESH_INACT", "38 : TIME_INACT", "39 : ACT_INACT_CTL",
    "40 : THRESH_FF",  "41 : TIME_FF",      "42 : TAP_AXES",   "43 : ACT_TAP_STATUS",
    "44 : BW_RATE",    "45 : POWER_CTL",    "46 : INT_ENABLE", "47 : INT_MAP",
    "48 : INT_SOURCE", "49 : DATA_FORMAT",  "50 : DATA_X0",    "51 : DATA_X1",
    "52 : DATA_Y0",    "53 : DATA_Y1",      "54 : DATA_Z0",    "55 : DATA_Z1",
    "56 : FIFO_CTL",   "57 : FIFO_STATUS",
};

int GsensorAddressOfComboPosition(int position) {
    if (position < 0 || position >= kGsensorComboItemCount) {
        return -1;
    }
    if (position == 0) {
        return 0;
    }
    // Position 1 gives 29 and position 29 gives 57.
    return (position + kGsensorFirstMappedAddress - 1) & 0xFF;
}

CString GsensorRowNumberText(int row) {
    if (row == 0) {
        return "0";
    }
    if (row == 1) {
        return "1~28";
    }
    CString text;
    // Row 2 gives "29" and row 30 gives "57".
    text.Format("%d", row + kGsensorFirstMappedAddress - 2);
    return text;
}
