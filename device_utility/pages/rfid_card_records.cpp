/*
 * Cuts one card number out of fixed-size records that may lack a terminating zero.
 */
#include "rfid_card_records.h"

CString RfidCardNumberOfRecord(const char* records, int index) {
    // `index` must be 0 to 9; record 2, for example, starts at byte 26.
    const char* record = records + index * kRfidRecordSize;
    int length = 0;
    while (length < kRfidRecordSize && record[length] != '\0') {
        ++length;
    }
    return CString(record, length);
}
