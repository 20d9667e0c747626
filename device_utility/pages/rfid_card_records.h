// The card numbers of the "RFID" page as they cross the library boundary:
// a number to store goes out in a zero-filled 16-byte buffer, at most 10
// characters; the table comes back as 10 records of 13 bytes, each a text
// that ends at its first zero or at the record's end, whichever comes first.
#pragma once

#include "dialog_kit/dialog_kit.h"

constexpr int kRfidCardCount = 10;
constexpr int kRfidRecordSize = 13;
constexpr int kRfidCardNumberMaxLength = 10;
constexpr int kRfidCardNumberBufferSize = 16;

// The text of record `index` of a table of kRfidCardCount records; never
// reads beyond that record.
CString RfidCardNumberOfRecord(const char* records, int index);
