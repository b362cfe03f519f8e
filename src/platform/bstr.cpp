/*
 * Implements BSTR strings on malloc: a 32-bit byte count, then UTF-16 characters and a terminating
 * zero, with the BSTR pointing at the first character. The UTF-8 and UTF-16 converters put U+FFFD
 * in place of malformed input, and BStrFromUtf8 and BStrToUtf8 join them to the allocation
 * functions. The BStr wrapper frees the string it holds before it takes another.
 */
#include "platform/bstr.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace com {

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
    // One block holds the length prefix, the characters and the terminator; e.g. length 3 needs 4
    // + 4 * 2 = 12 bytes.
    auto* block =
        static_cast<uint8_t*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(char16_t)));
    if (!block) throw std::bad_alloc();
    // The prefix counts bytes without the terminator, and SysStringLen divides it by two.
    const uint32_t bytes = length * sizeof(char16_t);
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    // With no source text the characters are zeroed; the terminator is set in every case.
    if (text && length)
        std::memcpy(chars, text, bytes);
    else if (length)
        std::memset(chars, 0, bytes);
    chars[length] = u'\0';
    return chars;
}

BSTR SysAllocString(const char16_t* text) {
    if (!text) return nullptr;
    uint32_t n = 0;
    while (text[n])
        ++n;
    return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
    // The block starts four bytes before the pointer that was handed out.
    if (text) std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
}

uint32_t SysStringLen(BSTR text) {
    if (!text) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(char16_t);
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t extra;
        // The lead byte gives the count of continuation bytes and its own payload bits; a byte
        // fitting no pattern becomes U+FFFD alone.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (i + extra >= s.size()) { // truncated sequence: the bytes after it still count
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        // A byte that is not a continuation stops the sequence: only the lead byte becomes U+FFFD
        // and decoding resumes at the next byte, so "\xC3A" gives U+FFFD then "A".
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD; // no such character
        // Characters above U+FFFF become a surrogate pair; e.g. U+1F600 gives 0xD83D 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        // A high surrogate followed by a low one joins into one code point; any unpaired surrogate
        // becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        // The code point then goes out as one to four bytes, chosen by its range.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

BSTR BStrFromUtf8(std::string_view text) {
    // Most texts crossing the boundary are plain ASCII (names, numbers, keys): widened in place.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Each byte becomes one UTF-16 unit, so the length equals the byte count.
        BSTR out = SysAllocStringLen(nullptr, static_cast<uint32_t>(text.size()));
        std::copy(text.begin(), text.end(), out);
        return out;
    }
    const std::u16string wide = Utf8ToUtf16(text);
    return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

std::string BStrToUtf8(BSTR text) {
    if (!text) return {};
    // The length comes from the prefix, so embedded zero characters are kept.
    return Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

BStr& BStr::operator=(BStr&& other) noexcept {
    // Self-assignment is skipped, because freeing first would lose the value.
    if (this != &other) {
        SysFreeString(value_);
        value_ = other.release();
    }
    return *this;
}

BSTR* BStr::out() {
    // Any held string is freed first, so the slot handed to a filling call starts empty.
    SysFreeString(value_);
    value_ = nullptr;
    return &value_;
}

// Ownership passes to the caller; the wrapper no longer frees this string.
BSTR BStr::release() {
    BSTR v = value_;
    value_ = nullptr;
    return v;
}

} // namespace com
