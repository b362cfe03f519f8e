// Holders of the boundary-scan objects and device pins as the pins panel reaches them: through the
// JTAG device object, late-bound by member identifier. Entity members and device pins belong to their
// owners and are not counted.
#pragma once

#include "host/host_object.h"

#include <cstdint>
#include <string>

namespace tarsen {

// A boundary-register cell; each getter is a late-bound call by member identifier on the wrapped
// host object, so a wrong identifier shows up only at run time.
class IBoundaryCell : public THostObject {
public:
    using THostObject::THostObject;
    int32_t GetCellNumber() const { return Call<int32_t>(503501); }
    int32_t GetCellKind() const { return Call<int32_t>(503502); }
    std::string GetPortId() const { return Call<std::string>(503503); }
    // The host's answer is wrapped whatever it is, so test Assigned() before calling into a
    // control or target cell.
    IBoundaryCell GetControlCell() const { return IBoundaryCell(Call<com::DispatchPtr>(503510)); }
    IBoundaryCell GetTargetCell() const { return IBoundaryCell(Call<com::DispatchPtr>(503511)); }
    // ValueMarkerText turns 0, 1 and 2 into "0", "1" and "Toggling"; other values show blank.
    int32_t GetCurrentValue() const { return Call<int32_t>(503512); }
};

// A pin as the boundary-scan description lists it, with its cells; distinct from IDevicePin, which
// carries package data.
class IScanPin : public THostObject {
public:
    using THostObject::THostObject;
    // PinDirectionName turns codes 0 to 7 into text; other codes show empty.
    int32_t GetDirection() const { return Call<int32_t>(503490); }
    std::string GetPinName() const { return Call<std::string>(503491); }
    std::string GetPinNumber() const { return Call<std::string>(503492); }
    // PinKindName names codes 0 to 7, from "Normal" to "Ground"; other codes show empty.
    int32_t GetKind() const { return Call<int32_t>(503493); }
    int32_t GetBoundaryCellCount() const { return Call<int32_t>(503495); }
    // The index goes to the host as given; keep it below GetBoundaryCellCount().
    IBoundaryCell GetBoundaryCell(int32_t index) const {
        return IBoundaryCell(Call<com::DispatchPtr>(503496, index));
    }
    int32_t GetCurrentValue() const { return Call<int32_t>(503497); }
};

// A parsed BSDL entity: register sizes, ID code, pins, the standard instructions' opcodes, and
// scan clock limits.
class IBSDLEntity : public THostObject {
public:
    using THostObject::THostObject;
    std::string GetName() const { return Call<std::string>(503458); }
    int32_t GetInstructionLength() const { return Call<int32_t>(503459); }
    // Unsigned, so DescribeEntity's "%08X" prints it as eight hex digits.
    uint32_t GetIdCode() const { return Call<uint32_t>(503460); }
    int32_t GetBoundaryLength() const { return Call<int32_t>(503461); }
    // Pins by index below GetPinCount(); the test-access pins also have their own getters below.
    IScanPin GetPin(int32_t index) const { return IScanPin(Call<com::DispatchPtr>(503462, index)); }
    int32_t GetPinCount() const { return Call<int32_t>(503467); }
    IScanPin GetPin_TDI() const { return IScanPin(Call<com::DispatchPtr>(503472)); }
    IScanPin GetPin_TDO() const { return IScanPin(Call<com::DispatchPtr>(503473)); }
    IScanPin GetPin_TMS() const { return IScanPin(Call<com::DispatchPtr>(503474)); }
    IScanPin GetPin_TCK() const { return IScanPin(Call<com::DispatchPtr>(503475)); }
    IScanPin GetPin_TRST() const { return IScanPin(Call<com::DispatchPtr>(503476)); }
    // Opcodes are unsigned, and FormatOpCode shows 0xFFFFFFFF as "Undefined" rather than as bits.
    uint32_t GetInstruction_EXTEST() const { return Call<uint32_t>(503478); }
    uint32_t GetInstruction_SAMPLE() const { return Call<uint32_t>(503479); }
    uint32_t GetInstruction_IDCODE() const { return Call<uint32_t>(503480); }
    uint32_t GetInstruction_USERCODE() const { return Call<uint32_t>(503481); }
    uint32_t GetInstruction_CLAMP() const { return Call<uint32_t>(503482); }
    uint32_t GetInstruction_HIGHZ() const { return Call<uint32_t>(503483); }
    // DescribeEntity divides this by one million and labels the result MHz.
    double GetScanClockMaxSpeed() const { return Call<double>(503484); }
    int32_t GetScanClockHaltMode() const { return Call<int32_t>(503485); }
    std::string GetConformanceStatement() const { return Call<std::string>(503486); }
    std::string GetCompliancePattern() const { return Call<std::string>(503487); }
    // A path; the description keeps only its file name.
    std::string GetFilename() const { return Call<std::string>(503489); }
};

// A pin of the driver (its package ball or lead).
class IDevicePin : public THostObject {
public:
    using THostObject::THostObject;
    // Reached through different member identifiers from IScanPin::GetPinNumber, although both
    // return the pin number as text.
    std::string GetPinNumber() const { return Call<std::string>(0x7AEE5); }
    std::string GetIOBank() const { return Call<std::string>(0x7AEE6); }
    // The IO, clock and VREF flags each come from a separate host call, one round trip per flag.
    bool GetIsIOPin() const { return Call<bool>(0x7AEE7); }
    bool GetIsCLKPin() const { return Call<bool>(0x7AEE8); }
    bool GetIsVREFPin() const { return Call<bool>(0x7AEE9); }
    bool GetIsSpecialPin() const { return Call<bool>(0x7AEEA); }
};

// The driver's device information, as the JTAG device object hands it out.
class IDeviceInformation : public THostObject {
public:
    using THostObject::THostObject;
    std::string GetDeviceName() const { return Call<std::string>(0x7AE54); }
    std::string GetFamilyName() const { return Call<std::string>(0x7AE56); }
    std::string GetLibraryName() const { return Call<std::string>(0x7AE58); }
    std::string GetBSDLFilename() const { return Call<std::string>(0x7AE6D); }
    std::string GetVendorName() const { return Call<std::string>(0x7AE6F); }
    int32_t GetDevicePinCount() const { return Call<int32_t>(0x7AE71); }
    // The index goes to the host unchanged; keep it below GetDevicePinCount().
    IDevicePin GetDevicePin(int32_t index) const {
        return IDevicePin(Call<com::DispatchPtr>(0x7AE73, index));
    }
};

} // namespace tarsen
