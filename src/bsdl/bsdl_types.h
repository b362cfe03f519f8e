// Enumerations of the boundary-scan entity model and the names its descriptions show for them.
// The host sees every value as its ordinal, so the order of each enumeration is fixed.
#pragma once

#include <cstdint>
#include <string>

namespace tarsen {

enum TPinElectrical : uint8_t {
    eElectricInput,
    eElectricIO,
    eElectricOutput,
    eElectricOpenCollector,
    eElectricPassive,
    eElectricHiZ,
    eElectricOpenEmitter,
    eElectricPower,
};

enum TScanPinKind : uint8_t {
    eScanPinKind_Normal,
    eScanPinKind_TRST,
    eScanPinKind_TCK,
    eScanPinKind_TDO,
    eScanPinKind_TDI,
    eScanPinKind_TMS,
    eScanPinKind_Power,
    eScanPinKind_Ground,
};

enum TCellKind : uint8_t {
    eCellKind_Undefined,
    eCellKind_BC_0,
    eCellKind_BC_1,
    eCellKind_BC_2,
    eCellKind_BC_3,
    eCellKind_BC_4,
    eCellKind_BC_5,
    eCellKind_BC_6,
    eCellKind_BC_7,
    eCellKind_BC_8,
    eCellKind_BC_9,
    eCellKind_BC_10,
};

enum TCellFunction : uint8_t {
    eCellFunction_Undefined,
    eCellFunction_Input,
    eCellFunction_Clock,
    eCellFunction_Output2,
    eCellFunction_Output3,
    eCellFunction_Control,
    eCellFunction_ControlR,
    eCellFunction_Internal,
    eCellFunction_BiDir,
    eCellFunction_ObserveOnly,
};

enum TBitValue : uint8_t { eBit_Undefined, eBit_0, eBit_1, eBit_X };

enum TDisableResult : uint8_t {
    eDisableResult_Undefined,
    eDisableResult_HiZ,
    eDisableResult_Weak0,
    eDisableResult_Weak1,
    eDisableResult_Pull0,
    eDisableResult_Pull1,
    eDisableResult_Keeper,
};

enum TScanClockHaltMode : uint8_t {
    eScanClockHaltMode_None,
    eScanClockHaltMode_Low,
    eScanClockHaltMode_Both
};

// Instruction values mean "not given" until set.
inline constexpr uint32_t kInstructionNotGiven = 0xFFFFFFFFu;

// Display names used in descriptions; an ordinal outside the enumeration gives "".
std::string PinElectricalName(TPinElectrical value);
std::string CellKindName(TCellKind value);
std::string CellFunctionName(TCellFunction value);
std::string BitValueName(TBitValue value);
std::string DisableResultName(TDisableResult value);

// s padded on the right with spaces to at least n characters; never shortened.
std::string PadRight(const std::string& s, size_t n);

} // namespace tarsen
