/*
 * Tests for the integer and UTF-8 conversions that carry values across the dispatch boundary.
 * VariantToInt32 accepts every numeric type, bool and text, and it rejects values it can't convert
 * by throwing a VariantTypeError that carries the status. It follows a by-reference value one
 * level deep. The BSTR helpers move UTF-8 to length-prefixed UTF-16 and back, keep embedded zero
 * bytes, and replace malformed input without losing the text after it.
 */
#include "platform/bstr.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <vector>

using namespace com;

namespace {

// Sets the type tag and fills the whole payload, so the member named by the tag reads from those
// bits. For example, Raw(VT_I1, uint8_t(-7)) holds 0xF9, which reads back as -7.
Variant Raw(VARTYPE vt, uint64_t bits) {
    Variant v;
    v.vt = vt;
    v.ullVal = bits;
    return v;
}

TEST(Variant, IntegerFromSixtyFourBitKeepsLowBits) {
    // The high 32 bits are dropped and no overflow is reported: 0x1'0000'0005 gives 5.
    EXPECT_EQ(VariantToInt32(Variant::Int64(0x1'0000'0005LL)), 5);
}

TEST(Variant, IntegerArrivesFromEveryNumericType) {
    Variant r4;
    r4.vt = VT_R4;
    r4.fltVal = 7.0f;
    Variant cy;
    cy.vt = VT_CY;
    cy.cyVal = 70000; // 7.0000
    struct Case {
        Variant v;
        int32_t expected;
    };
    // Doubles are rounded, so 6.6 gives 7. Currency is scaled by 10000, so 70000 gives 7. A true
    // bool gives -1. Text is trimmed and read as hexadecimal when it has the 0x prefix, so " 0x10
    // " gives 16. An empty variant gives 0.
    const std::vector<Case> cases = {
        {Raw(VT_I1, uint8_t(-7)), -7},
        {Raw(VT_UI1, 250), 250},
        {Variant::Int16(-7), -7},
        {Raw(VT_UI2, 65000), 65000},
        {Variant::Int32(-7), -7},
        {Raw(VT_INT, uint32_t(-7)), -7},
        {Variant::UInt32(0xFFFFFFFFu), -1}, // read bit for bit
        {Raw(VT_UINT, 7), 7},
        {Variant::Int64(-7), -7},
        {Raw(VT_UI8, 0x1'0000'0007ULL), 7},
        {r4, 7},
        {Variant::Double(6.6), 7},
        {cy, 7},
        {Variant::Bool(true), -1},
        {Variant::Text(" 0x10 "), 16},
        {Variant(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariantToInt32(c.v), c.expected) << c.v.describe();
}

TEST(Variant, UnconvertibleValuesAreRefusedWithTheirStatus) {
    struct Case {
        Variant v;
        HRESULT status;
    };
    const std::vector<Case> cases = {
        {Variant::Text("seven"), DISP_E_TYPEMISMATCH},
        {Variant::Text(""), DISP_E_TYPEMISMATCH},
        {Variant::Double(1e300), DISP_E_OVERFLOW},
        {Variant::Double(5e9), DISP_E_OVERFLOW}, // beyond 32 bits, and not a 64-bit source
        {Raw(VT_ERROR + 100, 0), DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        try {
            VariantToInt32(c.v);
            ADD_FAILURE() << c.v.describe() << " was converted";
        } catch (const VariantTypeError& e) {
            EXPECT_EQ(e.status(), c.status) << c.v.describe();
        }
    }
}

TEST(Variant, ByReferenceValuesAreFollowedButNotChainsOfVariants) {
    int32_t value = 42;
    VARIANT direct;
    direct.vt = VT_BYREF | VT_I4;
    direct.plVal = &value;
    EXPECT_EQ(VariantToInt32(direct), 42);

    VARIANT holder = Variant::Int32(43);
    VARIANT viaVariant;
    viaVariant.vt = VT_BYREF | VT_VARIANT;
    viaVariant.pvarVal = &holder;
    EXPECT_EQ(VariantToInt32(viaVariant), 43);

    // This holds because the variant that is pointed at holds a plain by-reference integer and not
    // a further variant.
    VARIANT toByRef; // a variant that points at a by-reference value
    toByRef.vt = VT_BYREF | VT_VARIANT;
    toByRef.pvarVal = &direct;
    EXPECT_EQ(VariantToInt32(toByRef), 42);

    VARIANT chain;
    chain.vt = VT_BYREF | VT_VARIANT;
    chain.pvarVal = &viaVariant;
    // Two variants in a row are refused. The same rule stops the variant that points at itself
    // without looping.
    EXPECT_THROW(VariantToInt32(chain), VariantTypeError);
    VARIANT itself;
    itself.vt = VT_BYREF | VT_VARIANT;
    itself.pvarVal = &itself;
    EXPECT_THROW(VariantToInt32(itself), VariantTypeError);
    EXPECT_THROW(VariantToUtf8(itself), VariantTypeError);

    VARIANT null;
    null.vt = VT_BYREF | VT_I4;
    null.plVal = nullptr;
    // A by-reference integer with a null pointer is refused rather than read.
    EXPECT_THROW(VariantToInt32(null), VariantTypeError);
}

TEST(Bstr, TextCrossesAsUtf16WithItsLengthPrefix) {
    const std::string text = "Ärger \xE2\x82\xAC \xF0\x9F\x94\x8C";
    BSTR b = BStrFromUtf8(text);
    // The five letters and two blanks count 7, the three-byte sequence adds 1 and the four-byte
    // one adds 2, for 10 in all.
    EXPECT_EQ(SysStringLen(b), 10u); // the plug is one character in two UTF-16 units
    EXPECT_EQ(BStrToUtf8(b), text);
    SysFreeString(b);
}

TEST(Bstr, PlainAsciiKeepsItsLengthAndEveryByte) {
    for (const std::string& text :
         {std::string(), std::string("EP2AGX45CU17C4"), std::string("a\0b", 3), std::string(300, '~')}) {
        BSTR b = BStrFromUtf8(text);
        EXPECT_EQ(SysStringLen(b), text.size());
        // The BSTR ends with a zero after its stated length, even when the text already holds an
        // embedded zero byte.
        EXPECT_EQ(b[text.size()], u'\0');
        EXPECT_EQ(BStrToUtf8(b), text);
        SysFreeString(b);
    }
}

TEST(Bstr, MalformedUtf8BecomesReplacementCharactersWithoutLosingWhatFollows) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    // A sequence cut off at the end gives one replacement per byte, so "a\xE2\x82" gives two. An
    // encoded surrogate gives one replacement for all three of its bytes. The ASCII or punctuation
    // byte that follows is kept in each case.
    const std::vector<Case> cases = {
        {"a\xE2\x82", u"a\uFFFD\uFFFD"}, // cut off at the end
        {"\xE2"
         "A",
         u"\uFFFDA"},                      // cut off before an ASCII letter
        {"\x80z", u"\uFFFDz"},             // a lone continuation byte
        {"\xED\xA0\x80!", u"\uFFFD!"},     // an encoded surrogate
        {"\xF7\xBF\xBF\xBF.", u"\uFFFD."}, // beyond U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
}

} // namespace
