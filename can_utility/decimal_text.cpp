/*
 * Converts in one pass: skip blanks, read a sign, gather digits in 64 bits, then clamp and apply
 * the sign.
 */
#include "decimal_text.h"

#include <climits>

int DecimalTextToInt(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    long long magnitude = 0;
    // The negative limit is 2147483648, one more than INT_MAX, so it is negated in 64 bits; an int
    // could not hold it.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Later digits are read but not added: "99999999999" stops growing at 9999999999 and is
        // then cut to 2147483647.
        if (magnitude < limit) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    if (magnitude > limit) {
        magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
