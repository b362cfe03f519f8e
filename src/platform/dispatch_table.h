// Dispatch members declared as a table: each entry pairs a member identifier with a typed member
// function, and one generic Invoke converts the arguments and the result from the function's signature.
//
//   static const DispatchTable<TTarsenDriver> Members = {
//       {0x7AE54, Member<&TTarsenDriver::GetDeviceName>},
//       {0x7AE73, Member<&TTarsenDriver::GetDevicePin>},
//   };
//
// Arguments arrive last-first. A wrong count answers DISP_E_BADPARAMCOUNT; an argument that cannot be
// converted answers DISP_E_TYPEMISMATCH (or DISP_E_OVERFLOW) with argErr naming it. The body runs under
// the status guard: whatever it throws becomes status 0x8000FFFF, which Invoke reports as
// DISP_E_EXCEPTION with EXCEPINFO.scode holding that status and no text. Parameters taken by non-const
// reference are by-reference arguments: read on entry, written back through VT_BYREF after the body.
#pragma once

#include "platform/type_traits.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace com {

// The guard's failure status of every operation.
constexpr HRESULT STATUS_OPERATION_FAILED = E_UNEXPECTED; // 0x8000FFFF

// Converts a failed operation status into what Invoke answers.
HRESULT ReportFailure(HRESULT status, EXCEPINFO* excepInfo);
inline HRESULT ReportStatus(HRESULT status, EXCEPINFO* excepInfo) {
    return status >= 0 ? status : ReportFailure(status, excepInfo);
}

namespace detail {

template <class T> using Bare = std::remove_cvref_t<T>;

template <class T>
constexpr bool IsByRef = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

template <class F> struct MemberSignature;
template <class C, class R, class... A> struct MemberSignature<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...) const> : MemberSignature<R (C::*)(A...)> {};

struct CallContext {
    DISPPARAMS* params;
    VARIANT* result;
    EXCEPINFO* excepInfo;
    uint32_t* argErr;
};

// Variant that carries argument I (arguments arrive last-first).
inline VARIANT& ArgumentVariant(const CallContext& c, size_t i) {
    return c.params->rgvarg[c.params->cArgs - 1 - i];
}

template <class Obj, auto Fn, size_t... I>
HRESULT InvokeMember(Obj& self, const CallContext& c, std::index_sequence<I...>) {
    using Sig = MemberSignature<decltype(Fn)>;
    using Args = typename Sig::Args;
    using R = typename Sig::Result;
    constexpr size_t N = sizeof...(I);

    const uint32_t given = c.params ? c.params->cArgs : 0;
    if (c.params && c.params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
    if (given != N) return DISP_E_BADPARAMCOUNT;
    if (N > 0 && !c.params->rgvarg) return E_POINTER;

    // Convert every argument before the body runs.
    [[maybe_unused]] std::tuple<Bare<std::tuple_element_t<I, Args>>...> values;
    [[maybe_unused]] size_t failing = 0;
    try {
        ((failing = I, std::get<I>(values) =
                           VariantTraits<Bare<std::tuple_element_t<I, Args>>>::Read(ArgumentVariant(c, I))),
         ...);
    } catch (const VariantTypeError& e) {
        if (c.argErr) *c.argErr = static_cast<uint32_t>(given - 1 - failing);
        return e.status();
    } catch (...) {
        if (c.argErr) *c.argErr = static_cast<uint32_t>(given - 1 - failing);
        return DISP_E_TYPEMISMATCH;
    }

    if (c.result) VariantInit(c.result);
    HRESULT status = S_OK;
    try {
        if constexpr (std::is_void_v<R>) {
            (self.*Fn)(std::get<I>(values)...);
        } else {
            auto answer = (self.*Fn)(std::get<I>(values)...);
            if (c.result) VariantTraits<Bare<R>>::Write(c.result, answer);
        }
    } catch (...) {
        status = STATUS_OPERATION_FAILED;
    }

    // By-reference arguments keep what the body stored, even when it failed.
    [[maybe_unused]] auto storeBack = [&](auto index) {
        constexpr size_t K = decltype(index)::value;
        if constexpr (IsByRef<std::tuple_element_t<K, Args>>) {
            VARIANT& v = ArgumentVariant(c, K);
            if (v.vt & VT_BYREF) {
                try {
                    VariantTraits<Bare<std::tuple_element_t<K, Args>>>::Store(&v, std::get<K>(values));
                } catch (...) {
                    status = STATUS_OPERATION_FAILED;
                }
            }
        }
    };
    (storeBack(std::integral_constant<size_t, I>{}), ...);

    return ReportStatus(status, c.excepInfo);
}

} // namespace detail

