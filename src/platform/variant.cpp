/*
 * Manages VARIANT ownership and converts between VARIANTs and C++ values for dispatch calls.
 * VariantClear sends the owning types to VariantClearOwned, and VariantCopy releases the
 * destination before it duplicates texts and adds object references. Every reader first passes its
 * argument through Deref, which turns one by-reference level into a borrowed plain variant. The
 * integer readers then funnel into ToInt64Wide, and Narrow range-checks that result for the
 * smaller widths. Writers either replace a variant's value outright or, through the Store
 * functions, write into the caller's storage behind VT_BYREF, and failed conversions throw
 * VariantTypeError.
 */
#include "platform/variant.h"

#include "platform/bstr.h"
#include "platform/guids.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace com {

// Only texts and objects need work here; every other type falls through to VariantInit, which
// zeroes the whole variant and leaves VT_EMPTY, so a cleared variant keeps no stale pointer.
HRESULT VariantClearOwned(VARIANT* v) {
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // A null object pointer is allowed and simply skipped.
        if (v->punkVal) v->punkVal->Release();
        break;
    default:
        break;
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dst, const VARIANT* src) {
    if (!dst || !src) return E_INVALIDARG;
    // The self-check must come before the clear: clearing a variant that is then copied onto
    // itself would free the text it is about to duplicate.
    if (dst == src) return S_OK;
    // Clearing first releases whatever dst owned; the bitwise copy below then fills every field,
    // and only texts and objects need more so that dst and src each own their value.
    VariantClear(dst);
    *dst = *src;
    switch (src->vt) {
    case VT_BSTR:
        // Copying by length keeps texts with embedded null characters whole; a null text stays
        // null.
        dst->bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // Objects are shared, not duplicated: the added reference is the one that dst's later
        // clear gives back.
        if (dst->punkVal) dst->punkVal->AddRef();
        break;
    // By-reference variants land here and are copied as the pointer, so both variants then point
    // at the same storage.
    default:
        break;
    }
    return S_OK;
}

