/*
 * Hands the host's calls on a member object to its list of implementations and gives every kind
 * the common members. TBSDLObjectImpl first tries the subclass's InvokeOwn. Then it tries the
 * shared table of description, short description, entity and service query. Otherwise it returns
 * E_NOTIMPL, so the next implementation in the list is tried. A subclass constructor registers its
 * own implementation before anything else is added.
 */
#include "bsdl/bsdl_object.h"

#include "bsdl/bsdl_entity.h"
#include "platform/dispatch_table.h"
#include "platform/files.h"
#include "platform/guids.h"

#include <stdexcept>

namespace tarsen {

using namespace com;

TBSDLObject::TBSDLObject(TBSDLEntity& entity) : FEntity(entity) {}

TBSDLObject::~TBSDLObject() = default;

// The interface identifier, locale and flags are not used; the member identifier alone picks the
// answer.
HRESULT TBSDLObject::Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* excepInfo, uint32_t* argErr) {
    return InvokeImplementations(FImplementators, member, params, result, excepInfo, argErr);
}

HRESULT TBSDLObject::SupportsService(BSTR name, VARIANT_BOOL* result) {
    return AnswerSupportsService(FImplementators, name, result);
}

bool TBSDLObject::SupportsServiceName(const std::string& name) const {
    return ImplementationsSupportService(FImplementators, name);
}

std::string TBSDLObject::GetDescription() const {
    // Empty unless a subclass overrides it; the dispatch member reaches it through
    // TBSDLObjectImpl::GetDescription.
    return "";
}

std::string TBSDLObject::GetShortDescription() const {
    return "";
}

TBSDLImplementation* TBSDLObject::GetImpl() const {
    // Null while no implementation has been registered.
    return FImplementators.back();
}

void TBSDLObject::AddImplementation(std::unique_ptr<TBSDLImplementation> implementation) {
    // A null implementation is refused here, before it reaches the list.
    if (!implementation) throw std::invalid_argument("boundary-scan object: empty implementation");
    FImplementators.Add(std::move(implementation));
}

void TBSDLObject::AddOwnImplementation(TBSDLImplementation* implementation) {
    FImplementators.AddOwn(implementation);
}

bool TBSDLObject::ImplementsInterface(const GUID& iid) const {
    // Adds the service interface to those the dispatch base answers, and InterfacePointer below
    // hands out the matching pointer.
    return iid == IID_ISupportService || TDispatchObjectNoRef::ImplementsInterface(iid);
}

void* TBSDLObject::InterfacePointer(const GUID& iid) {
    if (iid == IID_ISupportService) return static_cast<ISupportService*>(this);
    return TDispatchObjectNoRef::InterfacePointer(iid);
}

// ---- the members common to every member object

TBSDLObjectImpl::TBSDLObjectImpl(TBSDLObject& object, const char* kindService)
    : FObject(object), FKindService(kindService) {}

HRESULT TBSDLObjectImpl::Invoke(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                uint32_t* argErr) {
    // Own members are tried first, so a subclass identifier equal to a common one hides the common
    // one.
    if (auto answer = InvokeOwn(member, params, result, excepInfo, argErr)) return *answer;
    static const DispatchTable<TBSDLObjectImpl> Common = {
        {503427, Member<&TBSDLObjectImpl::GetDescription>},
        {503428, Member<&TBSDLObjectImpl::GetShortDescription>},
        {503429, Member<&TBSDLObjectImpl::GetEntity>},
        {kSupportsServiceMember, Member<&TBSDLObjectImpl::SupportsServiceMember>},
    };
    if (auto answer = Common.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    // E_NOTIMPL is a failure status, so InvokeImplementations goes on to the next implementation,
    // or returns it when this is the last.
    return E_NOTIMPL;
}

bool TBSDLObjectImpl::SupportsServiceName(const std::string& name) const {
    // Matched without regard to case, so "scanpin" matches a kind service of "ScanPin", and
    // "BSDLObject" is answered by every kind.
    return platform::SameTextIgnoringCase(name, "BSDLObject") ||
           platform::SameTextIgnoringCase(name, FKindService);
}

std::string TBSDLObjectImpl::GetDescription() {
    return FObject.GetDescription();
}

std::string TBSDLObjectImpl::GetShortDescription() {
    return FObject.GetShortDescription();
}

DispatchPtr TBSDLObjectImpl::GetEntity() {
    // The entity is a reference, so this always gives a dispatch pointer, never an empty one.
    return DispatchOf(&FObject.Entity());
}

// The dispatch form of the service query asks the whole object, so every implementation is heard.
bool TBSDLObjectImpl::SupportsServiceMember(const std::string& name) {
    return FObject.SupportsServiceName(name);
}

} // namespace tarsen
