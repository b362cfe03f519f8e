// Holders of the host's JTAG objects: the host device on the chain (ITarsenDevice), its channel
// (IJTagChannel) and the host's JTAG device object (IJTagDevice). Each is one counted reference that may be
// empty; every operation is one late-bound call with the host's member identifier.
#pragma once

#include "host/host_object.h"
#include "platform/interfaces.h"

#include <string>

namespace tarsen {

// TAP state codes of the channel.
enum TTapState : int32_t {
    // The codes run from 0 to 16 with no gaps and index TapStateName's table in this order. Adding
    // or moving a state means changing that table and its bound of 17 as well.
    eTap_Undefined = 0,
    eTap_Reset,
    // The register read and the configuration reset park in this state before their scans.
    eTap_Idle,
    eTap_DRSelect,
    eTap_DRCapture,
    // IsDeviceConfigured goes to this state after loading CHECK_STATUS and before shifting the
    // status bits out.
    eTap_DRShift,
    eTap_DRExit1,
    eTap_DRPause,
    eTap_DRExit2,
    eTap_DRUpdate,
    eTap_IRSelect,
    eTap_IRCapture,
    eTap_IRShift,
    eTap_IRExit1,
    eTap_IRPause,
    eTap_IRExit2,
    eTap_IRUpdate,
};
const char* TapStateName(int32_t state); // "UNDEFINED" ... "IRUPDATE"; "" out of range

// Declared ahead because IJTagChannel::GetDevice returns it by value. GetDevice's body is in the
// source file, after the full type.
class IJTagDevice;

// The cable port's number (member 2 of the port GetPort answers; our choice).
constexpr com::DISPID kJtagPort_Number = 2;

class IJTagChannel : public THostObject {
public:
    using THostObject::THostObject;

    bool Open() const { return Call<bool>(0x7AE81); }
    void Close() const { Call(0x7AE82); }
    // IsDeviceConfigured adds this count minus the chain index to its shift length, one BYPASS bit
    // per device on the TDO side.
    int32_t GetDeviceCount() const { return Call<int32_t>(0x7AF1A); }
    IJTagDevice GetDevice(int32_t index) const;
    void Reset() const { Call(0x7AF1D); }
    void ScanIR(int32_t instruction, int32_t index) const { Call(0x7AF31, instruction, index); }
    // The arguments are the value shifted in, its length in bits and the chain index.
    // ReadDeviceRegister32 shifts 32 zero bits and returns the captured value.
    int32_t ScanDR(int32_t value, int32_t bits, int32_t index) const {
        return Call<int32_t>(0x7AF2F, value, bits, index);
    }
    void ShiftDR(int32_t value, int32_t bits, int32_t index) const { Call(0x7AF24, value, bits, index); }
    int32_t ShiftDRCapture(int32_t value, int32_t bits, int32_t index) const {
        return Call<int32_t>(0x7AF25, value, bits, index);
    }
    std::string ShiftDRString(const std::string& bits, int32_t index) const {
        return Call<std::string>(0x7AF27, bits, index);
    }
    // IsDeviceConfigured calls this as (1, count, false). It reads the first character of the
    // returned text as the last bit shifted out.
    std::string ShiftChainBits(int32_t first, int32_t count, bool third) const {
        return Call<std::string>(0x7AF23, first, count, third);
    }
    void TransitionState(int32_t from, int32_t to) const { Call(0x7AF35, from, to); }
    void GotoState(int32_t state) const { Call(0x7AF36, state); }
    void ParkInState(int32_t state) const { Call(0x7AF37, state); }
    void Clock(int32_t tms) const { Call(0x7AF38, tms); }
    com::DispatchPtr GetPort() const { return Call<com::DispatchPtr>(0x7AF3B); }

    // The pin-access interface; an error when the channel lacks it.
    com::ComPtr<com::IJTagPinAccess> PinAccess() const;
};

class IJTagDevice : public THostObject {
public:
    using THostObject::THostObject;

    com::DispatchPtr Entity() const { return Call<com::DispatchPtr>(0x7AEFE); }
    com::DispatchPtr DeviceInformation() const { return Call<com::DispatchPtr>(0x7AEFF); }
    int32_t ChainPositionA() const { return Call<int32_t>(0x7AF00); }
    int32_t ChainPositionB() const { return Call<int32_t>(0x7AF04); }
    std::string Description() const { return Call<std::string>(0x7AF06); }
    bool CapturePinStates(com::IDispatch* entity) const { return Call<bool>(0x7AF0E, entity); }
    void Refresh() const { Call(0x7AF14); }
};

// The device DownloadViaJTag drives, calling Reset, then Program, then State.
class ITarsenDevice : public THostObject {
public:
    using THostObject::THostObject;

    int32_t ChainIndex() const { return Call<int32_t>(0x7AF4D); }
    // Wraps whatever pointer the host returns. Callers such as ReadDeviceRegister32 check Assigned
    // before using the channel.
    IJTagChannel Channel() const { return IJTagChannel(Call<com::DispatchPtr>(0x7AF4E)); }
    com::DispatchPtr Driver() const { return Call<com::DispatchPtr>(0x7AF53); }
    // DownloadViaJTag treats false and a thrown std::exception alike as a failed reset.
    bool Reset() const { return Call<bool>(0x7AF54); }
    // DownloadViaJTag counts 2, the value of eDeviceState_Configured, as a successful download.
    int32_t State() const { return Call<int32_t>(0x7AF55); }
    // DownloadViaJTag takes the result as the number of bits sent and uses it for the throughput
    // line.
    int32_t Program(const std::string& fileName) const { return Call<int32_t>(0x7AF56, fileName); }
    com::DispatchPtr ProcessorRegister(int32_t index) const { return Call<com::DispatchPtr>(0x7AF6D, index); }
    int32_t RegisterRead(int32_t address, int32_t width) const {
        return Call<int32_t>(0x7AF72, address, width);
    }
    void RegisterWrite(int32_t address, int32_t width, int32_t value) const {
        Call(0x7AF73, address, width, value);
    }
    void BeginDeviceAccess() const { Call(0x7AF7B); }
    void EndDeviceAccess() const { Call(0x7AF7C); }
    std::string DeviceName() const { return Call<std::string>(0x7AE54); }
    // Appears in DownloadViaJTag's error boxes, after the failure text.
    std::string DeviceDescription() const { return Call<std::string>(0x7AE55); }
    std::string FamilyName() const { return Call<std::string>(0x7AE56); }
    std::string LibraryName() const { return Call<std::string>(0x7AE58); }
    std::string VendorName() const { return Call<std::string>(0x7AE6F); }
    std::string DownloadFileExtensions() const { return Call<std::string>(0x7AE74); }
};

} // namespace tarsen