namespace {

// Follows one level of VT_BYREF into a plain value variant (no ownership taken).
VARIANT Deref(const VARIANT& v) {
    // A plain variant comes back as a bit copy.
    if (!(v.vt & VT_BYREF)) return v;
    if (!v.byref) throw VariantTypeError("null by-reference variant");
    VARIANT r;
    VariantInit(&r);
    const VARTYPE base = v.vt & VT_TYPEMASK;
    if (base == VT_VARIANT) {
        // The variant pointed at may hold a value or point at one, but not at another variant: a chain
        // (or a variant that points at itself) is refused instead of followed.
        const VARIANT& inner = *v.pvarVal;
        if ((inner.vt & VT_BYREF) && (inner.vt & VT_TYPEMASK) == VT_VARIANT)
            throw VariantTypeError("by-reference variant points at another by-reference variant");
        // The inner variant is at most one more by-reference level to a value type, which this
        // call resolves.
        return Deref(inner);
    }
    // The result is plain but borrows: a text or object pointer read here still belongs to the
    // storage behind v, so r must not be cleared.
    r.vt = base;
    switch (base) {
    case VT_I1:
        r.cVal = *v.pcVal;
        break;
    case VT_UI1:
        r.bVal = *v.pbVal;
        break;
    case VT_I2:
        r.iVal = *v.piVal;
        break;
    case VT_UI2:
        r.uiVal = *v.puiVal;
        break;
    case VT_I4:
    case VT_INT:
    case VT_ERROR:
        r.lVal = *v.plVal;
        break;
    case VT_UI4:
    case VT_UINT:
        r.ulVal = *v.pulVal;
        break;
    case VT_I8:
    // Currency is read as its raw 64-bit count; the readers below scale it by 10000.
    case VT_CY:
        r.llVal = *v.pllVal;
        break;
    case VT_UI8:
        r.ullVal = *v.pullVal;
        break;
    case VT_R4:
        r.fltVal = *v.pfltVal;
        break;
    case VT_R8:
    case VT_DATE:
        r.dblVal = *v.pdblVal;
        break;
    case VT_BOOL:
        r.boolVal = *v.pboolVal;
        break;
    case VT_BSTR:
        r.bstrVal = *v.pbstrVal;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        r.punkVal = *v.ppunkVal;
        break;
    default:
        throw VariantTypeError(std::string("unsupported by-reference type ") + VarTypeName(v.vt));
    }
    return r;
}

// Accepts optional spaces or tabs around one decimal number, or around a hexadecimal number marked
// by a leading $ or 0x. Hex goes through the unsigned parser and is then cast, so
// "0xFFFFFFFFFFFFFFFF" yields -1 while "$FF" yields 255. Returns false on blank text, on overflow
// and on any character left after the number, as in "12a".
bool ParseInteger(const std::string& text, int64_t& out) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    if (!*s) return false;
    // errno is reset because the parsers only set it on failure; a stale ERANGE would otherwise
    // reject valid text.
    errno = 0;
    char* end = nullptr;
    long long value;
    if ((s[0] == '$') || (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) {
        value = static_cast<long long>(std::strtoull(s + (s[0] == '$' ? 1 : 2), &end, 16));
    } else {
        value = std::strtoll(s, &end, 10);
    }
    if (errno == ERANGE) return false;
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (!end || *end) return false;
    out = value;
    return true;
}

// Reads any supported scalar as a 64-bit integer; target names the requested type in error
// messages.
int64_t ToInt64Wide(const VARIANT& raw, const char* target) {
    const VARIANT v = Deref(raw);
    switch (v.vt) {
    case VT_EMPTY:
        return 0;
    case VT_I1:
        return v.cVal;
    case VT_UI1:
        return v.bVal;
    case VT_I2:
        return v.iVal;
    case VT_UI2:
        return v.uiVal;
    case VT_I4:
    case VT_INT:
        return v.lVal;
    case VT_UI4:
    case VT_UINT:
        return v.ulVal;
    case VT_I8:
        return v.llVal;
    case VT_UI8:
        return static_cast<int64_t>(v.ullVal);
    case VT_BOOL:
        // True reads as -1, the all-ones convention of VARIANT_BOOL.
        return v.boolVal ? -1 : 0;
    case VT_CY:
        // Currency counts units of 1/10000: 25000 is 2.5, and llround makes it 3 because it rounds
        // halves away from zero.
        return static_cast<int64_t>(std::llround(static_cast<double>(v.cyVal) / 10000.0));
    case VT_R4:
    case VT_R8:
    case VT_DATE: {
        const double d = v.vt == VT_R4 ? v.fltVal : v.dblVal;
        // The bounds are 2^63 on either side: a value at or above 2^63, below -2^63, infinite or
        // NaN cannot fit an int64_t and throws with DISP_E_OVERFLOW.
        if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
            throw VariantTypeError(std::string("number out of range for ") + target, DISP_E_OVERFLOW);
        // nearbyint follows the current rounding mode, which is round-half-to-even by default, so
        // 2.5 reads as 2 and 3.5 as 4, unlike the currency case above.
        return static_cast<int64_t>(std::nearbyint(d));
    }
    case VT_BSTR: {
        int64_t out;
        const std::string text = BStrToUtf8(v.bstrVal);
        if (!ParseInteger(text, out))
            throw VariantTypeError("text \"" + text.substr(0, 40) + "\" is not " + target);
        return out;
    }
    default:
        throw VariantTypeError(std::string("cannot convert ") + VarTypeName(raw.vt) + " to " + target);
    }
}

// Masks off VT_BYREF, so a reference to a 64-bit value is treated like the value itself.
bool IsSixtyFourBit(const VARIANT& raw) {
    const VARTYPE t = raw.vt & VT_TYPEMASK;
    return t == VT_I8 || t == VT_UI8;
}

template <class T> T Narrow(const VARIANT& v, const char* target) {
    const int64_t wide = ToInt64Wide(v, target);
    // 64-bit sources keep their low bits, as the 32-bit reading of a 64-bit argument does.
    if (IsSixtyFourBit(v)) return static_cast<T>(wide);
    // For an unsigned T the lower bound is the minimum of its signed twin, so a negative value of
    // that width is accepted and wraps: for uint8_t, -1 becomes 255 while -129 throws. For
    // int16_t, 40000 exceeds 32767 and throws DISP_E_OVERFLOW.
    const int64_t lo = std::is_signed_v<T> ? int64_t(std::numeric_limits<T>::min())
                                           : int64_t(std::numeric_limits<std::make_signed_t<T>>::min());
    const int64_t hi = int64_t(std::numeric_limits<T>::max());
    if (wide < lo || wide > hi)
        throw VariantTypeError(std::string("value out of range for ") + target, DISP_E_OVERFLOW);
    return static_cast<T>(wide);
}

} // namespace

