// How each C++ type crosses the dispatch boundary: read from an argument variant, written into a result
// variant, stored back through a by-reference argument. Used by both directions of the contract.
#pragma once

#include "platform/com_ptr.h"
#include "platform/variant.h"

#include <string>
#include <type_traits>

namespace com {

// Only int32_t, uint32_t, bool and std::string have Store, so only these can be non-const
// reference parameters of a dispatch-table member; the other types compile only as by-value
// parameters and results.
template <class T> struct VariantTraits; // no default: a type without traits cannot cross the boundary

template <> struct VariantTraits<int32_t> {
    static int32_t Read(const VARIANT& v) { return VariantToInt32(v); }
    static void Write(VARIANT* v, int32_t x) { VariantSetInt32(v, x); }
    static void Store(VARIANT* v, int32_t x) { VariantStoreInt32(v, x); }
};
template <> struct VariantTraits<uint32_t> {
    static uint32_t Read(const VARIANT& v) { return VariantToUInt32(v); }
    static void Write(VARIANT* v, uint32_t x) { VariantSetUInt32(v, x); }
    // The unsigned value goes through the signed store with its bits kept: 0xFFFFFFFF is stored as
    // -1.
    static void Store(VARIANT* v, uint32_t x) { VariantStoreInt32(v, static_cast<int32_t>(x)); }
};
// Types from here to double have no Store: they can be read from arguments and returned, not
// written back by reference.
template <> struct VariantTraits<int16_t> {
    static int16_t Read(const VARIANT& v) { return VariantToInt16(v); }
    static void Write(VARIANT* v, int16_t x) { VariantSetInt16(v, x); }
};
template <> struct VariantTraits<uint8_t> {
    static uint8_t Read(const VARIANT& v) { return VariantToUInt8(v); }
    static void Write(VARIANT* v, uint8_t x) { VariantSetUInt8(v, x); }
};
template <> struct VariantTraits<int64_t> {
    static int64_t Read(const VARIANT& v) { return VariantToInt64(v); }
    static void Write(VARIANT* v, int64_t x) { VariantSetInt64(v, x); }
};
template <> struct VariantTraits<uint64_t> {
    static uint64_t Read(const VARIANT& v) { return VariantToUInt64(v); }
    static void Write(VARIANT* v, uint64_t x) { VariantSetUInt64(v, x); }
};
template <> struct VariantTraits<double> {
    static double Read(const VARIANT& v) { return VariantToDouble(v); }
    static void Write(VARIANT* v, double x) { VariantSetDouble(v, x); }
};
template <> struct VariantTraits<bool> {
    static bool Read(const VARIANT& v) { return VariantToBool(v); }
    static void Write(VARIANT* v, bool x) { VariantSetBool(v, x); }
    static void Store(VARIANT* v, bool x) { VariantStoreBool(v, x); }
};
template <> struct VariantTraits<std::string> {
    static std::string Read(const VARIANT& v) { return VariantToUtf8(v); }
    static void Write(VARIANT* v, const std::string& x) { VariantSetUtf8(v, x); }
    static void Store(VARIANT* v, const std::string& x) { VariantStoreUtf8(v, x); }
};
// Interface pointers cross only as arguments and results; Write hands over the raw pointer and x
// keeps its own reference.
template <> struct VariantTraits<DispatchPtr> {
    static DispatchPtr Read(const VARIANT& v) { return VariantToDispatch(v); }
    static void Write(VARIANT* v, const DispatchPtr& x) { VariantSetDispatch(v, x.get()); }
};
template <> struct VariantTraits<UnknownPtr> {
    static UnknownPtr Read(const VARIANT& v) { return VariantToUnknown(v); }
    static void Write(VARIANT* v, const UnknownPtr& x) { VariantSetUnknown(v, x.get()); }
};
template <> struct VariantTraits<Variant> {
    // A Variant passes through unconverted: Read builds one from the argument, and Write copies x
    // into the result, leaving x with the caller.
    static Variant Read(const VARIANT& v) { return Variant(v); }
    static void Write(VARIANT* v, const Variant& x) { VariantCopy(v, &x); }
};

} // namespace com
