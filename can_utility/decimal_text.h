// Decimal text as the auto-send period edit is read.
#pragma once

// Leading blanks and one sign are allowed; the number ends at the first
// character that is no digit ("250ms" gives 250); no digits give 0. A value
// beyond the 32-bit range stops at its largest or smallest value.
int DecimalTextToInt(const char* text);
