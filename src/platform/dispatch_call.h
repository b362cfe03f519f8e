// Late-bound calls by member identifier: the caller's side of the dispatch protocol, used by the
// plug-in's holders of host objects and by the host kit's client of plug-in objects alike.
#pragma once

#include "platform/bstr.h"
#include "platform/type_traits.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace com {

// A call that did not succeed: the Invoke status, the operation status of a DISP_E_EXCEPTION
// (EXCEPINFO.scode), the member and the argument that failed.
class DispatchError : public std::runtime_error {
public:
    DispatchError(DISPID member, HRESULT status, HRESULT scode, uint32_t argErr);
    DISPID member() const { return member_; }
    HRESULT status() const { return status_; }
    HRESULT scode() const { return scode_; }
    uint32_t argErr() const { return argErr_; }

private:
    DISPID member_;
    HRESULT status_;
    HRESULT scode_;
    uint32_t argErr_;
};

// A by-reference argument: the callee sees VT_BYREF storage and what it writes lands in `target`.
template <class T> struct ByRef { T& target; };
template <class T> ByRef<T> Ref(T& target) {
    return ByRef<T>{target};
}

// Raw call; args in natural order (first argument first). Throws DispatchError on any failure, and
// when `object` is empty.
Variant Invoke(IDispatch* object, DISPID member, std::vector<VARIANT>& args);

namespace detail {

struct ByRefSlot {
    VARIANT_BOOL boolValue = 0;
    int32_t intValue = 0;
    BSTR textValue = nullptr;
    ~ByRefSlot() { SysFreeString(textValue); }
};

template <class T> void PrepareArgument(VARIANT& v, ByRefSlot&, const T& value) {
    VariantInit(&v);
    VariantTraits<std::remove_cvref_t<T>>::Write(&v, value);
}
inline void PrepareArgument(VARIANT& v, ByRefSlot& slot, const char* value) {
    PrepareArgument(v, slot, std::string(value));
}
inline void PrepareArgument(VARIANT& v, ByRefSlot&, IDispatch* value) {
    VariantInit(&v);
    VariantSetDispatch(&v, value);
}
inline void PrepareArgument(VARIANT& v, ByRefSlot& slot, ByRef<bool> r) {
    slot.boolValue = r.target ? VARIANT_TRUE : VARIANT_FALSE;
    v.vt = VT_BYREF | VT_BOOL;
    v.pboolVal = &slot.boolValue;
}
inline void PrepareArgument(VARIANT& v, ByRefSlot& slot, ByRef<int32_t> r) {
    slot.intValue = r.target;
    v.vt = VT_BYREF | VT_I4;
    v.plVal = &slot.intValue;
}
inline void PrepareArgument(VARIANT& v, ByRefSlot& slot, ByRef<std::string> r) {
    slot.textValue = BStrFromUtf8(r.target);
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = &slot.textValue;
}

template <class T> void Collect(const VARIANT&, ByRefSlot&, const T&) {}
inline void Collect(const VARIANT&, ByRefSlot& slot, ByRef<bool> r) {
    r.target = slot.boolValue != 0;
}
inline void Collect(const VARIANT&, ByRefSlot& slot, ByRef<int32_t> r) {
    r.target = slot.intValue;
}
inline void Collect(const VARIANT&, ByRefSlot& slot, ByRef<std::string> r) {
    r.target = BStrToUtf8(slot.textValue);
}

template <class T> void Release(VARIANT& v, const T&) {
    VariantClear(&v);
}
template <class T> void Release(VARIANT&, const ByRef<T>&) {}

} // namespace detail

// Typed call: Call<std::string>(obj, 0x7AE54), Call<bool>(obj, 0x3FF, "TarsenDriver"), Call(obj, id, ...).
template <class R = void, class... A> R Call(IDispatch* object, DISPID member, const A&... args) {
    std::vector<VARIANT> vars(sizeof...(A));
    detail::ByRefSlot slots[sizeof...(A) + 1];
    size_t i = 0;
    ((detail::PrepareArgument(vars[i], slots[i], args), ++i), ...);
    Variant answer;
    try {
        answer = Invoke(object, member, vars);
    } catch (...) {
        i = 0;
        ((detail::Release(vars[i], args), ++i), ...);
        throw;
    }
    i = 0;
    ((detail::Collect(vars[i], slots[i], args), ++i), ...);
    i = 0;
    ((detail::Release(vars[i], args), ++i), ...);
    if constexpr (!std::is_void_v<R>) return VariantTraits<R>::Read(answer);
}

} // namespace com
