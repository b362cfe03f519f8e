// The binary contract between the plug-in and its host: COM / OLE Automation types with the Windows
// x86-64 layout, so the same code builds as a Windows DLL and as a Linux shared object.
#pragma once

#include <cstdint>
#include <cstring>

namespace com {

using HRESULT = int32_t;
using ULONG = uint32_t;
using DISPID = int32_t;
using LCID = uint32_t;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using BSTR = char16_t*;
using OLECHAR = char16_t;
using SCODE = int32_t;

// All 16 bits set; other code tests truth with != 0, so any nonzero value counts as true.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The cast turns these values, whose top bit is set, into negative numbers, so Failed reports
// them.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);

// S_FALSE (1) also counts as success; code that needs S_OK exactly, as ComPtr::query does,
// compares with it.
inline bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
inline bool Failed(HRESULT hr) {
    return hr < 0;
}

// Bit flags; Invoke in dispatch_call passes METHOD | PROPERTYGET so a member answers as a method
// or as a property read.
constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using REFIID = const GUID&;

// Four, two, two and eight bytes leave no padding, so comparing all 16 bytes compares exactly the
// fields.
inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Interfaces: pure virtual functions only, in COM slot order, no virtual destructor.
class IUnknown {
public:
    // Slot order must match the COM layout, because callers across the boundary index the vtable
    // by position.
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    // Flags combined with a base type; masking with VT_TYPEMASK recovers the base, e.g. (VT_BYREF
    // | VT_I4) & 0x0FFF = 3.
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

class IDispatch;

// Eight bytes of type and reserved words, then a 16-byte union whose largest member is the
// two-pointer record, giving 24 on x86-64.
struct VARIANT {
    VARTYPE vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        int64_t llVal;
        uint64_t ullVal;
        int32_t lVal;
        uint32_t ulVal;
        int16_t iVal;
        uint16_t uiVal;
        int8_t cVal;
        uint8_t bVal;
        float fltVal;
        double dblVal;
        int64_t cyVal; // currency: value * 10000
        // OLE date: days since 30 December 1899, with the time of day as the fraction.
        double date;
        VARIANT_BOOL boolVal;
        SCODE scode;
        // A BSTR held here belongs to the variant and is freed when the variant is cleared.
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        int32_t intVal;
        uint32_t uintVal;
        // by reference
        int16_t* piVal;
        int32_t* plVal;
        int64_t* pllVal;
        uint8_t* pbVal;
        uint16_t* puiVal;
        uint32_t* pulVal;
        uint64_t* pullVal;
        int8_t* pcVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        int32_t* pintVal;
        uint32_t* puintVal;
        // The by-reference members point at storage that the caller owns; clearing the variant
        // leaves it alone.
        void* byref;
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record;
    };
};
static_assert(sizeof(VARIANT) == 24, "VARIANT must be 24 bytes");

struct DISPPARAMS {
    // Arguments are stored last-first, so rgvarg[0] is the last positional argument.
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    uint32_t cArgs;
    uint32_t cNamedArgs;
};

struct EXCEPINFO {
    uint16_t wCode;
    uint16_t wReserved;
    // Strings the callee allocates; the caller frees them, as dispatch_call does on failure.
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    uint32_t dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, LCID lcid, void** typeInfo) = 0;
    virtual HRESULT GetIDsOfNames(const GUID& iid, char16_t** names, uint32_t count, LCID lcid,
                                  DISPID* ids) = 0;
    // On DISP_E_EXCEPTION the operation's own status is in excepInfo->scode; argErr indexes
    // rgvarg, so it counts from the last argument.
    virtual HRESULT Invoke(DISPID member, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) = 0;
};

// The named-argument id that marks the new value in a property put.
constexpr DISPID DISPID_PROPERTYPUT = -3;

} // namespace com
