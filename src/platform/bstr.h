// BSTR: UTF-16 text with a 4-byte byte-length prefix, NUL-terminated, allocated with malloc and freed
// with free at the prefix, so either side of the boundary may free what the other made.
#pragma once

#include "platform/com.h"

#include <string>
#include <string_view>

namespace com {

BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
BSTR SysAllocString(const char16_t* text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text); // characters; 0 for null

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

BSTR BStrFromUtf8(std::string_view text);
std::string BStrToUtf8(BSTR text); // null gives ""

// Owns one BSTR.
class BStr {
public:
    BStr() = default;
    explicit BStr(std::string_view utf8) : value_(BStrFromUtf8(utf8)) {}
    ~BStr() { SysFreeString(value_); }
    BStr(const BStr&) = delete;
    BStr& operator=(const BStr&) = delete;
    BStr(BStr&& other) noexcept : value_(other.release()) {}
    BStr& operator=(BStr&& other) noexcept;

    BSTR get() const { return value_; }
    BSTR* out(); // frees the current value; for out arguments
    BSTR release();
    std::string utf8() const { return BStrToUtf8(value_); }

private:
    BSTR value_ = nullptr;
};

} // namespace com
