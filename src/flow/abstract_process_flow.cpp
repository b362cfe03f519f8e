/*
 * Gives a process flow its late-bound identity. It answers to the service name "ProcessFlow" in
 * any letter case as well as to its base's names. It also maps consecutive dispatch ids 0x7AF99
 * through 0x7AFBB onto its stage, run, state, report, hierarchy and dependency members. A call
 * arriving in DispatchMember tries that table first and passes any id not in it on to
 * TAbstractSupportService.
 */
#include "flow/abstract_process_flow.h"

#include "platform/files.h"

namespace tarsen {

using namespace com;

bool TAbstractProcessFlow::SupportsServiceName(const std::string& name) {
    return platform::SameTextIgnoringCase(name, "ProcessFlow") ||
           TAbstractSupportService::SupportsServiceName(name);
}

HRESULT TAbstractProcessFlow::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                             EXCEPINFO* excepInfo, uint32_t* argErr) {
    using T = TAbstractProcessFlow;
    // The table is a function-local static, so it is built once on first use and shared by every
    // instance. It has 35 entries, one per id.
    static const DispatchTable<T> Members = {
        {0x7AF99, Member<&T::StageName>},         {0x7AF9A, Member<&T::StageCaption>},
        {0x7AF9B, Member<&T::StageDescription>},  {0x7AF9C, Member<&T::InputDescription>},
        {0x7AF9D, Member<&T::OutputDescription>}, {0x7AF9E, Member<&T::CanRun>},
        {0x7AF9F, Member<&T::IsCategory>},        {0x7AFA0, Member<&T::Run>},
        {0x7AFA1, Member<&T::RunIfOutOfDate>},    {0x7AFA2, Member<&T::RunAll>},
        {0x7AFA3, Member<&T::RunWholeStage>},     {0x7AFA4, Member<&T::Stop>},
        {0x7AFA5, Member<&T::UpdateFlowState>},   {0x7AFA6, Member<&T::FlowState>},
        {0x7AFA7, Member<&T::IsRunning>},         {0x7AFA8, Member<&T::RunningStage>},
        {0x7AFA9, Member<&T::LastRunResult>},     {0x7AFAA, Member<&T::ClearLastRunResult>},
        {0x7AFAB, Member<&T::ProjectChanged>},    {0x7AFAC, Member<&T::SetBasePath>},
        {0x7AFAD, Member<&T::GetBasePath>},       {0x7AFAE, Member<&T::CanEditProperties>},
        {0x7AFAF, Member<&T::EditProperties>},    {0x7AFB0, Member<&T::ReportCount>},
        {0x7AFB1, Member<&T::ReportPath>},        {0x7AFB2, Member<&T::GetParentStage>},
        {0x7AFB3, Member<&T::SetParentStage>},    {0x7AFB4, Member<&T::GetChildStageCount>},
        {0x7AFB5, Member<&T::GetChildStage>},     {0x7AFB6, Member<&T::ClearChildren>},
        {0x7AFB7, Member<&T::AddChildStage>},     {0x7AFB8, Member<&T::GetDependenciesCount>},
        {0x7AFB9, Member<&T::GetDependency>},     {0x7AFBA, Member<&T::ClearDependencies>},
        {0x7AFBB, Member<&T::AddDependency>},
    };
    // An empty answer means the id is not in the table. Only then does the base get to handle it.
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return TAbstractSupportService::DispatchMember(member, params, result, excepInfo, argErr);
}

} // namespace tarsen
