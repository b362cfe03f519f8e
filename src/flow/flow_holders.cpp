/*
 * Holds the out-of-line members of the flow holders: the run calls that pass a runner, the views
 * of one object through its internal and custom-event interfaces, and the support-service query.
 * Each run call invokes the dispatch member by identifier and passes the runner as the raw
 * dispatch reference it holds, which is null for an empty runner.
 */
#include "flow/flow_holders.h"

#include "platform/bstr.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

namespace tarsen {

using namespace com;

TFlowRunResult IProcessFlow::Run(const IProcessFlowRunner& runner) const {
    return Call<TFlowRunResult>(0x7AFA0, runner.Get());
}
TFlowRunResult IProcessFlow::RunIfOutOfDate(const IProcessFlowRunner& runner) const {
    return Call<TFlowRunResult>(0x7AFA1, runner.Get());
}
TFlowRunResult IProcessFlow::RunAll(const IProcessFlowRunner& runner) const {
    return Call<TFlowRunResult>(0x7AFA2, runner.Get());
}
TFlowRunResult IProcessFlow::RunWholeStage(const IProcessFlowRunner& runner) const {
    return Call<TFlowRunResult>(0x7AFA3, runner.Get());
}

IProcessFlow_Internal IProcessFlow::Internal() const {
    // The object is wrapped as it is, without an interface query.
    return IProcessFlow_Internal(FObject);
}
IProcessFlow_CustomEventsOnly IProcessFlow::CustomEvents() const {
    return IProcessFlow_CustomEventsOnly(FObject);
}

bool IProcessFlow::SupportsService(const std::string& service) const {
    // The service is asked through a separate interface query, and an object without that
    // interface answers false instead of failing.
    ComPtr<ISupportService> support = FObject.query<ISupportService>(IID_ISupportService);
    if (!support) return false;
    BStr name(service);
    VARIANT_BOOL answer = VARIANT_FALSE;
    // Only S_OK together with a true answer counts. Any other result, S_FALSE included, gives
    // false.
    return support->SupportsService(name.get(), &answer) == S_OK && answer != VARIANT_FALSE;
}

TFlowRunResult IProcessFlow_Internal::RunInternal(bool forceThis, bool wholeStage, bool forceDependencies,
                                                  const IProcessFlowRunner& runner) const {
    // The three flags go in parameter order, with the runner last.
    return Call<TFlowRunResult>(0x7C453, forceThis, wholeStage, forceDependencies, runner.Get());
}

TFlowRunResult IProcessFlow_Internal::RunDependencies(bool force, const IProcessFlowRunner& runner) const {
    return Call<TFlowRunResult>(0x7C45B, force, runner.Get());
}

} // namespace tarsen
