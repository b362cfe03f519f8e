// Holder of one host interface: one counted reference that may be empty, called late-bound by member
// identifier. A call on an empty holder is an error; callers check Assigned() first where the empty
// case has an answer of its own.
#pragma once

#include "platform/dispatch_call.h"

#include <stdexcept>
#include <string>

namespace tarsen {

class THostObject {
public:
    THostObject() = default;
    explicit THostObject(com::DispatchPtr object) : FObject(std::move(object)) {}
    explicit THostObject(com::IDispatch* object) : FObject(object) {}

    bool Assigned() const { return static_cast<bool>(FObject); }
    com::IDispatch* Get() const { return FObject.get(); }
    const com::DispatchPtr& Ptr() const { return FObject; }
    void Clear() { FObject.reset(); }

    template <class R = void, class... A> R Call(com::DISPID member, const A&... args) const {
        if (!FObject)
            throw std::runtime_error("call of member " + HexId(member) + " on an empty host object");
        return com::Call<R>(FObject.get(), member, args...);
    }

    static std::string HexId(com::DISPID member);

protected:
    com::DispatchPtr FObject;
};

} // namespace tarsen
