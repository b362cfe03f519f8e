// TTarsenDriver: the generic driver. Default answers for every driver operation, the host-device holder,
// the flows, the rack viewer and the run-control sequences over a processor's debug control register.
#pragma once

#include "driver/abstract_tarsen_driver.h"
#include "jtag/jtag_holders.h"
#include "platform/bitmap.h"

#include <memory>
#include <string>

namespace tarsen {

// TRackForm stays incomplete in this header. That works because FRackForm holds it through
// std::unique_ptr and the destructor is declared out of line, so the deleter is only needed where
// the type is complete.
class TRackForm;

// Bits of the debug control register.
enum TControlRegisterBit : uint8_t {
    eCtrl_DebuggerProgramSelect = 0x01,
    eCtrl_DebugStep = 0x02,
    eCtrl_DebugRequest = 0x04,
    eCtrl_DebugAcknowledge = 0x08,
    eCtrl_DebugEnable = 0x10,
    eCtrl_Reset = 0x20,
    eCtrl_StepCounterBreakpointEnable = 0x80,
};

// Run control works on a cached copy of the debug control register. Each sequence reads it from
// the device, edits bits in FControlRegister, writes the whole byte back and reads it again.
// Derived drivers change behaviour by overriding the protected virtuals.
class TTarsenDriver : public TAbstractTarsenDriver, public com::IMemoryAccess {
public:
    explicit TTarsenDriver(const std::string& coreExt);
    ~TTarsenDriver() override;

    // IUnknown on every interface: add-reference and release answer -1 and change nothing.
    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override {
        return TAbstractSupportService::QueryInterface(iid, object);
    }
    // Because neither count ever changes, no Release call destroys the driver, and whoever created
    // it must destroy it.
    com::ULONG AddRef() override { return 0xFFFFFFFFu; }
    com::ULONG Release() override { return 0xFFFFFFFFu; }

    // IMemoryAccess
    com::HRESULT MemoryRead(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                            uint32_t* result) override;
    // Like MemoryRead, the word produced by MemoryWriteWord is passed out through result.
    com::HRESULT MemoryWrite(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                             uint32_t* result) override;

    // Device information (defaults)
    virtual uint32_t GetIdCode() override;
    virtual std::string GetDeviceName() override;
    virtual std::string GetDeviceDescription() override;
    virtual std::string GetFamilyName() override;
    virtual std::string GetFamilyDescription() override;
    virtual std::string GetLibraryName() override;
    virtual std::string GetVendorPrimitiveLibraryName() override;
    virtual std::string GetBaseName() override;
    virtual int32_t GetEquivalentGatesForBase() override;
    virtual int32_t GetMaxIOForBase() override;
    virtual std::string GetPackageTypeId() override;
    virtual std::string GetPackageTypeName() override;
    virtual std::string GetPackageTypeDescription() override;
    virtual std::string GetPackageId() override;
    virtual std::string GetPackageName() override;
    virtual std::string GetPackageDescription() override;
    virtual std::string GetPackageDimensions() override;
    virtual std::string GetTemperatureGradeId() override;
    virtual std::string GetTemperatureGradeName() override;
    virtual std::string GetTemperatureGradeDescription() override;
    virtual std::string GetSpeedGradeId() override;
    virtual std::string GetSpeedGradeName() override;
    virtual std::string GetSpeedGradeDescription() override;
    virtual std::string GetOptionDesignatorId() override;
    virtual std::string GetOptionDesignatorName() override;
    virtual std::string GetOptionDesignatorDescription() override;
    virtual std::string GetBSDLFilename() override;
    virtual com::DispatchPtr GetBSDLEntity() override;
    virtual std::string GetVendorName() override;
    virtual int32_t GetInstructionLength() override;
    virtual int32_t GetDevicePinCount() override;
    virtual int32_t GetDeviceIOCount() override;
    virtual com::DispatchPtr GetDevicePin(int32_t Index) override;
    virtual std::string GetDownloadFileExtensions() override;
    virtual int32_t GetDSPMultiplierCount() override;
    virtual int32_t GetClockManagerCount() override;
    virtual int32_t GetMemorySize() override;
    virtual bool GetTerminationSupport() override;
    virtual int32_t GetGlobalClockCount() override;
    virtual int32_t GetConfigMemorySize() override;
    virtual int32_t GetDiffPairCount() override;
    virtual int32_t GetHighSpeedDiffPairCount() override;
    virtual int32_t GetIOStandardCount() override;
    virtual com::DispatchPtr GetIOStandard(int32_t Index) override;
    virtual std::string GetDeviceDisplayName() override;
    virtual std::string GetDeviceParameter(const std::string& Name) override;

