/*
 * Implements a generic base driver for a device of the host, in which most operations answer fixed
 * defaults or forward to another of these methods, so overriding the latter changes both. The rest
 * ties the driver to a host device and its JTAG channel, owns the rack form and its instrument
 * view, builds the device picture, finds constraint files across several folders, answers
 * capability queries by name, and caches the build and download flows. Channel and rack work need
 * SetTarsenDevice first. A null device tears down the rack view and form, and so does destruction.
 */
#include "driver/tarsen_driver.h"

#include "driver/family_table.h"
#include "flow/toolchain.h"
#include "flow/vendor_tools.h"
#include "host/client.h"
#include "host/host_actions.h"
#include "host/parameter_list.h"
#include "platform/files.h"
#include "platform/guids.h"
#include "platform/host_services.h"
#include "viewer/instrument_view.h"
#include "viewer/rack_form.h"

#include <iterator>

namespace tarsen {

using namespace com;

// The core-generator extension is kept as given and answered by CoreGen_OutputExtension; the owner
// window is set only when the host client object is assigned.
TTarsenDriver::TTarsenDriver(const std::string& coreExt) : FCoreExt(coreExt) {
    FChecksCountOnDestroy = false;
    // The host application's window owns every window the library creates from now on.
    THostObject client = HostClient();
    if (client.Assigned()) platform::SetOwnerWindow(client.Call<int32_t>(0x1E6));
}

TTarsenDriver::~TTarsenDriver() {
    ReleaseAtDestruction();
}

// Drops both cached pictures and then the rack view and form; any exception from ReleaseResources
// is swallowed, because one leaving the destructor that calls this would end the program.
void TTarsenDriver::ReleaseAtDestruction() {
    FDeviceImage.reset();
    FDeviceAboutImage.reset();
    try {
        ReleaseResources();
    } catch (...) {
    }
}

// Only IMemoryAccess is answered by this object itself; every other interface id is looked up by
// the base service.
void* TTarsenDriver::FindInterface(const GUID& iid) {
    if (iid == IID_IMemoryAccess) return static_cast<IMemoryAccess*>(this);
    return TAbstractSupportService::FindInterface(iid);
}

// ---- defaults that answer a constant or another operation

uint32_t TTarsenDriver::GetIdCode() {
    return 0;
}
std::string TTarsenDriver::GetDeviceName() {
    return "Generic Tarsen Device";
}
// Forwards to GetDeviceName, so a driver that overrides only the name gets the same text here and
// from GetDeviceDisplayName.
std::string TTarsenDriver::GetDeviceDescription() {
    return GetDeviceName();
}
std::string TTarsenDriver::GetFamilyName() {
    return "";
}
std::string TTarsenDriver::GetFamilyDescription() {
    return "";
}
std::string TTarsenDriver::GetLibraryName() {
    return "";
}
std::string TTarsenDriver::GetVendorPrimitiveLibraryName() {
    return "";
}
std::string TTarsenDriver::GetBaseName() {
    return "";
}
int32_t TTarsenDriver::GetEquivalentGatesForBase() {
    return -1;
}
int32_t TTarsenDriver::GetMaxIOForBase() {
    return -1;
}
std::string TTarsenDriver::GetPackageTypeId() {
    return "Generic";
}
std::string TTarsenDriver::GetPackageTypeName() {
    return "Generic";
}
std::string TTarsenDriver::GetPackageTypeDescription() {
    return "Un-Classified Packages";
}
std::string TTarsenDriver::GetPackageId() {
    return "";
}
std::string TTarsenDriver::GetPackageName() {
    return "";
}
std::string TTarsenDriver::GetPackageDescription() {
    return "";
}
std::string TTarsenDriver::GetPackageDimensions() {
    return "? x ? mm";
}
std::string TTarsenDriver::GetTemperatureGradeId() {
    return "";
}
std::string TTarsenDriver::GetTemperatureGradeName() {
    return "";
}
std::string TTarsenDriver::GetTemperatureGradeDescription() {
    return "";
}
std::string TTarsenDriver::GetSpeedGradeId() {
    return "";
}
std::string TTarsenDriver::GetSpeedGradeName() {
    return "";
}
std::string TTarsenDriver::GetSpeedGradeDescription() {
    return "";
}
std::string TTarsenDriver::GetOptionDesignatorId() {
    return "";
}
std::string TTarsenDriver::GetOptionDesignatorName() {
    return "";
}
std::string TTarsenDriver::GetOptionDesignatorDescription() {
    return "";
}
std::string TTarsenDriver::GetBSDLFilename() {
    return "";
}
com::DispatchPtr TTarsenDriver::GetBSDLEntity() {
    return {};
}
int32_t TTarsenDriver::GetInstructionLength() {
    return 4;
}
int32_t TTarsenDriver::GetDevicePinCount() {
    return 0;
}
int32_t TTarsenDriver::GetDeviceIOCount() {
    return -1;
}
com::DispatchPtr TTarsenDriver::GetDevicePin(int32_t /*Index*/) {
    return {};
}
std::string TTarsenDriver::GetDownloadFileExtensions() {
    return "";
}
int32_t TTarsenDriver::GetDSPMultiplierCount() {
    return -1;
}
int32_t TTarsenDriver::GetClockManagerCount() {
    return -1;
}
int32_t TTarsenDriver::GetMemorySize() {
    return -1;
}
bool TTarsenDriver::GetTerminationSupport() {
    return false;
}
int32_t TTarsenDriver::GetGlobalClockCount() {
    return -1;
}
int32_t TTarsenDriver::GetConfigMemorySize() {
    return -1;
}
int32_t TTarsenDriver::GetDiffPairCount() {
    return -1;
}
int32_t TTarsenDriver::GetHighSpeedDiffPairCount() {
    return -1;
}
int32_t TTarsenDriver::GetIOStandardCount() {
    return 0;
}
com::DispatchPtr TTarsenDriver::GetIOStandard(int32_t /*Index*/) {
    return {};
}
std::string TTarsenDriver::GetDeviceDisplayName() {
    return GetDeviceName();
}
std::string TTarsenDriver::GetDeviceParameter(const std::string& /*Name*/) {
    return "";
}
bool TTarsenDriver::Finalize() {
    return false;
}
bool TTarsenDriver::SaveProcessorState() {
    return false;
}
bool TTarsenDriver::RestoreProcessorState() {
    return false;
}
void TTarsenDriver::ShowAboutDialog() {}
uint32_t TTarsenDriver::GetProcessorRegisterWidth(int32_t /*Index*/) {
    return 0;
}
std::string TTarsenDriver::GetProcessorRegisterName(int32_t /*Index*/) {
    return "";
}
std::string TTarsenDriver::GetProcessorRegisterShortName(int32_t Index) {
    return GetProcessorRegisterName(Index);
}
int32_t TTarsenDriver::GetProcessorRegisterCount() {
    return 0;
}
int32_t TTarsenDriver::GetRegisterIndex_PC() {
    return -1;
}
int32_t TTarsenDriver::GetRegisterIndex_SP() {
    return -1;
}
int32_t TTarsenDriver::GetSoftBreakpointAddressByteAlign() {
    return 1;
}
uint32_t TTarsenDriver::GetMemorySpaceWidth(int32_t /*Space*/) {
    return 0;
}
int16_t TTarsenDriver::GetMemorySpaceKind(int32_t /*Space*/) {
    return 0;
}
uint32_t TTarsenDriver::GetMemorySpaceBytesPerUnit(int32_t /*Space*/) {
    return 1;
}
std::string TTarsenDriver::GetMemorySpaceName(int32_t /*Space*/) {
    return "";
}
std::string TTarsenDriver::GetMemorySpaceShortName(int32_t Space) {
    return GetMemorySpaceName(Space);
}
int32_t TTarsenDriver::GetMemorySpaceCount() {
    return 0;
}
int32_t TTarsenDriver::GetMemorySpace_Program() {
    return -1;
}
bool TTarsenDriver::InitDownload(int32_t /*Value*/) {
    return true;
}
bool TTarsenDriver::FinishDownload(int32_t /*Value*/) {
    return true;
}
bool TTarsenDriver::RunDiagnostic() {
    return true;
}
bool TTarsenDriver::LittleEndian() {
    return false;
}
bool TTarsenDriver::ResetDevice() {
    return false;
}
int16_t TTarsenDriver::GetDeviceState() {
    return 0;
}
int32_t TTarsenDriver::ProgramDevice(const std::string& /*FileName*/) {
    return 0;
}
uint32_t TTarsenDriver::ReadUserCode() {
    return 0xFFFFFFFFu;
}
// Answers the extension given to the constructor.
std::string TTarsenDriver::CoreGen_OutputExtension() {
    return FCoreExt;
}
bool TTarsenDriver::ProcessorIsUsingReducedInstructionSet() {
    return false;
}
bool TTarsenDriver::Flash_Reset() {
    return false;
}
int32_t TTarsenDriver::Flash_Program(const std::string& /*FileName*/) {
    return 0;
}
void TTarsenDriver::Flash_Configure() {}
bool TTarsenDriver::ConfigureFpgaProject(com::DispatchPtr /*Project*/) {
    return false;
}
bool TTarsenDriver::ShowConfiguration() {
    return true;
}
void TTarsenDriver::ShowCurrentSensePanel() {}
bool TTarsenDriver::InvalidateResources() {
    return false;
}
void TTarsenDriver::CustomAction_Execute(int32_t /*Index*/) {}
bool TTarsenDriver::EPM_InititateTest() {
    return false;
}
int32_t TTarsenDriver::EPM_GetTestResult(int32_t /*Value*/) {
    return -1;
}
void TTarsenDriver::EPM_SetPercentCallBack(com::DispatchPtr Callback) {
    FCallBack = THostObject(std::move(Callback));
}
// Forwards to Flash_Reset, so overriding that one also changes this reset.
bool TTarsenDriver::Flash_ResetForBitStream() {
    return Flash_Reset();
}
// Only stored here; GetEmbeddedConstraintFile searches for this name before any name derived from
// the device.
void TTarsenDriver::SetEmbeddedConstraintFile(const std::string& FileName) {
    FCustomConstraintFile = FileName;
}
uint32_t TTarsenDriver::AddSoftBreakpoint(int32_t /*Space*/, int64_t /*Address*/) {
    return 0;
}
bool TTarsenDriver::RemoveSoftBreakpoint(int32_t /*Space*/, int64_t /*Address*/, int32_t /*Value*/) {
    return false;
}
int64_t TTarsenDriver::GetMemorySpaceLength(int32_t /*Space*/) {
    return 0;
}
com::DispatchPtr TTarsenDriver::ClockCoreGenerator() {
    return {};
}
com::DispatchPtr TTarsenDriver::ClockCoreTemplateGenerator() {
    return {};
}
com::DispatchPtr TTarsenDriver::ClockGeneratorTargetCore() {
    return {};
}
com::DispatchPtr TTarsenDriver::CustomCoreGenerator(int32_t /*Kind*/) {
    return {};
}

// ---- device information

std::string TTarsenDriver::GetVendorName() {
    // Looks the family name up in the family table; with no matching row the vendor is empty, and
    // the vendor-tool queries below then ask about an empty vendor name.
    const TFamilyRow* row = FindFamily(GetFamilyName());
    return row ? row->Vendor : "";
}

// ---- host device and life cycle

DispatchPtr TTarsenDriver::GetTarsenDevice() {
    return FTarsenDevice.Ptr();
}

// Stores the device and passes it on to an open rack form; a null device also tears down the rack
// view and form, and the answer is true in every case.
bool TTarsenDriver::SetTarsenDevice(DispatchPtr Device) {
    FTarsenDevice = ITarsenDevice(Device);
    if (FRackForm) FRackForm->SetTarsenDevice(Device);
    if (!Device) ReleaseResources();
    return true;
}

// Without a device the channel is empty and the chain index is 0, so callers check Assigned on the
// channel before using it.
IJTagChannel TTarsenDriver::DeviceChannel() const {
    if (!FTarsenDevice.Assigned()) return {};
    return FTarsenDevice.Channel();
}

int32_t TTarsenDriver::DeviceChainIndex() const {
    if (!FTarsenDevice.Assigned()) return 0;
    return FTarsenDevice.ChainIndex();
}

// Opening and closing do nothing when there is no device or the device has no channel.
void TTarsenDriver::OpenChannel() {
    IJTagChannel channel = DeviceChannel();
    if (channel.Assigned()) channel.Open();
}

void TTarsenDriver::CloseChannel() {
    IJTagChannel channel = DeviceChannel();
    if (channel.Assigned()) channel.Close();
}

void TTarsenDriver::ReleaseResources() {
    if (FRackView) {
        // The view owns the form: tell it to close, drop it and forget the form.
        DispatchPtr view = std::move(FRackView);
        // Both fields are emptied before the close call, so nothing left in the driver refers to
        // the form that the view owns.
        FRackView.reset();
        (void)FRackForm.release();
        com::Call(view.get(), 0x7AF98);
    } else {
        // Without a view the driver still owns the form, so resetting deletes it.
        FRackForm.reset();
    }
}

// ---- pictures and files

uint32_t TTarsenDriver::GetBitmapHandle() {
    // The picture is built once and cached. The generic base picture is required, and a family
    // picture in the library's DeviceImages folder, named after the family with ".bmp", is drawn
    // centred over it. A missing family picture leaves the base alone.
    if (!FDeviceImage) {
        const std::string base =
            platform::ResolveFileIgnoringCase(platform::HostSystemFolder() + "Generic_Hard_Device.bmp");
        if (base.empty()) return 0; // no picture yet; a later call tries again
        auto image = std::make_unique<platform::Bitmap>(platform::Bitmap::LoadFromFile(base));
        const std::string family = platform::ResolveFileIgnoringCase(GetFolder_Library() + "DeviceImages/" +
                                                                     GetFamilyName() + ".bmp");
        if (!family.empty()) image->DrawCentredWithoutCorners(platform::Bitmap::LoadFromFile(family));
        FDeviceImage = std::move(image);
    }
    return FDeviceImage->Handle();
}

std::string TTarsenDriver::GetFolder_Library() {
    // The address of a function linked into this library locates the module, so the folder is the
    // one holding the library file.
    return platform::ModuleFolderOf(reinterpret_cast<const void*>(&FindFamily)) + "Library/";
}

namespace {

// The folder of the embedded tools: the host's system folder when it holds "ToolchainManager.dll",
// else the folder of the first registered plug-in that holds it.
std::string EmbeddedToolsFolder() {
    // The system folder wins over any plug-in folder; when no folder holds the file the result is
    // empty, and FindLibraryFile then skips that place.
    const std::string system = platform::HostSystemFolder();
    if (platform::FileExistsIgnoringCase(system + "ToolchainManager.dll")) return system;
    std::string found;
    ForEachPluginRegistryFolder([&](const std::string& folder) {
        if (!platform::FileExistsIgnoringCase(folder + "ToolchainManager.dll")) return false;
        found = folder;
        return true;
    });
    return found;
}

// The path of a library file, or "" when none of the places holds it.
std::string FindLibraryFile(const std::string& name, const std::string& libraryFolder) {
    // Places are tried in order and the first hit wins: the name as given, the library's Embedded
    // folder, the host client's folder, then Library/Embedded under the embedded tools folder. For
    // example, "X.Constraint" that is missing from the first two but present in the client folder
    // resolves there, and the tools folder is never searched.
    if (name.empty()) return {};
    std::string found = platform::ResolveFileIgnoringCase(name);
    if (found.empty()) found = platform::ResolveFileIgnoringCase(libraryFolder + "Embedded/" + name);
    if (found.empty()) {
        const std::string clientFolder = HostClientFolder();
        if (!clientFolder.empty())
            found = platform::ResolveFileIgnoringCase(platform::IncludeTrailingSlash(clientFolder) + name);
    }
    if (found.empty()) {
        const std::string tools = EmbeddedToolsFolder();
        if (!tools.empty()) found = platform::ResolveFileIgnoringCase(tools + "Library/Embedded/" + name);
    }
    return found;
}

} // namespace

std::string TTarsenDriver::GetEmbeddedConstraintFile() {
    // The plug-in library's folder already ends in "Library/".
    const std::string library = GetFolder_Library();
    // A name set through SetEmbeddedConstraintFile is tried first; when it is found nowhere, the
    // search falls back to names derived from the device instead of failing.
    if (!FCustomConstraintFile.empty()) {
        const std::string found = FindLibraryFile(FCustomConstraintFile, library);
        if (!found.empty()) return found;
    }
    // Candidates are tried in this order, each with ".Constraint" appended: device name, the
    // ProcessorDeviceName parameter, base name, family name, and last the name from the processor
    // information. For a device "D" of family "F", "D.Constraint" found in any place wins over
    // "F.Constraint".
    std::vector<std::string> candidates = {GetDeviceName(), GetDeviceParameter("ProcessorDeviceName"),
                                           GetBaseName(), GetFamilyName()};
    // This candidate is added only when processor information exists; the base class answers none,
    // so only an override of GetProcessorInformation brings it in.
    if (DispatchPtr processor = GetProcessorInformation())
        candidates.push_back(com::Call<std::string>(processor.get(), 0x7AE54));
    for (const std::string& candidate : candidates) {
        const std::string found = FindLibraryFile(candidate + ".Constraint", library);
        if (!found.empty()) return found;
    }
    return {};
}

// ---- capability query

bool TTarsenDriver::Supports(const std::string& Name) {
    using platform::SameTextIgnoringCase;
    // The six device-kind names are compared ignoring case and answered by their own methods, all
    // of which answer false here.
    if (SameTextIgnoringCase(Name, "CPLD")) return SupportsCPLD();
    if (SameTextIgnoringCase(Name, "FPGA")) return SupportsFPGA();
    if (SameTextIgnoringCase(Name, "PROM")) return SupportsPROM();
    if (SameTextIgnoringCase(Name, "PROC")) return SupportsPROC();
    if (SameTextIgnoringCase(Name, "SPROC")) return SupportsSPROC();
    if (SameTextIgnoringCase(Name, "GPROC")) return SupportsGPROC();

    // Any name that names a toolchain is reported as unsupported before the host-action table is
    // consulted.
    if (!ToolchainNameOf(Name).empty()) return false;
    return kHostActions[ActionIndexOf(Name)].Supported; // a name not in the table is "None"
}

bool TTarsenDriver::SupportsCPLD() {
    return false;
}
bool TTarsenDriver::SupportsFPGA() {
    return false;
}
bool TTarsenDriver::SupportsPROM() {
    return false;
}
bool TTarsenDriver::SupportsPROC() {
    return false;
}
bool TTarsenDriver::SupportsSPROC() {
    return false;
}
bool TTarsenDriver::SupportsGPROC() {
    return false;
}

// ---- vendor tools

std::string TTarsenDriver::VendorToolsDescriptor() {
    // Each vendor-tool query works through the vendor name, so it depends on GetFamilyName finding
    // a family row.
    return VendorToolsDescriptorFor(GetVendorName());
}
bool TTarsenDriver::VendorToolsPresent() {
    return VendorToolsPresentFor(GetVendorName());
}
bool TTarsenDriver::VendorToolsUpToDate() {
    return VendorToolsUpToDateFor(GetVendorName());
}

// ---- JTAG download helpers of the generic driver

bool TTarsenDriver::EPM_Download(const std::string& /*First*/, const std::string& FileName,
                                 const std::string& /*Third*/) {
    // Success needs a reset that succeeds and then a device state of 2 after programming; the
    // value ProgramDevice returns does not decide it. With the defaults here ResetDevice answers
    // false, so the answer is false.
    bool answer = false;
    if (ResetDevice()) {
        ProgramDevice(FileName);
        answer = GetDeviceState() == 2;
    }
    return answer;
}

void TTarsenDriver::CustomAction_GetState(int32_t /*Index*/, bool& First, bool& /*Second*/, bool& Third,
                                          std::string& /*FirstText*/, std::string& /*SecondText*/) {
    // Only the first and third flags are cleared; the second flag and both texts keep whatever the
    // caller passed in.
    First = false;
    Third = false;
}

// ---- flows

DispatchPtr TTarsenDriver::CreateProcessFlow(int32_t /*Kind*/) {
    return {};
}

DispatchPtr TTarsenDriver::FlowStage_Build() {
    // Each flow is made once and cached, but while CreateProcessFlow answers empty, as it does
    // here, every call asks again. Kind 0 is the build flow and kind 1 the download flow.
    if (!FBuildFlow) FBuildFlow = CreateProcessFlow(0);
    return FBuildFlow;
}

DispatchPtr TTarsenDriver::FlowStage_Download() {
    if (!FDownloadFlow) FDownloadFlow = CreateProcessFlow(1);
    return FDownloadFlow;
}

// ---- rack viewer

DispatchPtr TTarsenDriver::GetRackViewer() {
    // Empty until CreateRackViewer succeeds, and empty again after ReleaseResources.
    return FRackView;
}

TRackForm* TTarsenDriver::GetRackForm() {
    return FRackForm.get();
}

void TTarsenDriver::CreateRackViewer() {
    // A form that already exists is kept, so repeated calls neither make a second form nor display
    // it again; the view is made only when the form could be made.
    if (FRackForm) return;
    FRackForm = CreateRackForm();
    if (FRackForm) {
        FRackForm->Display(FTarsenDevice.Ptr());
        FRackView = RackViewClass(*FRackForm);
    }
}

std::unique_ptr<TRackForm> TTarsenDriver::CreateRackForm() {
    // Each step needs the previous one: a channel, then the device at this driver's chain index on
    // it, then that device's boundary-scan entity. A missing channel or device gives no form
    // without a message, while a missing entity also shows an error box.
    IJTagChannel channel = DeviceChannel();
    if (!channel.Assigned()) return nullptr;
    IJTagDevice device = channel.GetDevice(DeviceChainIndex());
    if (!device.Assigned()) return nullptr;
    DispatchPtr entity = device.Entity();
    if (!entity) {
        platform::ShowMessageBox("Failed To find Boundary Scan data for Device\r\r" +
                                     std::string("Device:  ") + FTarsenDevice.DeviceName(),
                                 "Error", platform::MB_OK);
        return nullptr;
    }
    std::unique_ptr<TRackForm> form = CreateHardDeviceViewerForm(FTarsenDevice.Ptr(), device.Ptr());
    form->SetState_Controls();
    return form;
}

// Wraps the form in an instrument view that is given a pointer to the form; once that view exists,
// ReleaseResources treats the form as owned by it.
DispatchPtr TTarsenDriver::RackViewClass(TRackForm& form) {
    return MakeRackInstrumentView(&form);
}

// ---- processor information

int32_t TTarsenDriver::RegisterAddressInstruction() {
    return 3;
}
int32_t TTarsenDriver::RegisterDataInstruction() {
    return 4;
}
// Empty here, which also keeps the processor candidate out of GetEmbeddedConstraintFile.
DispatchPtr TTarsenDriver::GetProcessorInformation() {
    return {};
}

} // namespace tarsen
