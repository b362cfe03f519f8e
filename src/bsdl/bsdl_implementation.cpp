/*
 * Lets an object keep several implementations and hands host calls to them. Its own implementation
 * is at index 0 and added ones follow. Dispatch calls and service checks try each implementation
 * in that order.
 */
#include "bsdl/bsdl_implementation.h"

#include "platform/bstr.h"
#include "platform/dispatch_table.h"
#include "platform/variant.h"

#include <stdexcept>

namespace tarsen {

using namespace com;

TBSDLImplementations::~TBSDLImplementations() {
    // Only the destructor runs here, because the own implementation's memory is the entity's
    // storage, which is released with the entity.
    if (FOwn) FOwn->~TBSDLImplementation();
}

void TBSDLImplementations::AddOwn(TBSDLImplementation* own) {
    // Refuses a null implementation, a second own one, or one that arrives after Add, so the own
    // implementation is always at index 0, where at() looks for it.
    if (!own || FOwn || FAdded)
        throw std::logic_error("boundary-scan object: the own implementation comes first, once");
    FOwn = own;
}

void TBSDLImplementations::Add(std::unique_ptr<TBSDLImplementation> implementation) {
    // The vector is made on the first Add only.
    if (!FAdded) FAdded = std::make_unique<std::vector<std::unique_ptr<TBSDLImplementation>>>();
    FAdded->push_back(std::move(implementation));
}

HRESULT InvokeImplementations(const TBSDLImplementations& implementations, DISPID member, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    HRESULT status = E_NOTIMPL;
    for (size_t i = 0; i < implementations.size(); ++i) {
        status = implementations.at(i)->Invoke(member, params, result, excepInfo, argErr);
        // Any non-negative status counts as success.
        if (status >= 0) return status;
    }
    return status;
}

bool ImplementationsSupportService(const TBSDLImplementations& implementations, const std::string& name) {
    for (size_t i = 0; i < implementations.size(); ++i)
        if (implementations.at(i)->SupportsServiceName(name)) return true;
    return false;
}

HRESULT AnswerSupportsService(const TBSDLImplementations& implementations, BSTR name, VARIANT_BOOL* result) {
    // Set first, so the caller sees false even when the name conversion or a check throws.
    if (result) *result = VARIANT_FALSE;
    try {
        const bool answer = ImplementationsSupportService(implementations, BStrToUtf8(name));
        if (result) *result = answer ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        return STATUS_OPERATION_FAILED;
    }
}

} // namespace tarsen
