// One host interface that a boundary-scan object implements: it answers dispatch members and service
// names on the object's behalf. Objects keep a list of these and offer each call to them in turn.
#pragma once

#include "platform/com.h"

#include <memory>
#include <string>
#include <vector>

namespace tarsen {

class TBSDLImplementation {
public:
    virtual ~TBSDLImplementation() = default;
    virtual com::HRESULT Invoke(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) = 0;
    virtual bool SupportsServiceName(const std::string& name) const = 0;
};

// The implementations of one object in the order they were added: first the object's own, which lives
// in its entity's storage (the list only ends its life), then any added later, which the list owns.
// Most objects have only their own, so the list allocates nothing for them.
class TBSDLImplementations {
public:
    TBSDLImplementations() = default;
    TBSDLImplementations(const TBSDLImplementations&) = delete;
    TBSDLImplementations& operator=(const TBSDLImplementations&) = delete;
    ~TBSDLImplementations();

    void AddOwn(TBSDLImplementation* own); // once, before any other
    void Add(std::unique_ptr<TBSDLImplementation> implementation);
    size_t size() const { return (FOwn ? 1 : 0) + (FAdded ? FAdded->size() : 0); }
    bool empty() const { return size() == 0; }
    TBSDLImplementation* at(size_t index) const {
        return FOwn && index == 0 ? FOwn : (*FAdded)[FOwn ? index - 1 : index].get();
    }
    TBSDLImplementation* back() const { return empty() ? nullptr : at(size() - 1); }

private:
    TBSDLImplementation* FOwn = nullptr;
    // Rare (thousands of objects have none), so one pointer while there are none.
    std::unique_ptr<std::vector<std::unique_ptr<TBSDLImplementation>>> FAdded;
};

// Offers a call to each implementation in turn: the first success ends the search, otherwise the last
// failure is the answer (E_NOTIMPL when there is no implementation at all).
com::HRESULT InvokeImplementations(const TBSDLImplementations& implementations, com::DISPID member,
                                   com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                                   uint32_t* argErr);
bool ImplementationsSupportService(const TBSDLImplementations& implementations, const std::string& name);
// The support-service query of the binary contract over a service-name check, under the status guard.
com::HRESULT AnswerSupportsService(const TBSDLImplementations& implementations, com::BSTR name,
                                   com::VARIANT_BOOL* result);

// Member identifier of the service query on every dispatch interface.
inline constexpr com::DISPID kSupportsServiceMember = 0x3FF;

} // namespace tarsen