    // Driver operations (defaults)
    virtual com::DispatchPtr GetTarsenDevice() override;
    virtual bool SetTarsenDevice(com::DispatchPtr Device) override;
    virtual bool Finalize() override;
    virtual uint32_t GetBitmapHandle() override;
    virtual bool SaveProcessorState() override;
    virtual bool RestoreProcessorState() override;
    virtual void CreateRackViewer() override;
    virtual com::DispatchPtr GetRackViewer() override;
    virtual bool Supports(const std::string& Name) override;
    virtual void ShowAboutDialog() override;
    virtual std::string VendorToolsDescriptor() override;
    virtual bool VendorToolsPresent() override;
    virtual bool VendorToolsUpToDate() override;
    virtual bool SetProcessorRegisterValue(int32_t Index, int32_t Value) override;
    virtual uint32_t GetProcessorRegisterValue(int32_t Index) override;
    virtual uint32_t GetProcessorRegisterWidth(int32_t Index) override;
    virtual std::string GetProcessorRegisterName(int32_t Index) override;
    virtual std::string GetProcessorRegisterShortName(int32_t Index) override;
    virtual int32_t GetProcessorRegisterCount() override;
    virtual int32_t GetRegisterIndex_PC() override;
    virtual int32_t GetRegisterIndex_SP() override;
    virtual int32_t GetSoftBreakpointAddressByteAlign() override;
    virtual uint32_t GetMemorySpaceWidth(int32_t Space) override;
    virtual int16_t GetMemorySpaceKind(int32_t Space) override;
    virtual uint32_t GetMemorySpaceBytesPerUnit(int32_t Space) override;
    virtual std::string GetMemorySpaceName(int32_t Space) override;
    virtual std::string GetMemorySpaceShortName(int32_t Space) override;
    virtual int32_t GetMemorySpaceCount() override;
    virtual int32_t GetMemorySpace_Program() override;
    virtual bool InitDownload(int32_t Value) override;
    virtual bool FinishDownload(int32_t Value) override;
    virtual bool RunDiagnostic() override;
    virtual bool LittleEndian() override;
    virtual bool ResetDevice() override;
    virtual int16_t GetDeviceState() override;
    virtual int32_t ProgramDevice(const std::string& FileName) override;
    virtual uint32_t ReadUserCode() override;
    virtual com::DispatchPtr FlowStage_Build() override;
    virtual com::DispatchPtr FlowStage_Download() override;
    virtual std::string CoreGen_OutputExtension() override;
    virtual void ResetTarsenRegisters() override;
    virtual void SingleStepProcessor() override;
    virtual void RunSingleStepInSubstitutionRegister() override;
    virtual void ResetProcessor() override;
    virtual void PauseProcessor() override;
    virtual void ContinueProcessor() override;
    virtual void RunSteps(int32_t Count) override;
    virtual bool ProcessorIsPaused() override;
    virtual bool ProcessorIsReset() override;
    virtual bool ProcessorIsRunning() override;
    virtual bool ProcessorIsUsingReducedInstructionSet() override;
    virtual bool Flash_Reset() override;
    virtual int32_t Flash_Program(const std::string& FileName) override;
    virtual void Flash_Configure() override;
    virtual bool SetProcessorRegisterWideValue(int32_t Index, const std::string& Value) override;
    virtual std::string GetProcessorRegisterWideValue(int32_t Index) override;
    virtual bool ConfigureFpgaProject(com::DispatchPtr Project) override;
    virtual bool ShowConfiguration() override;
    virtual void ShowCurrentSensePanel() override;
    virtual void ReleaseResources() override;
    virtual bool InvalidateResources() override;
    virtual void CustomAction_Execute(int32_t Index) override;
    virtual void CustomAction_GetState(int32_t Index, bool& First, bool& Second, bool& Third,
                                       std::string& FirstText, std::string& SecondText) override;
    virtual bool EPM_Download(const std::string& First, const std::string& FileName,
                              const std::string& Third) override;
    virtual bool EPM_InititateTest() override;
    virtual int32_t EPM_GetTestResult(int32_t Value) override;
    virtual void EPM_SetPercentCallBack(com::DispatchPtr Callback) override;
    virtual bool Flash_ResetForBitStream() override;
    virtual std::string GetEmbeddedConstraintFile() override;
    virtual void SetEmbeddedConstraintFile(const std::string& FileName) override;
    virtual uint32_t AddSoftBreakpoint(int32_t Space, int64_t Address) override;
    virtual bool RemoveSoftBreakpoint(int32_t Space, int64_t Address, int32_t Value) override;
    virtual int64_t GetMemorySpaceLength(int32_t Space) override;
    virtual std::string GetFolder_Library() override;
    virtual com::DispatchPtr ClockCoreGenerator() override;
    virtual com::DispatchPtr ClockCoreTemplateGenerator() override;
    virtual com::DispatchPtr ClockGeneratorTargetCore() override;
    virtual com::DispatchPtr CustomCoreGenerator(int32_t Kind) override;