int32_t VariantToInt32(const VARIANT& v) {
    // An unsigned 32-bit source is read bit for bit, as the host hands codes such as -1 that way.
    const VARTYPE t = v.vt & VT_TYPEMASK;
    if (t == VT_UI4 || t == VT_UINT)
        return static_cast<int32_t>(static_cast<uint32_t>(ToInt64Wide(v, "int")));
    // Every other source is range-checked by Narrow: a VT_I4 always fits, while a VT_R8 of 3e9
    // throws.
    return Narrow<int32_t>(v, "int");
}
uint32_t VariantToUInt32(const VARIANT& v) {
    // Accepts values from INT32_MIN up to UINT32_MAX: -1 becomes 4294967295, and a VT_I8 keeps its
    // low 32 bits.
    return Narrow<uint32_t>(v, "uint");
}
int16_t VariantToInt16(const VARIANT& v) {
    return Narrow<int16_t>(v, "small integer");
}
uint8_t VariantToUInt8(const VARIANT& v) {
    return Narrow<uint8_t>(v, "byte");
}
int64_t VariantToInt64(const VARIANT& v) {
    // Nothing is narrowed: this is the full result of ToInt64Wide, with a VT_UI8 read back from
    // its bit pattern.
    return ToInt64Wide(v, "64-bit integer");
}
uint64_t VariantToUInt64(const VARIANT& v) {
    // The cast reinterprets the signed result, so -1 reads as 18446744073709551615 and a VT_UI8
    // comes back unchanged.
    return static_cast<uint64_t>(ToInt64Wide(v, "64-bit integer"));
}

// Floating, currency and VT_UI8 sources convert directly, keeping fractions and the full unsigned
// range; everything else goes through the integer reader.
double VariantToDouble(const VARIANT& raw) {
    const VARIANT v = Deref(raw);
    switch (v.vt) {
    case VT_R4:
        return v.fltVal;
    case VT_R8:
    case VT_DATE:
        return v.dblVal;
    case VT_CY:
        // A currency of 12345 reads as 1.2345.
        return static_cast<double>(v.cyVal) / 10000.0;
    case VT_UI8:
        return static_cast<double>(v.ullVal);
    case VT_BSTR: {
        const std::string text = BStrToUtf8(v.bstrVal);
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // strtod skips leading white space but must consume the rest, so " 1.5" is accepted while
        // "1.5 " and "" throw.
        if (text.empty() || (end && *end))
            throw VariantTypeError("text \"" + text.substr(0, 40) + "\" is not a number");
        return d;
    }
    default:
        // Integers, booleans and VT_EMPTY come through the integer reader, so true reads as -1.0
        // and empty as 0.0.
        return static_cast<double>(ToInt64Wide(raw, "number"));
    }
}

