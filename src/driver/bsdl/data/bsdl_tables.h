// The family's built-in boundary-scan descriptions: one table per boundary-scan file, in the order of
// the file-name list. The rows live in generated files beside this one (written by tools/devicegen);
// only the rows in use are stored, so each table points at its rows and says how many there are.
// Two base devices of one die in one package share one set of pin and cell rows.
//
// Plain data: the driver builds its entities from these tables, and the simulated hardware takes its
// boundary register from them.
#pragma once

#include "bsdl/bsdl_types.h"
#include "driver/catalog/catalog_types.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tarsen {

// The row tables hold their names in the row, not pointed at: tables of pointers would have to be
// relocated, page by page, each time the library is loaded. A name too long for its field does not
// compile.
inline constexpr int kPortNameSize = 16; // a port name and its terminating zero
inline constexpr int kBallNameSize = 6;

struct TPinMappingParameters {
    char PinName[kPortNameSize];
    char PinNumber[kBallNameSize];
};

struct TScanPinParameters {
    TPinElectrical Direction;
    char PinName[kPortNameSize];   // port name
    char PinNumber[kBallNameSize]; // ball name
    TScanPinKind Kind;
    TPinMappingParameters PinMapping;
    int32_t BoundaryCellCount; // 0 to 2
    int32_t BoundaryCells[2];  // the first BoundaryCellCount are used
};

struct TBoundaryCellParameters {
    int32_t CellNumber;
    TCellKind CellKind;
    char PortId[kPortNameSize];
    TCellFunction CellFunction;
    TBitValue SafeBit;
    TBitValue DisableValue;
    TDisableResult DisableResult;
    char PinNumber[kBallNameSize]; // ball of the pin the cell serves; "" for none
    int32_t ControlCellNumber;     // -1 for none
    int32_t TargetCellNumber;      // -1 for none
};

struct TOpCodeParameters {
    const char* InstructionName;
    const char* OpCodePattern; // '0' and '1', first character the most significant bit
};

struct TRegisterAssociationParameters {
    const char* RegisterName;
    int32_t RegisterLength;
    int32_t OpCodeCount; // 0 to 2
    TOpCodeParameters OpCodes[2];
};

struct TBSDLParameters {
    const char* Name;
    int32_t BoundaryLength;
    double ScanClockMaxSpeed; // hertz
    TScanClockHaltMode ScanClockHaltMode;
    const char* ConformanceStatement;
    const char* CompliancePattern;
    const char* Filename;
    int32_t Instruction_SAMPLE;
    const char* PinNumber_TDI;
    const char* PinNumber_TDO;
    const char* PinNumber_TMS;
    const char* PinNumber_TCK;
    const char* PinNumber_TRST; // "" when absent
    int32_t PinCount;
    const TScanPinParameters* Pins; // PinCount rows
    int32_t BoundaryCellCount;
    const TBoundaryCellParameters* BoundaryCells; // BoundaryCellCount rows, CellNumber = row
    int32_t OpCodeCount;
    const TOpCodeParameters* OpCodes;
    int32_t RegisterAssociationCount;
    const TRegisterAssociationParameters* RegisterAssociations;
};

inline constexpr int kBSDLTableCount = 16;

// The boundary-scan file names; table n belongs to name n. The order is that of TDevicePackage.
extern const std::array<const char*, kBSDLTableCount> BSDLFileNames;
extern const std::array<TBSDLParameters, kBSDLTableCount> BSDLParametersTable;
// Cell of the boundary register that carries the configuration status in a CHECK_STATUS capture,
// counted from the TDO end, per table.
extern const std::array<int32_t, kBSDLTableCount> BSDLConfigStatusCells;

// The table of a device package.
const TBSDLParameters& BSDLTable(TDevicePackage devicePackage);
// Position of a file name in the list, ignoring case; when several match, the last; -1 when none.
int BSDLTableIndex(std::string_view fileName);
// The table of a file name (ignoring case); null when the name is not one of the sixteen.
const TBSDLParameters* FindBSDLTable(std::string_view fileName);

// The scan-pin row of a ball (exact ball name, as in the tables); null when the package has no such ball.
const TScanPinParameters* FindScanPin(const TBSDLParameters& table, std::string_view ball);

// The boundary cells of a ball: its input cell, its output cell and the output's control cell; -1 for
// each the ball does not have (power, ground and unconnected balls have none).
struct TBallCells {
    int32_t Input = -1;
    int32_t Control = -1;
    int32_t Output = -1;
};
TBallCells BallCells(const TBSDLParameters& table, std::string_view ball);

// The cell where a device of this table reports its configuration status.
int32_t ConfigStatusCell(const TBSDLParameters& table);

} // namespace tarsen
