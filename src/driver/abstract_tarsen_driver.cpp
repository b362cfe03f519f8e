/*
 * Tells whether this object answers to a service name, and sends automation member calls to the
 * driver members declared in the header. The identifiers form one run from 0x7AFC9 to 0x7B00E and
 * eight scattered ones from 0x7C288 upward. They are matched in a fixed table, and an identifier
 * the table lacks goes down to TAbstractDeviceInformation and then to the support-service layer.
 * So one driver object serves all three sets of members through a single DispatchMember entry. Its
 * service names are "TarsenDriver", "DeviceInformation" and those of the base.
 */
#include "driver/abstract_tarsen_driver.h"

#include "platform/files.h"

namespace tarsen {

using namespace com;

// Checks "TarsenDriver" first and then defers to the device-information layer, which in turn
// checks its own name and then the support-service layer's; each level adds exactly one name.
bool TAbstractTarsenDriver::SupportsServiceName(const std::string& name) {
    // The || stops early, so the lower layers are consulted only after this name fails to match.
    return platform::SameTextIgnoringCase(name, "TarsenDriver") ||
           TAbstractDeviceInformation::SupportsServiceName(name);
}

// Tries this layer's table first and then the lower layers in turn. Example: identifier 0x7AE60 is
// not in the table below, so it falls to TAbstractDeviceInformation::DispatchMember, whose table
// sends it to GetPackageId. An identifier found in none of the three layers gets whatever HRESULT
// the support-service layer gives.
HRESULT TAbstractTarsenDriver::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                              EXCEPINFO* excepInfo, uint32_t* argErr) {
    // Built once, on the first dispatch, and shared by all driver objects. It holds seventy-eight
    // entries, one per pure-virtual member of the header, in declaration order: seventy contiguous
    // identifiers followed by eight that are not contiguous. None overlaps the device-information
    // identifiers, so neither layer hides the other. Members with reference out-parameters, such
    // as CustomAction_GetState, are wired the same way as the rest, through Member.
    static const DispatchTable<TAbstractTarsenDriver> Members = {
        {0x7AFC9, Member<&TAbstractTarsenDriver::GetTarsenDevice>},
        {0x7AFCA, Member<&TAbstractTarsenDriver::SetTarsenDevice>},
        {0x7AFCB, Member<&TAbstractTarsenDriver::Finalize>},
        {0x7AFCC, Member<&TAbstractTarsenDriver::GetBitmapHandle>},
        {0x7AFCD, Member<&TAbstractTarsenDriver::SaveProcessorState>},
        {0x7AFCE, Member<&TAbstractTarsenDriver::RestoreProcessorState>},
        {0x7AFCF, Member<&TAbstractTarsenDriver::CreateRackViewer>},
        {0x7AFD0, Member<&TAbstractTarsenDriver::GetRackViewer>},
        {0x7AFD1, Member<&TAbstractTarsenDriver::Supports>},
        {0x7AFD2, Member<&TAbstractTarsenDriver::ShowAboutDialog>},
        {0x7AFD3, Member<&TAbstractTarsenDriver::VendorToolsDescriptor>},
        {0x7AFD4, Member<&TAbstractTarsenDriver::VendorToolsPresent>},
        {0x7AFD5, Member<&TAbstractTarsenDriver::VendorToolsUpToDate>},
        {0x7AFD6, Member<&TAbstractTarsenDriver::SetProcessorRegisterValue>},
        {0x7AFD7, Member<&TAbstractTarsenDriver::GetProcessorRegisterValue>},
        {0x7AFD8, Member<&TAbstractTarsenDriver::GetProcessorRegisterWidth>},
        {0x7AFD9, Member<&TAbstractTarsenDriver::GetProcessorRegisterName>},
        {0x7AFDA, Member<&TAbstractTarsenDriver::GetProcessorRegisterShortName>},
        {0x7AFDB, Member<&TAbstractTarsenDriver::GetProcessorRegisterCount>},
        {0x7AFDC, Member<&TAbstractTarsenDriver::GetRegisterIndex_PC>},
        {0x7AFDD, Member<&TAbstractTarsenDriver::GetRegisterIndex_SP>},
        {0x7AFDE, Member<&TAbstractTarsenDriver::GetSoftBreakpointAddressByteAlign>},
        {0x7AFDF, Member<&TAbstractTarsenDriver::GetMemorySpaceWidth>},
        {0x7AFE0, Member<&TAbstractTarsenDriver::GetMemorySpaceKind>},
        {0x7AFE1, Member<&TAbstractTarsenDriver::GetMemorySpaceBytesPerUnit>},
        {0x7AFE2, Member<&TAbstractTarsenDriver::GetMemorySpaceName>},
        {0x7AFE3, Member<&TAbstractTarsenDriver::GetMemorySpaceShortName>},
        {0x7AFE4, Member<&TAbstractTarsenDriver::GetMemorySpaceCount>},
        {0x7AFE5, Member<&TAbstractTarsenDriver::GetMemorySpace_Program>},
        {0x7AFE6, Member<&TAbstractTarsenDriver::InitDownload>},
        {0x7AFE7, Member<&TAbstractTarsenDriver::FinishDownload>},
        {0x7AFE8, Member<&TAbstractTarsenDriver::RunDiagnostic>},
        {0x7AFE9, Member<&TAbstractTarsenDriver::LittleEndian>},
        {0x7AFEA, Member<&TAbstractTarsenDriver::ResetDevice>},
        {0x7AFEB, Member<&TAbstractTarsenDriver::GetDeviceState>},
        {0x7AFEC, Member<&TAbstractTarsenDriver::ProgramDevice>},
        {0x7AFED, Member<&TAbstractTarsenDriver::ReadUserCode>},
        {0x7AFEE, Member<&TAbstractTarsenDriver::FlowStage_Build>},
        {0x7AFEF, Member<&TAbstractTarsenDriver::FlowStage_Download>},
        {0x7AFF0, Member<&TAbstractTarsenDriver::CoreGen_OutputExtension>},
        {0x7AFF1, Member<&TAbstractTarsenDriver::ResetTarsenRegisters>},
        {0x7AFF2, Member<&TAbstractTarsenDriver::SingleStepProcessor>},
        {0x7AFF3, Member<&TAbstractTarsenDriver::RunSingleStepInSubstitutionRegister>},
        {0x7AFF4, Member<&TAbstractTarsenDriver::ResetProcessor>},
        {0x7AFF5, Member<&TAbstractTarsenDriver::PauseProcessor>},
        {0x7AFF6, Member<&TAbstractTarsenDriver::ContinueProcessor>},
        {0x7AFF7, Member<&TAbstractTarsenDriver::RunSteps>},
        {0x7AFF8, Member<&TAbstractTarsenDriver::ProcessorIsPaused>},
        {0x7AFF9, Member<&TAbstractTarsenDriver::ProcessorIsReset>},
        {0x7AFFA, Member<&TAbstractTarsenDriver::ProcessorIsRunning>},
        {0x7AFFB, Member<&TAbstractTarsenDriver::ProcessorIsUsingReducedInstructionSet>},
        {0x7AFFC, Member<&TAbstractTarsenDriver::Flash_Reset>},
        {0x7AFFD, Member<&TAbstractTarsenDriver::Flash_Program>},
        {0x7AFFE, Member<&TAbstractTarsenDriver::Flash_Configure>},
        {0x7AFFF, Member<&TAbstractTarsenDriver::SetProcessorRegisterWideValue>},
        {0x7B000, Member<&TAbstractTarsenDriver::GetProcessorRegisterWideValue>},
        {0x7B001, Member<&TAbstractTarsenDriver::ConfigureFpgaProject>},
        {0x7B002, Member<&TAbstractTarsenDriver::ShowConfiguration>},
        {0x7B003, Member<&TAbstractTarsenDriver::ShowCurrentSensePanel>},
        {0x7B004, Member<&TAbstractTarsenDriver::ReleaseResources>},
        {0x7B005, Member<&TAbstractTarsenDriver::InvalidateResources>},
        {0x7B006, Member<&TAbstractTarsenDriver::CustomAction_Execute>},
        {0x7B007, Member<&TAbstractTarsenDriver::CustomAction_GetState>},
        {0x7B008, Member<&TAbstractTarsenDriver::EPM_Download>},
        {0x7B009, Member<&TAbstractTarsenDriver::EPM_InititateTest>},
        {0x7B00A, Member<&TAbstractTarsenDriver::EPM_GetTestResult>},
        {0x7B00B, Member<&TAbstractTarsenDriver::EPM_SetPercentCallBack>},
        {0x7B00C, Member<&TAbstractTarsenDriver::Flash_ResetForBitStream>},
        {0x7B00D, Member<&TAbstractTarsenDriver::GetEmbeddedConstraintFile>},
        {0x7B00E, Member<&TAbstractTarsenDriver::SetEmbeddedConstraintFile>},
        {0x7C288, Member<&TAbstractTarsenDriver::AddSoftBreakpoint>},
        {0x7C289, Member<&TAbstractTarsenDriver::RemoveSoftBreakpoint>},
        {0x7C28A, Member<&TAbstractTarsenDriver::GetMemorySpaceLength>},
        {0x7C580, Member<&TAbstractTarsenDriver::GetFolder_Library>},
        {0x7C5C0, Member<&TAbstractTarsenDriver::ClockCoreGenerator>},
        {0x7C5F3, Member<&TAbstractTarsenDriver::ClockCoreTemplateGenerator>},
        {0x7C61E, Member<&TAbstractTarsenDriver::ClockGeneratorTargetCore>},
        {0x7C81D, Member<&TAbstractTarsenDriver::CustomCoreGenerator>},
    };
    // Only an answer that tests false lets the call pass to the lower layer; a found identifier
    // returns here at once.
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    // Qualified so that the device-information version runs directly; an unqualified call would
    // re-enter this override through the virtual table.
    return TAbstractDeviceInformation::DispatchMember(member, params, result, excepInfo, argErr);
}

} // namespace tarsen
