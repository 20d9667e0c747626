// The G-sensor's register map as the "G-Sensor" page shows it: the combo
// box's 30 register entries and the list's 31 rows (row 1 stands for the
// reserved addresses 0x01 .. 0x1C, which the page never accesses).
#pragma once

#include "dialog_kit/dialog_kit.h"

// One list row: fixed-width, zero-terminated texts.
struct GsensorRegisterRow {
    char name[20];
    char type[5];
    char description[60];
};

constexpr int kGsensorRegisterRowCount = 31;
constexpr int kGsensorComboItemCount = 30;

// The first register after the reserved range, and how many registers from
// there on the list reads in one call (0x1D .. 0x39).
constexpr int kGsensorFirstMappedAddress = 29;
constexpr int kGsensorMappedRegisterCount = 29;

// List rows, indexed by list row number.
extern const GsensorRegisterRow kGsensorRegisterRows[kGsensorRegisterRowCount];

// Combo box items, indexed by combo position.
extern const char* const kGsensorComboItems[kGsensorComboItemCount];

// The register address of a combo position: 0 for position 0, position + 28
// for 1 .. 29. -1 when no register is selected (a typed text), so that no
// reserved address is ever reached.
int GsensorAddressOfComboPosition(int position);

// The "Num" column of a list row: "0", "1~28", or the row's address.
CString GsensorRowNumberText(int row);
