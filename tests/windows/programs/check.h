// A minimal check harness for the Windows test programs (no GoogleTest in the
// MinGW build). Each failed check prints its place; the program ends with the
// line "N passed, M failed" and exits non-zero when anything failed.
#pragma once

#include <cstdio>

namespace wincheck {

inline int& Passed() { static int n = 0; return n; }
inline int& Failed() { static int n = 0; return n; }

inline bool Record(bool ok, const char* what, const char* file, int line) {
    if (ok) {
        ++Passed();
    } else {
        ++Failed();
        std::printf("FAILED %s:%d: %s\n", file, line, what);
        std::fflush(stdout);
    }
    return ok;
}

template <typename A, typename B>
bool RecordEqual(const A& actual, const B& expected, const char* what, const char* file, int line) {
    const bool ok = actual == expected;
    if (!ok) {
        std::printf("FAILED %s:%d: %s: got %lld, expected %lld\n", file, line, what,
                    static_cast<long long>(actual), static_cast<long long>(expected));
        std::fflush(stdout);
        ++Failed();
    } else {
        ++Passed();
    }
    return ok;
}

inline int Finish() {
    std::printf("%d passed, %d failed\n", Passed(), Failed());
    std::fflush(stdout);
    return Failed() == 0 && Passed() > 0 ? 0 : 1;
}

}  // namespace wincheck

#define CHECK(cond) ::wincheck::Record((cond), #cond, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected) \
    ::wincheck::RecordEqual((actual), (expected), #actual " == " #expected, __FILE__, __LINE__)
