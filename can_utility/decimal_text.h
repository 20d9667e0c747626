// Decimal text as the auto-send period edit is read.
#ifndef TQR7300_CAN_UTILITY_DECIMAL_TEXT_H
#define TQR7300_CAN_UTILITY_DECIMAL_TEXT_H

// Leading blanks and one sign are allowed; the number ends at the first
// character that is no digit ("250ms" gives 250); no digits give 0. A value
// beyond the 32-bit range stops at its largest or smallest value.
int DecimalTextToInt(const char* text);

#endif
