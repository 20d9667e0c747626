/*
 * Implements a byte string with int lengths and positions on top of std::string. Out-of-range
 * positions are clamped or answered with a fallback value, and the methods here that take a text
 * pointer accept null. Formatting goes through FormatV, which measures before it writes. GetBuffer
 * and ReleaseBuffer form a pair: the first opens the storage for direct writing and the second
 * sets the length again.
 */
#include "dialog_kit/cstring.h"

#include "dialog_kit/dialog_template.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

CString::CString(const char* text, int length) {
    // A null text or a length of 0 or less leaves the string empty. Otherwise exactly length bytes
    // are taken, embedded zeros included.
    if (text != nullptr && length > 0) {
        text_.assign(text, static_cast<std::size_t>(length));
    }
}

char CString::GetAt(int index) const {
    return (index >= 0 && index < GetLength()) ? text_[static_cast<std::size_t>(index)] : '\0';
}

void CString::FormatV(const char* format, va_list args) {
    if (format == nullptr) {
        text_.clear();
        return;
    }
    va_list copy;
    // vsnprintf uses up the list it is given, so measuring works on a copy and leaves args for the
    // real pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result is a formatting error and 0 an empty result; both leave the string empty.
    if (needed <= 0) {
        text_.clear();
        return;
    }
    // The text is built apart from text_, so an argument may point into this very string: it is
    // read before text_ changes.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text_.assign(buffer.data(), static_cast<std::size_t>(needed));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    text_ += tail.text_;
}

BOOL CString::LoadString(UINT id) {
    std::string text;
    if (!dlgkit::FindStringResource(id, &text)) {
        text_.clear();
        return FALSE;
    }
    text_ = text;
    return TRUE;
}

CString& CString::operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(text_.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(text_.substr(text_.size() - static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // Uses the clamped first, so the upper bound cannot be negative. With 5 characters, Mid(3, 10)
    // gives first 3 and count 2.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

int CString::Find(char c, int start) const {
    // A start equal to the length is allowed and searches the empty rest.
    if (start < 0 || start > GetLength()) {
        return -1;
    }
    const auto at = text_.find(c, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
    if (sub == nullptr || start < 0 || start > GetLength()) {
        return -1;
    }
    const auto at = text_.find(sub, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at every position and the loop would not end.
    if (oldText == nullptr || *oldText == '\0') {
        return 0;
    }
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    int count = 0;
    std::size_t at = 0;
    while ((at = text_.find(from, at)) != std::string::npos) {
        text_.replace(at, from.size(), to);
        // Steps over the inserted text so that it is not searched again: replacing "a" with "aa"
        // turns "aba" into "aabaa" and returns 2.
        at += to.size();
        ++count;
    }
    return count;
}

CString& CString::MakeLower() {
    for (char& c : text_) {
        // tolower is defined for unsigned char values and EOF, so a negative char must be
        // converted first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return *this;
}

CString& CString::TrimLeft() {
    std::size_t first = 0;
    while (first < text_.size() && std::isspace(static_cast<unsigned char>(text_[first]))) {
        ++first;
    }
    text_.erase(0, first);
    return *this;
}

CString& CString::TrimRight() {
    while (!text_.empty() && std::isspace(static_cast<unsigned char>(text_.back()))) {
        text_.pop_back();
    }
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

int CString::CompareNoCase(const char* other) const {
    const char* a = text_.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // Stops at the first difference or at a common end. A string that ends early supplies 0
        // there, so "ab" sorts before "ABC".
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

char* CString::GetBuffer(int minLength) {
    const std::size_t length = static_cast<std::size_t>(std::max(minLength, GetLength()));
    // The length really grows to minLength, filled with zero bytes, until ReleaseBuffer cuts it.
    // The pointer holds only while the string is not changed otherwise.
    text_.resize(length);
    return &text_[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // A negative length means up to the first zero byte. c_str ends in one even when the
        // caller has filled the whole buffer.
        text_.resize(std::strlen(text_.c_str()));
    } else {
        // Can shorten the string but not extend it.
        text_.resize(std::min(static_cast<std::size_t>(newLength), text_.size()));
    }
}