bool VariantToBool(const VARIANT& raw) {
    const VARIANT v = Deref(raw);
    switch (v.vt) {
    case VT_BOOL:
        return v.boolVal != 0;
    case VT_R4:
    case VT_R8:
        // The test is exact, so 0.4 reads true.
        return VariantToDouble(v) != 0.0;
    case VT_BSTR: {
        const std::string text = BStrToUtf8(v.bstrVal);
        std::string lower;
        for (char c : text)
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        // Case does not matter: "TRUE" and "False" are recognized. Integer text comes next, so "0"
        // is false and "$10" is true, and any other text throws.
        if (lower == "true") return true;
        if (lower == "false") return false;
        int64_t n;
        if (ParseInteger(text, n)) return n != 0;
        throw VariantTypeError("text \"" + text.substr(0, 40) + "\" is not a boolean");
    }
    default:
        // Other types go through the integer reader, which rounds first: a VT_DATE of 0.4, or a
        // currency of 4000 (that is, 0.4), reads false.
        return ToInt64Wide(v, "boolean") != 0;
    }
}

std::string VariantToUtf8(const VARIANT& raw) {
    const VARIANT v = Deref(raw);
    char buf[64];
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        // VT_NULL reads as empty text, the same as VT_EMPTY.
        return {};
    case VT_BSTR:
        return BStrToUtf8(v.bstrVal);
    case VT_BOOL:
        return v.boolVal ? "True" : "False";
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_CY:
        // Fifteen significant digits: 0.1 prints as 0.1, 1e20 as 1e+20 and a currency of 12345 as
        // 1.2345.
        std::snprintf(buf, sizeof buf, "%.15g", VariantToDouble(v));
        return buf;
    case VT_UI8:
        // Printed unsigned, so values of 2^63 and above do not show as negative.
        std::snprintf(buf, sizeof buf, "%" PRIu64, v.ullVal);
        return buf;
    default:
        // Integers and booleans print in decimal; any type the integer reader refuses throws from
        // here.
        std::snprintf(buf, sizeof buf, "%" PRId64, ToInt64Wide(v, "text"));
        return buf;
    }
}

DispatchPtr VariantToDispatch(const VARIANT& raw) {
    const VARIANT v = Deref(raw);
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_DISPATCH:
        return DispatchPtr(v.pdispVal);
    case VT_UNKNOWN: {
        if (!v.punkVal) return {};
        UnknownPtr unk(v.punkVal);
        // A VT_UNKNOWN is queried for IDispatch; an object without that interface throws instead
        // of returning empty.
        DispatchPtr d = unk.query<IDispatch>(IID_IDispatch);
        if (!d) throw VariantTypeError("object has no dispatch interface");
        return d;
    }
    default:
        throw VariantTypeError(std::string("cannot convert ") + VarTypeName(raw.vt) + " to an object");
    }
}

UnknownPtr VariantToUnknown(const VARIANT& raw) {
    const VARIANT v = Deref(raw);
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // Both object types share punkVal, so a dispatch object is returned as its IUnknown
        // without a query.
        return UnknownPtr(v.punkVal);
    default:
        throw VariantTypeError(std::string("cannot convert ") + VarTypeName(raw.vt) + " to an object");
    }
}

void VariantSetUtf8(VARIANT* v, const std::string& x) {
    VariantClear(v);
    // vt is set only after the text exists; until then v still reads as VT_EMPTY from the clear.
    v->bstrVal = BStrFromUtf8(x);
    v->vt = VT_BSTR;
}

void VariantSetDispatch(VARIANT* v, IDispatch* x) {
    VariantClear(v);
    v->vt = VT_DISPATCH;
    v->pdispVal = x;
    // The added reference belongs to v and is given back when v is cleared.
    if (x) x->AddRef();
}

void VariantSetUnknown(VARIANT* v, IUnknown* x) {
    VariantClear(v);
    v->vt = VT_UNKNOWN;
    v->punkVal = x;
    if (x) x->AddRef();
}

void VariantStoreBool(VARIANT* v, bool x) {
    // Types are matched exactly. A boolean reference takes the value in the caller's VARIANT_BOOL,
    // and a variant reference has that variant's value replaced and cleared first. Any other
    // reference throws rather than writing into storage of another size, and a plain variant is
    // overwritten in place.
    if (v->vt == (VT_BYREF | VT_BOOL))
        *v->pboolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
    else if (v->vt == (VT_BYREF | VT_VARIANT))
        VariantSetBool(v->pvarVal, x);
    else if (v->vt & VT_BYREF)
        throw VariantTypeError("by-reference argument is not a boolean");
    else
        VariantSetBool(v, x);
}

