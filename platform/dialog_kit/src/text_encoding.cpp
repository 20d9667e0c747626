/*
 * Converts text between UTF-8, UTF-16, wchar_t strings and Latin-1. UTF-8 input is read one code
 * point at a time by DecodeUtf8, and UTF-8 output is written by AppendUtf8. Malformed input does
 * not stop a conversion: the bad byte or unit becomes U+FFFD and reading goes on after it. No
 * state is kept between calls.
 */
#include "dialog_kit/text_encoding.h"

namespace dlgkit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes 1 to 4 bytes by the size of cp: 0x20AC takes the three-byte branch and gives E2 82 AC.
// Callers must pass a value up to 0x10FFFF outside the surrogate range, as nothing here checks it.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at text[i]; advances i. Invalid bytes give U+FFFD
// and advance by one byte.
char32_t DecodeUtf8(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    // Smallest value that needs this length, used to reject overlong forms: C0 AF decodes to 0x2F,
    // below 0x80, so it yields two U+FFFD, one for each byte.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2
        // 41 42 gives U+FFFD, then A and B.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* text, std::size_t units) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = text[i];
        // A high surrogate followed by a low one: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The extra ++i then steps over the low unit.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* text) {
    if (text == nullptr) {
        return std::string();
    }
    std::size_t units = 0;
    while (text[units] != 0) {
        ++units;
    }
    return Utf16ToUtf8(text, units);
}

std::string Utf16ToUtf8(const std::u16string& text) {
    return Utf16ToUtf8(text.data(), text.size());
}

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D
            // and whose lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string WideToUtf8(const wchar_t* text) {
    if (text == nullptr) {
        return std::string();
    }
    // A two-byte wchar_t, as on Windows, holds UTF-16 units and may need surrogate pairs; a wider
    // one is taken to hold whole code points.
    if constexpr (sizeof(wchar_t) == 2) {
        std::u16string units;
        for (const wchar_t* p = text; *p != 0; ++p) {
            units += static_cast<char16_t>(*p);
        }
        return Utf16ToUtf8(units);
    } else {
        std::string out;
        for (const wchar_t* p = text; *p != 0; ++p) {
            const auto cp = static_cast<char32_t>(*p);
            AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp);
        }
        return out;
    }
}

std::wstring Utf8ToWide(const std::string& text) {
    std::wstring out;
    if constexpr (sizeof(wchar_t) == 2) {
        for (char16_t u : Utf8ToUtf16(text)) {
            out += static_cast<wchar_t>(u);
        }
    } else {
        for (std::size_t i = 0; i < text.size();) {
            out += static_cast<wchar_t>(DecodeUtf8(text, i));
        }
    }
    return out;
}

std::string SanitizeUtf8(const std::string& text) {
    std::string out;
    // A starting size only, since a single bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        AppendUtf8(out, DecodeUtf8(text, i));
    }
    return out;
}

std::string Latin1ToUtf8(const std::string& bytes) {
    std::string out;
    // Latin-1 values equal their code points, so E9 becomes C3 A9. The unsigned loop variable
    // keeps bytes from 0x80 up from turning negative.
    for (unsigned char b : bytes) {
        AppendUtf8(out, b);
    }
    return out;
}

}  // namespace dlgkit
