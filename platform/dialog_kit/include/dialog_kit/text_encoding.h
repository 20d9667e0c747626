// Text encodings of the dialog kit. Every 8-bit text that passes through the
// kit (window texts, captions, list items, CString) is UTF-8; plain ASCII is
// unchanged. UTF-16 texts, such as those a device hands over, are converted
// with these helpers before they are shown.
//
// This header is safe to include next to <windows.h>.
#pragma once

#include <cstddef>
#include <string>

namespace dlgkit {

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD. Stops at the first
// zero unit when given a zero-terminated pointer.
std::string Utf16ToUtf8(const char16_t* text);
std::string Utf16ToUtf8(const char16_t* text, std::size_t units);
std::string Utf16ToUtf8(const std::u16string& text);

// UTF-8 to UTF-16. Bytes that do not form valid UTF-8 become U+FFFD each.
std::u16string Utf8ToUtf16(const std::string& text);

// wchar_t is UTF-16 on Windows and UTF-32 elsewhere; these follow the platform.
std::string WideToUtf8(const wchar_t* text);
std::wstring Utf8ToWide(const std::string& text);

// The text with every byte that is not part of valid UTF-8 replaced by
// U+FFFD: what every backend shows for such a text.
std::string SanitizeUtf8(const std::string& text);

// Latin-1 (ISO 8859-1) bytes to UTF-8, for 8-bit texts known to be in a
// single-byte code page.
std::string Latin1ToUtf8(const std::string& bytes);

}  // namespace dlgkit
