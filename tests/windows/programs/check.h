// A minimal check harness for the Windows test programs (no GoogleTest in the
// MinGW build). Each failed check prints its place; the program ends with the
// line "N passed, M failed" and exits non-zero when anything failed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace wincheck {

inline int& Passed() {
    static int n = 0;
    return n;
}
inline int& Failed() {
    static int n = 0;
    return n;
}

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
        std::printf("FAILED %s:%d: %s: got %lld, expected %lld\n", file, line, what, static_cast<long long>(actual),
                    static_cast<long long>(expected));
        std::fflush(stdout);
        ++Failed();
    } else {
        ++Passed();
    }
    return ok;
}

// A list as one line, "[a | b | c]", so two lists compare and print as texts.
inline std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " | ") + item;
    return "[" + text + "]";
}

inline bool RecordText(const std::string& actual, const std::string& expected, const char* what, const char* file,
                       int line) {
    if (actual == expected) {
        ++Passed();
        return true;
    }
    ++Failed();
    std::printf("FAILED %s:%d: %s: got \"%s\", expected \"%s\"\n", file, line, what, actual.c_str(), expected.c_str());
    std::fflush(stdout);
    return false;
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
#define CHECK_TEXT(actual, expected) ::wincheck::RecordText((actual), (expected), #actual, __FILE__, __LINE__)
#define CHECK_LIST(actual, ...) \
    ::wincheck::RecordText(::wincheck::Joined(actual), ::wincheck::Joined({__VA_ARGS__}), #actual, __FILE__, __LINE__)
