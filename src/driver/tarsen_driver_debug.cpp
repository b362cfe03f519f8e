// Run control of a processor core through its debug control register (address 64, 8 bits wide, behind
// the host device), and the neutral answers to the other processor questions.
#include "driver/tarsen_driver.h"

namespace tarsen {

using namespace com;

namespace {
// Reads and writes use the same address and width pair, so both reach the same 8-bit register.
constexpr int32_t kControlRegisterAddress = 64;
constexpr int32_t kControlRegisterWidth = 8;
} // namespace

void TTarsenDriver::ReadControlRegister() {
    // The value read is cut to its low 8 bits by the cast.
    FControlRegister =
        static_cast<uint8_t>(FTarsenDevice.RegisterRead(kControlRegisterAddress, kControlRegisterWidth));
}

void TTarsenDriver::WriteControlRegister() {
    FTarsenDevice.RegisterWrite(kControlRegisterAddress, kControlRegisterWidth, FControlRegister);
}

void TTarsenDriver::OpenWithDevice() {
    OpenChannel();
    FTarsenDevice.BeginDeviceAccess();
}

void TTarsenDriver::CloseWithDevice() {
    FTarsenDevice.EndDeviceAccess();
    CloseChannel();
}

// When no host device is attached the channel is unassigned and no scan takes place. Otherwise
// instruction value 2 is scanned into the device's instruction register at its chain position.
void TTarsenDriver::ResetTarsenRegisters() {
    OpenChannel();
    IJTagChannel channel = DeviceChannel();
    if (channel.Assigned()) channel.ScanIR(2, DeviceChainIndex());
    CloseChannel();
}

// Example: reading 0x6B clears the five listed bits and leaves 0x40. Adding enable and request
// then gives 0x54. The read after the write picks up what the device reports, such as the
// acknowledge bit.
void TTarsenDriver::PauseProcessor() {
    OpenChannel();
    ReadControlRegister();
    for (auto bit : {eCtrl_StepCounterBreakpointEnable, eCtrl_Reset, eCtrl_DebugAcknowledge, eCtrl_DebugStep,
                     eCtrl_DebuggerProgramSelect})
        SetControlBit(bit, false);
    SetControlBit(eCtrl_DebugEnable, true);
    SetControlBit(eCtrl_DebugRequest, true);
    WriteControlRegister();
    ReadControlRegister();
    CloseChannel();
}

// The processor is paused first. The first write sets request and enable with the step bit as read
// back after the pause, and the second write adds the step bit. The step bit is left set.
void TTarsenDriver::SingleStepProcessor() {
    OpenChannel();
    PauseProcessor();
    ReadControlRegister();
    SetControlBit(eCtrl_Reset, false);
    SetControlBit(eCtrl_DebugRequest, true);
    SetControlBit(eCtrl_DebugEnable, true);
    WriteControlRegister();
    SetControlBit(eCtrl_DebugStep, true);
    WriteControlRegister();
    ReadControlRegister();
    CloseChannel();
}

// Unlike SingleStepProcessor, this does not pause first. Its four writes raise program select,
// then step, then drop both, so the register ends with neither bit set.
void TTarsenDriver::RunSingleStepInSubstitutionRegister() {
    OpenChannel();
    ReadControlRegister();
    SetControlBit(eCtrl_Reset, false);
    SetControlBit(eCtrl_DebugRequest, true);
    SetControlBit(eCtrl_DebugEnable, true);
    WriteControlRegister();
    SetControlBit(eCtrl_DebuggerProgramSelect, true);
    WriteControlRegister();
    SetControlBit(eCtrl_DebugStep, true);
    WriteControlRegister();
    SetControlBit(eCtrl_DebuggerProgramSelect, false);
    SetControlBit(eCtrl_DebugStep, false);
    WriteControlRegister();
    ReadControlRegister();
    CloseChannel();
}

// Reset is pulsed: one write with the bit set, then one with it clear, after the pause has set
// enable and request.
void TTarsenDriver::ResetProcessor() {
    OpenChannel();
    PauseProcessor();
    SetControlBit(eCtrl_Reset, true);
    WriteControlRegister();
    SetControlBit(eCtrl_Reset, false);
    WriteControlRegister();
    ReadControlRegister();
    CloseChannel();
}

void TTarsenDriver::ContinueProcessor() {
    OpenChannel();
    ReadControlRegister();
    // Clearing enable and request here only affects the cached copy. They are set again before
    // anything is written.
    for (auto bit :
         {eCtrl_StepCounterBreakpointEnable, eCtrl_Reset, eCtrl_DebugEnable, eCtrl_DebugAcknowledge,
          eCtrl_DebugRequest, eCtrl_DebugStep, eCtrl_DebuggerProgramSelect})
        SetControlBit(bit, false);
    SetControlBit(eCtrl_DebugEnable, true);
    SetControlBit(eCtrl_DebugRequest, true);
    // Request is raised in one write and dropped in the next. Enable stays set, and the named bits
    // cleared above are written as clear.
    WriteControlRegister();
    SetControlBit(eCtrl_DebugRequest, false);
    WriteControlRegister();
    ReadControlRegister();
    CloseChannel();
}

void TTarsenDriver::RunSteps(int32_t Count) {
    OpenChannel();
    ReadControlRegister();
    PauseProcessor();
    SetControlBit(eCtrl_Reset, false);
    SetControlBit(eCtrl_DebugRequest, true);
    SetControlBit(eCtrl_DebugEnable, true);
    WriteControlRegister();
    SetControlBit(eCtrl_DebugStep, true);
    // Each pass writes the same byte with the step bit set. Count 3 gives three identical writes,
    // and Count 0 or less gives none, which leaves the processor paused. The step bit stays set
    // afterwards.
    for (int32_t i = 0; i < Count; ++i)
        WriteControlRegister();
    ReadControlRegister();
    CloseChannel();
}

bool TTarsenDriver::ProcessorIsPaused() {
    OpenChannel();
    ReadControlRegister();
    // Enable alone is not enough: the device must also report acknowledge. For example, 0x18
    // counts as paused and 0x10 does not.
    const bool paused = GetControlBit(eCtrl_DebugEnable) && GetControlBit(eCtrl_DebugAcknowledge);
    CloseChannel();
    return paused;
}

bool TTarsenDriver::ProcessorIsReset() {
    OpenChannel();
    ReadControlRegister();
    const bool reset = GetControlBit(eCtrl_Reset);
    CloseChannel();
    return reset;
}

bool TTarsenDriver::ProcessorIsRunning() {
    // This reads the register twice, in two channel sessions. Example: 0x20 is reset, so not
    // running; 0x18 is paused, so not running; 0x10 counts as running.
    if (ProcessorIsReset()) return false;
    return !ProcessorIsPaused();
}

// Register access checks the index against the register count; this driver has no registers.
bool TTarsenDriver::SetProcessorRegisterValue(int32_t Index, int32_t /*Value*/) {
    if (Index < 0 || Index >= GetProcessorRegisterCount()) return false;
    return false;
}

uint32_t TTarsenDriver::GetProcessorRegisterValue(int32_t Index) {
    if (Index < 0 || Index >= GetProcessorRegisterCount()) return 0;
    return 0;
}

bool TTarsenDriver::SetProcessorRegisterWideValue(int32_t Index, const std::string& /*Value*/) {
    if (Index < 0 || Index >= GetProcessorRegisterCount()) return false;
    return false;
}

std::string TTarsenDriver::GetProcessorRegisterWideValue(int32_t Index) {
    if (Index < 0 || Index >= GetProcessorRegisterCount()) return "0";
    return "0";
}

uint32_t TTarsenDriver::MemoryReadWord(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
uint32_t TTarsenDriver::MemoryWriteWord(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}

HRESULT TTarsenDriver::MemoryRead(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                  uint32_t* result) {
    // The result is zeroed before the attempt, so after a failure the caller sees 0. A null result
    // pointer is allowed.
    if (result) *result = 0;
    try {
        const uint32_t answer = MemoryReadWord(a, b, c, d, e);
        if (result) *result = answer;
        return S_OK;
    } catch (...) {
        // An exception of any type from MemoryReadWord ends up as this status. None escapes
        // through the COM boundary.
        return STATUS_OPERATION_FAILED;
    }
}

HRESULT TTarsenDriver::MemoryWrite(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                   uint32_t* result) {
    if (result) *result = 0;
    try {
        const uint32_t answer = MemoryWriteWord(a, b, c, d, e);
        if (result) *result = answer;
        return S_OK;
    } catch (...) {
        return STATUS_OPERATION_FAILED;
    }
}

} // namespace tarsen