template <class Obj> using MemberThunk = HRESULT (*)(Obj& self, const detail::CallContext& c);

// Names one member function in a table entry; the function's class may be a base of the table's class.
template <auto Fn> struct MemberRef {};
template <auto Fn> constexpr MemberRef<Fn> Member{};

namespace detail {
template <class Obj, auto Fn> HRESULT Thunk(Obj& self, const CallContext& c) {
    constexpr size_t arity = std::tuple_size_v<typename MemberSignature<decltype(Fn)>::Args>;
    return InvokeMember<Obj, Fn>(self, c, std::make_index_sequence<arity>{});
}
} // namespace detail

template <class Obj> class DispatchTable {
public:
    struct Entry {
        template <auto Fn> Entry(DISPID member, MemberRef<Fn>) : id(member), thunk(&detail::Thunk<Obj, Fn>) {}
        DISPID id;
        MemberThunk<Obj> thunk;
    };

    // The entries are kept for the life of the process and never freed: the tables are function
    // statics, and an object released while statics are destroyed (a driver's flow at exit, releasing
    // its children through dispatch) must still find its members.
    DispatchTable(std::initializer_list<Entry> entries) : entries_(*new std::vector<Entry>(entries)) {
        Index();
    }
    explicit DispatchTable(const std::vector<Entry>& entries) : entries_(*new std::vector<Entry>(entries)) {
        Index();
    }
    DispatchTable(const DispatchTable&) = delete;
    DispatchTable& operator=(const DispatchTable&) = delete;

    bool contains(DISPID id) const { return find(id) != nullptr; }
    std::vector<DISPID> ids() const {
        std::vector<DISPID> r;
        for (const auto& e : entries_)
            r.push_back(e.id);
        return r;
    }

    // The member's answer, or nothing when this table does not know the identifier (the caller then
    // falls through to the next layer).
    std::optional<HRESULT> Invoke(Obj& self, DISPID id, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* excepInfo, uint32_t* argErr) const {
        const Slot* e = find(id);
        if (!e) return std::nullopt;
        return e->thunk(self, detail::CallContext{params, result, excepInfo, argErr});
    }

private:
    void Index() {
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.id < b.id; });
        if (!entries_.empty()) {
            low_ = entries_.front().id;
            high_ = entries_.back().id;
        }
        // An open-addressed index holding the entries themselves, at most half full: a member is found
        // in about one probe. An identifier outside the layer's range (the common case for a derived
        // class's table, each interface has its own block of identifiers) is refused before any probe,
        // one inside it that the layer does not know ends at the first empty slot.
        while ((size_t(1) << bits_) < 2 * entries_.size())
            ++bits_;
        slots_ = new Slot[size_t(1) << bits_]();
        for (const Entry& entry : entries_) {
            size_t slot = SlotOf(entry.id);
            while (slots_[slot].thunk)
                slot = (slot + 1) & Mask();
            slots_[slot] = {entry.id, entry.thunk};
        }
    }
    size_t Mask() const { return (size_t(1) << bits_) - 1; }
    size_t SlotOf(DISPID id) const {
        // Fibonacci hashing: member identifiers come in runs of neighbours, which this spreads.
        return (static_cast<uint32_t>(id) * 0x9E3779B1u) >> (32 - bits_);
    }
    struct Slot {
        DISPID id;
        MemberThunk<Obj> thunk; // null in an empty slot
    };
    const Slot* find(DISPID id) const {
        if (id < low_ || id > high_) return nullptr;
        for (size_t slot = SlotOf(id);; slot = (slot + 1) & Mask()) {
            const Slot& held = slots_[slot];
            if (!held.thunk) return nullptr;
            if (held.id == id) return &held;
        }
    }
    std::vector<Entry>& entries_;
    unsigned bits_ = 1;
    DISPID low_ = 1, high_ = 0; // the smallest and largest identifier; none when empty
    Slot* slots_ = nullptr;     // kept for the life of the process, as the entries are
};

} // namespace com
