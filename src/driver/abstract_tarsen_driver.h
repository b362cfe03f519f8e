// Host layer of the driver members (identifiers 7AFC9 to 7B00E and 7C288 to 7C81D): declares them and
// dispatches them; identifiers it does not know go down to the device-information layer.
#pragma once

#include "driver/abstract_device_information.h"

#include <string>

namespace tarsen {

// Abstract driver layer over TAbstractDeviceInformation: a concrete driver must define these
// seventy-eight members as well as the forty-six inherited getters before it can be created.
// Callers that go through automation reach all of them by identifier through one DispatchMember.
class TAbstractTarsenDriver : public TAbstractDeviceInformation {
public:
    virtual com::DispatchPtr GetTarsenDevice() = 0;
    // Takes the device as a com::DispatchPtr, the same type GetTarsenDevice returns; the bool
    // reports whether the implementation accepted it.
    virtual bool SetTarsenDevice(com::DispatchPtr Device) = 0;
    virtual bool Finalize() = 0;
    virtual uint32_t GetBitmapHandle() = 0;
    virtual bool SaveProcessorState() = 0;
    virtual bool RestoreProcessorState() = 0;
    virtual void CreateRackViewer() = 0;
    virtual com::DispatchPtr GetRackViewer() = 0;
    virtual bool Supports(const std::string& Name) = 0;
    virtual void ShowAboutDialog() = 0;
    virtual std::string VendorToolsDescriptor() = 0;
    virtual bool VendorToolsPresent() = 0;
    virtual bool VendorToolsUpToDate() = 0;
    // Register members address a register by Index; GetProcessorRegisterCount gives how many there
    // are, but the shown interface does not say what an index outside that count does.
    virtual bool SetProcessorRegisterValue(int32_t Index, int32_t Value) = 0;
    virtual uint32_t GetProcessorRegisterValue(int32_t Index) = 0;
    virtual uint32_t GetProcessorRegisterWidth(int32_t Index) = 0;
    virtual std::string GetProcessorRegisterName(int32_t Index) = 0;
    virtual std::string GetProcessorRegisterShortName(int32_t Index) = 0;
    virtual int32_t GetProcessorRegisterCount() = 0;
    virtual int32_t GetRegisterIndex_PC() = 0;
    virtual int32_t GetRegisterIndex_SP() = 0;
    virtual int32_t GetSoftBreakpointAddressByteAlign() = 0;
    // Memory-space members take a Space index in the same way, alongside GetMemorySpaceCount;
    // GetMemorySpace_Program returns one such index.
    virtual uint32_t GetMemorySpaceWidth(int32_t Space) = 0;
    virtual int16_t GetMemorySpaceKind(int32_t Space) = 0;
    virtual uint32_t GetMemorySpaceBytesPerUnit(int32_t Space) = 0;
    virtual std::string GetMemorySpaceName(int32_t Space) = 0;
    virtual std::string GetMemorySpaceShortName(int32_t Space) = 0;
    virtual int32_t GetMemorySpaceCount() = 0;
    virtual int32_t GetMemorySpace_Program() = 0;
    virtual bool InitDownload(int32_t Value) = 0;
    virtual bool FinishDownload(int32_t Value) = 0;
    virtual bool RunDiagnostic() = 0;
    virtual bool LittleEndian() = 0;
    virtual bool ResetDevice() = 0;
    virtual int16_t GetDeviceState() = 0;
    virtual int32_t ProgramDevice(const std::string& FileName) = 0;
    virtual uint32_t ReadUserCode() = 0;
    virtual com::DispatchPtr FlowStage_Build() = 0;
    virtual com::DispatchPtr FlowStage_Download() = 0;
    virtual std::string CoreGen_OutputExtension() = 0;
    virtual void ResetTarsenRegisters() = 0;
    virtual void SingleStepProcessor() = 0;
    virtual void RunSingleStepInSubstitutionRegister() = 0;
    virtual void ResetProcessor() = 0;
    virtual void PauseProcessor() = 0;
    virtual void ContinueProcessor() = 0;
    virtual void RunSteps(int32_t Count) = 0;
    virtual bool ProcessorIsPaused() = 0;
    virtual bool ProcessorIsReset() = 0;
    virtual bool ProcessorIsRunning() = 0;
    virtual bool ProcessorIsUsingReducedInstructionSet() = 0;
    virtual bool Flash_Reset() = 0;
    virtual int32_t Flash_Program(const std::string& FileName) = 0;
    virtual void Flash_Configure() = 0;
    // The wide-value pair passes the value as text rather than an integer, unlike the 32-bit pair
    // above.
    virtual bool SetProcessorRegisterWideValue(int32_t Index, const std::string& Value) = 0;
    virtual std::string GetProcessorRegisterWideValue(int32_t Index) = 0;
    virtual bool ConfigureFpgaProject(com::DispatchPtr Project) = 0;
    virtual bool ShowConfiguration() = 0;
    virtual void ShowCurrentSensePanel() = 0;
    virtual void ReleaseResources() = 0;
    virtual bool InvalidateResources() = 0;
    virtual void CustomAction_Execute(int32_t Index) = 0;
    // Returns nothing directly; all its results come back through the three bool and two string
    // references, which the caller must supply.
    virtual void CustomAction_GetState(int32_t Index, bool& First, bool& Second, bool& Third,
                                       std::string& FirstText, std::string& SecondText) = 0;
    // Of the three strings only the second is named as a file name; the interface gives no meaning
    // to the other two.
    virtual bool EPM_Download(const std::string& First, const std::string& FileName,
                              const std::string& Third) = 0;
    virtual bool EPM_InititateTest() = 0;
    virtual int32_t EPM_GetTestResult(int32_t Value) = 0;
    // Hands a callback object over as a com::DispatchPtr; the interface does not say when or how
    // often it is called.
    virtual void EPM_SetPercentCallBack(com::DispatchPtr Callback) = 0;
    virtual bool Flash_ResetForBitStream() = 0;
    virtual std::string GetEmbeddedConstraintFile() = 0;
    virtual void SetEmbeddedConstraintFile(const std::string& FileName) = 0;
    // Addresses are 64-bit and paired with a memory-space index, like GetMemorySpaceLength below;
    // the uint32_t result is the implementation's to define.
    virtual uint32_t AddSoftBreakpoint(int32_t Space, int64_t Address) = 0;
    virtual bool RemoveSoftBreakpoint(int32_t Space, int64_t Address, int32_t Value) = 0;
    virtual int64_t GetMemorySpaceLength(int32_t Space) = 0;
    virtual std::string GetFolder_Library() = 0;
    virtual com::DispatchPtr ClockCoreGenerator() = 0;
    virtual com::DispatchPtr ClockCoreTemplateGenerator() = 0;
    virtual com::DispatchPtr ClockGeneratorTargetCore() = 0;
    // The only generator member that takes an argument; Kind selects among results the
    // implementation defines.
    virtual com::DispatchPtr CustomCoreGenerator(int32_t Kind) = 0;

    // Adds "TarsenDriver" in front of the inherited names; see the .cpp for how the chain is asked
    // in order.
    bool SupportsServiceName(const std::string& name) override;

protected:
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;
};

} // namespace tarsen
