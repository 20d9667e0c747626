// CString: the kit's text type, a UTF-8 std::string with the MFC CString
// operations program code uses. It converts to const char* implicitly, as an
// MFC CString converts to LPCTSTR.
#pragma once

#include "dialog_kit/text_encoding.h"
#include "dialog_kit/types.h"

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : text_(text ? text : "") {}
    CString(const char* text, int length);
    CString(const std::string& text) : text_(text) {}
    CString(std::string&& text) : text_(std::move(text)) {}
    CString(char c, int repeat = 1) : text_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0u, c) {}

    // UTF-16 and wide texts, converted to UTF-8.
    static CString FromUtf16(const char16_t* text) { return CString(dlgkit::Utf16ToUtf8(text)); }
    static CString FromUtf16(const std::u16string& text) { return CString(dlgkit::Utf16ToUtf8(text)); }
    std::u16string ToUtf16() const { return dlgkit::Utf8ToUtf16(text_); }

    operator const char*() const { return text_.c_str(); }
    const char* GetString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    char GetAt(int index) const;

    // printf-style formatting; returns nothing, as MFC's does.
    void Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void AppendFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(const char* format, va_list args);

    // Loads string resource `id` (dlgkit::StringResource); false, leaving the
    // text empty, when there is none.
    BOOL LoadString(UINT id);

    CString& operator=(const char* text);
    CString& operator+=(const CString& text) {
        text_ += text.text_;
        return *this;
    }
    CString& operator+=(const char* text) {
        if (text) text_ += text;
        return *this;
    }
    CString& operator+=(char c) {
        text_ += c;
        return *this;
    }
    void Append(const char* text) {
        *this += text;
    }
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int Replace(const char* oldText, const char* newText);
    CString& MakeLower();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    int CompareNoCase(const char* other) const;

    // Direct buffer access, as MFC: GetBuffer(n) gives room for n characters
    // and a terminator; ReleaseBuffer(-1) takes the length up to the first zero.
    char* GetBuffer(int minLength);
    char* GetBuffer() {
        return GetBuffer(GetLength());
    }
    void ReleaseBuffer(int newLength = -1);

    friend bool operator==(const CString& a, const CString& b) {
        return a.text_ == b.text_;
    }
    friend bool operator==(const CString& a, const char* b) {
        return a.text_ == (b ? b : "");
    }
    friend bool operator==(const char* a, const CString& b) {
        return b == a;
    }
    friend bool operator!=(const CString& a, const CString& b) {
        return !(a == b);
    }
    friend bool operator!=(const CString& a, const char* b) {
        return !(a == b);
    }
    friend bool operator!=(const char* a, const CString& b) {
        return !(b == a);
    }
    friend bool operator<(const CString& a, const CString& b) {
        return a.text_ < b.text_;
    }
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.text_ + b.text_);
    }
    friend CString operator+(const CString& a, const char* b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, char b) {
        CString r(a);
        r += b;
        return r;
    }

private:
    std::string text_;
};
