// VARIANT helpers: life cycle, the conversions of the dispatch protocol and an owning wrapper.
#pragma once

#include "platform/com.h"
#include "platform/com_ptr.h"

#include <stdexcept>
#include <string>

namespace com {

// Inline: every dispatch call makes and clears a result, and most results own nothing.
inline void VariantInit(VARIANT* v) {
    std::memset(v, 0, sizeof(VARIANT));
    v->vt = VT_EMPTY;
}
HRESULT VariantClearOwned(VARIANT* v); // a text or an object: freed or released, then VT_EMPTY
// Frees texts, releases objects, leaves VT_EMPTY.
inline HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    if (v->vt == VT_BSTR || v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) return VariantClearOwned(v);
    VariantInit(v);
    return S_OK;
}
HRESULT VariantCopy(VARIANT* dst, const VARIANT* src); // deep copy (dst cleared first)

// A conversion that cannot be made (wrong type, text that is no number, out of range).
class VariantTypeError : public std::runtime_error {
public:
    explicit VariantTypeError(const std::string& what, HRESULT status = DISP_E_TYPEMISMATCH)
        : std::runtime_error(what), status_(status) {}
    HRESULT status() const { return status_; }

private:
    HRESULT status_;
};

// Readers follow VT_BYREF (a by-reference variant once more, never a chain). Integers come from any numeric
// variant (64-bit sources keep their low 32 bits), from booleans (true is -1) and from texts holding a
// number; VT_EMPTY reads as 0.
int32_t VariantToInt32(const VARIANT& v);
uint32_t VariantToUInt32(const VARIANT& v);
int16_t VariantToInt16(const VARIANT& v);
uint8_t VariantToUInt8(const VARIANT& v);
int64_t VariantToInt64(const VARIANT& v);
uint64_t VariantToUInt64(const VARIANT& v);
double VariantToDouble(const VARIANT& v);
bool VariantToBool(const VARIANT& v);
std::string VariantToUtf8(const VARIANT& v);     // numbers as decimal text, booleans as True/False
DispatchPtr VariantToDispatch(const VARIANT& v); // VT_DISPATCH, VT_UNKNOWN (queried), empty or null
UnknownPtr VariantToUnknown(const VARIANT& v);

// Writers clear the variant first.
#define TARSEN_SETTER(Name, Type, VT, Field)                                                                 \
    inline void VariantSet##Name(VARIANT* v, Type x) {                                                       \
        VariantClear(v);                                                                                     \
        v->vt = VT;                                                                                          \
        v->Field = x;                                                                                        \
    }
TARSEN_SETTER(Int32, int32_t, VT_I4, lVal)
TARSEN_SETTER(UInt32, uint32_t, VT_UI4, ulVal)
TARSEN_SETTER(Int16, int16_t, VT_I2, iVal)
TARSEN_SETTER(UInt8, uint8_t, VT_UI1, bVal)
TARSEN_SETTER(Int64, int64_t, VT_I8, llVal)
TARSEN_SETTER(UInt64, uint64_t, VT_UI8, ullVal)
TARSEN_SETTER(Double, double, VT_R8, dblVal)
#undef TARSEN_SETTER
inline void VariantSetBool(VARIANT* v, bool x) {
    VariantClear(v);
    v->vt = VT_BOOL;
    v->boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
}
void VariantSetUtf8(VARIANT* v, const std::string& x);
void VariantSetDispatch(VARIANT* v, IDispatch* x); // adds a reference
void VariantSetUnknown(VARIANT* v, IUnknown* x);   // adds a reference

// Writes through a VT_BYREF variant (or into a plain variant, which then holds the value).
void VariantStoreBool(VARIANT* v, bool x);
void VariantStoreInt32(VARIANT* v, int32_t x);
void VariantStoreUtf8(VARIANT* v, const std::string& x);

const char* VarTypeName(VARTYPE vt);

// An owning VARIANT.
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const Variant& o) {
        VariantInit(this);
        VariantCopy(this, &o);
    }
    Variant(Variant&& o) noexcept {
        *static_cast<VARIANT*>(this) = o;
        VariantInit(&o);
    }
    explicit Variant(const VARIANT& v) {
        VariantInit(this);
        VariantCopy(this, &v);
    }
    Variant& operator=(const Variant& o) {
        if (this != &o) VariantCopy(this, &o);
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept {
        if (this != &o) {
            VariantClear(this);
            *static_cast<VARIANT*>(this) = o;
            VariantInit(&o);
        }
        return *this;
    }
    ~Variant() { VariantClear(this); }

    static Variant Int32(int32_t x) {
        return Make([&](VARIANT* v) { VariantSetInt32(v, x); });
    }
    static Variant UInt32(uint32_t x) {
        return Make([&](VARIANT* v) { VariantSetUInt32(v, x); });
    }
    static Variant Int16(int16_t x) {
        return Make([&](VARIANT* v) { VariantSetInt16(v, x); });
    }
    static Variant Int64(int64_t x) {
        return Make([&](VARIANT* v) { VariantSetInt64(v, x); });
    }
    static Variant Double(double x) {
        return Make([&](VARIANT* v) { VariantSetDouble(v, x); });
    }
    static Variant Bool(bool x) {
        return Make([&](VARIANT* v) { VariantSetBool(v, x); });
    }
    static Variant Text(const std::string& x) {
        return Make([&](VARIANT* v) { VariantSetUtf8(v, x); });
    }
    static Variant Dispatch(IDispatch* x) {
        return Make([&](VARIANT* v) { VariantSetDispatch(v, x); });
    }

    VARTYPE type() const { return vt; }
    bool empty() const { return vt == VT_EMPTY; }
    int32_t asInt32() const { return VariantToInt32(*this); }
    uint32_t asUInt32() const { return VariantToUInt32(*this); }
    int64_t asInt64() const { return VariantToInt64(*this); }
    bool asBool() const { return VariantToBool(*this); }
    std::string asText() const { return VariantToUtf8(*this); }
    DispatchPtr asDispatch() const { return VariantToDispatch(*this); }
    // Readable form for people: "VT_I4 42", "VT_BSTR \"text\"".
    std::string describe() const;

private:
    template <class F> static Variant Make(F&& f) {
        Variant r;
        f(&r);
        return r;
    }
};

} // namespace com