    // Debug control register properties: setting one changes FControlRegister only.
    bool GetControlBit(TControlRegisterBit bit) const { return (FControlRegister & bit) != 0; }
    // The cast back to uint8_t is needed because ~bit and the | and & operands are promoted to
    // int. Example: from 0x14, setting eCtrl_DebugStep gives 0x16, and then clearing
    // eCtrl_DebugEnable gives 0x06. The device sees none of this until WriteControlRegister runs.
    void SetControlBit(TControlRegisterBit bit, bool value) {
        FControlRegister = value ? uint8_t(FControlRegister | bit) : uint8_t(FControlRegister & ~bit);
    }
    // This is the byte the next WriteControlRegister sends. It is only as fresh as the last
    // ReadControlRegister plus the local edits made since.
    uint8_t ControlRegister() const { return FControlRegister; }

    // The device's channel (empty without a host device) and chain index (0 without one).
    IJTagChannel DeviceChannel() const;
    int32_t DeviceChainIndex() const;
    // This hands out a reference to the held device, so it stays valid only as long as this driver
    // does.
    const ITarsenDevice& TarsenDevice() const { return FTarsenDevice; }
    // This tests the owned form only, not whether a rack view was ever wrapped around it.
    bool HasRackForm() const { return FRackForm != nullptr; }

protected:
    void* FindInterface(const com::GUID& iid) override;
    // The generic part of destruction: the pictures are freed and the rack viewer released. A driver with
    // objects of its own calls it first in its destructor, so that these go before its objects do; a
    // second call finds nothing left to release.
    void ReleaseAtDestruction();

    virtual int32_t RegisterAddressInstruction();
    virtual int32_t RegisterDataInstruction();
    virtual com::DispatchPtr GetProcessorInformation();
    virtual bool SupportsCPLD();
    virtual bool SupportsFPGA();
    virtual bool SupportsPROM();
    virtual bool SupportsPROC();
    virtual bool SupportsSPROC();
    virtual bool SupportsGPROC();
    virtual com::DispatchPtr CreateProcessFlow(int32_t Kind);
    // Wraps a rack form into the host-facing instrument view; empty when no view class is available.
    virtual com::DispatchPtr RackViewClass(TRackForm& form);
    // Ownership of the new form passes to the caller.
    virtual std::unique_ptr<TRackForm> CreateRackForm();
    // The pointer returned does not own the form.
    virtual TRackForm* GetRackForm();
    // The channel is opened before device access begins, and CloseWithDevice undoes the two steps
    // in reverse order. The pairs must match.
    virtual void OpenWithDevice();
    virtual void CloseWithDevice();
    // This sends the full cached byte, including bits that were only read and never edited.
    virtual void WriteControlRegister();
    // This replaces the whole cached byte, so any SetControlBit edits not yet written are lost.
    virtual void ReadControlRegister();
    // Every run-control method wraps its work in OpenChannel/CloseChannel. Several of them nest
    // another opening call inside, for example SingleStepProcessor calling PauseProcessor. An
    // override therefore has to accept nested open and close calls.
    virtual void OpenChannel();
    virtual void CloseChannel();
    // The default returns 0. Any exception thrown here or in MemoryWriteWord is caught by
    // MemoryRead/MemoryWrite and turned into a failure HRESULT.
    virtual uint32_t MemoryReadWord(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
    virtual uint32_t MemoryWriteWord(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);

    // This is the host device through which the control register is read and written, and whose
    // channel and chain index are used for instruction scans.
    ITarsenDevice FTarsenDevice;
    std::unique_ptr<platform::Bitmap> FDeviceImage;
    std::unique_ptr<platform::Bitmap> FDeviceAboutImage;
    THostObject FCallBack;
    std::string FCustomConstraintFile;
    com::DispatchPtr FBuildFlow;
    com::DispatchPtr FDownloadFlow;
    com::DispatchPtr FVerifyFlow;
    std::unique_ptr<TRackForm> FRackForm;
    com::DispatchPtr FRackView;
    // Starts at 0 and means nothing until the first ReadControlRegister. Every run-control
    // sequence refreshes it from the device before editing it, either directly or through
    // PauseProcessor.
    uint8_t FControlRegister = 0;
    std::string FCoreExt;

private:
    uint32_t FDeviceImageHandle = 0;
};

} // namespace tarsen