void VariantStoreInt32(VARIANT* v, int32_t x) {
    // Both signed and unsigned 32-bit references take the value; the unsigned one gets the bit
    // pattern, so -1 is stored as 0xFFFFFFFF.
    if (v->vt == (VT_BYREF | VT_I4) || v->vt == (VT_BYREF | VT_INT))
        *v->plVal = x;
    else if (v->vt == (VT_BYREF | VT_UI4) || v->vt == (VT_BYREF | VT_UINT))
        *v->pulVal = static_cast<uint32_t>(x);
    else if (v->vt == (VT_BYREF | VT_VARIANT))
        VariantSetInt32(v->pvarVal, x);
    else if (v->vt & VT_BYREF)
        throw VariantTypeError("by-reference argument is not an integer");
    else
        VariantSetInt32(v, x);
}

void VariantStoreUtf8(VARIANT* v, const std::string& x) {
    if (v->vt == (VT_BYREF | VT_BSTR)) {
        // The old text behind the reference is freed before the new one replaces it, so the
        // caller's variable keeps owning exactly one string.
        SysFreeString(*v->pbstrVal);
        *v->pbstrVal = BStrFromUtf8(x);
    } else if (v->vt == (VT_BYREF | VT_VARIANT)) {
        VariantSetUtf8(v->pvarVal, x);
    } else if (v->vt & VT_BYREF) {
        throw VariantTypeError("by-reference argument is not a text");
    } else {
        VariantSetUtf8(v, x);
    }
}

const char* VarTypeName(VARTYPE vt) {
    // Any by-reference type yields just "VT_BYREF", without its base type; masking drops other
    // flag bits, and unknown types yield "VT_?".
    if (vt & VT_BYREF) return "VT_BYREF";
    switch (vt & VT_TYPEMASK) {
    case VT_EMPTY:
        return "VT_EMPTY";
    case VT_NULL:
        return "VT_NULL";
    case VT_I1:
        return "VT_I1";
    case VT_UI1:
        return "VT_UI1";
    case VT_I2:
        return "VT_I2";
    case VT_UI2:
        return "VT_UI2";
    case VT_I4:
        return "VT_I4";
    case VT_UI4:
        return "VT_UI4";
    case VT_INT:
        return "VT_INT";
    case VT_UINT:
        return "VT_UINT";
    case VT_I8:
        return "VT_I8";
    case VT_UI8:
        return "VT_UI8";
    case VT_R4:
        return "VT_R4";
    case VT_R8:
        return "VT_R8";
    case VT_CY:
        return "VT_CY";
    case VT_DATE:
        return "VT_DATE";
    case VT_BSTR:
        return "VT_BSTR";
    case VT_DISPATCH:
        return "VT_DISPATCH";
    case VT_ERROR:
        return "VT_ERROR";
    case VT_BOOL:
        return "VT_BOOL";
    case VT_VARIANT:
        return "VT_VARIANT";
    case VT_UNKNOWN:
        return "VT_UNKNOWN";
    default:
        return "VT_?";
    }
}

std::string Variant::describe() const {
    std::string name = VarTypeName(vt);
    // The switch is on the exact type, so by-reference variants reach the default branch and show
    // only their name.
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return name;
    case VT_BSTR:
        return name + " \"" + asText() + "\"";
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // For objects, only whether a pointer is present is shown.
        return name + (punkVal ? " (object)" : " (nil)");
    case VT_UI4: {
        char buf[32];
        // An unsigned 32-bit value is also shown in hexadecimal: 255 reads "VT_UI4 255
        // (0x000000FF)".
        std::snprintf(buf, sizeof buf, " %u (0x%08X)", ulVal, ulVal);
        return name + buf;
    }
    default:
        if (vt & VT_BYREF) return name;
        return name + " " + asText();
    }
}

} // namespace com
