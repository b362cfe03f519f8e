// The family's pin tables: one per base device and package (TDevicePinSet), each pin with its ball,
// I/O bank, differential pair names, option bits and the I/O standards it accepts. The rows live in
// generated files beside this one (written by tools/devicegen); only the rows in use are stored, and
// pin sets with identical pins share their rows.
//
// Rows are stored with the I/O pins first, bank by bank (banks in name order; within a bank the
// differential channels in number order, then the clock pins, then the single-ended pins, each group
// by ball name), then the transceiver pins channel by channel, then the remaining balls by ball name.
#pragma once

#include "driver/catalog/catalog_types.h"
#include "driver/pins/data/io_standard_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tarsen {

// Option bits of a pin.
enum TPinOption : uint16_t {
    ePinOption_IO = 1u << 0,
    ePinOption_VREF = 1u << 1,
    ePinOption_CLK = 1u << 2,
    ePinOption_Special = 1u << 3,
    ePinOption_InputOnly = 1u << 4,
    ePinOption_DCIP = 1u << 5,
    ePinOption_DCIN = 1u << 6,
    ePinOption_DiffP = 1u << 7,
    ePinOption_DiffN = 1u << 8,
    ePinOption_HDiffP = 1u << 9,
    ePinOption_HDiffN = 1u << 10,
    ePinOption_TransmitDiff = 1u << 11,
    ePinOption_ReceiveDiff = 1u << 12,
    ePinOption_ClkDiffP = 1u << 13,
    ePinOption_ClkDiffN = 1u << 14,
    ePinOption_DLL = 1u << 15,
};
using TPinOptions = uint16_t;

// The standard sets the pin kinds of this family accept.
namespace pinstandards {
// differential-capable I/O pins
inline constexpr TDeviceIOStandardSet kSetA =
    AllIOStandardsExcept({sPCML25, sPCML15, sPCML12, sLVPECL, sHCSL});
// dual-purpose clock pins that also serve a delay-locked loop
inline constexpr TDeviceIOStandardSet kSetB =
    AllIOStandardsExcept({sRSDS25, sPCML25, sPCML15, sPCML12, sMiniLVDS25, sLVPECL, sLVDS, sHCSL, sDSSTL18II,
                          sDHSTLII, sDHSTL12II, sDHSTL18II, sBLVDS25});
// dedicated input-only clock pins in I/O banks
inline constexpr TDeviceIOStandardSet kSetC = AllIOStandardsExcept(
    {sRSDS25_E_3R, sRSDS25_E_1R, sPCML25, sPCML15, sPCML12, sMiniLVDS25_E_3R, sLVDS_E_3R, sHCSL});
// single-ended I/O pins
inline constexpr TDeviceIOStandardSet kSetD =
    IOStandardSet({sSSTL2II,  sSSTL2I,   sSSTL18II, sSSTL18I,   sSSTL15I,   sPCIX_30,  sPCI33_30, sLVTTL33,
                   sLVTTL30,  sLVCMOS33, sLVCMOS30, sLVTTL25,   sLVCMOS25,  sLVCMOS18, sLVTTL18,  sLVCMOS15,
                   sLVCMOS12, sHSTL_12,  sHSTLI_18, sHSTLII_18, sHSTLII_12, sHSTLII,   sHSTLI});
// transceiver reference-clock inputs
inline constexpr TDeviceIOStandardSet kSetE =
    IOStandardSet({sPCML25, sPCML15, sPCML12, sLVPECL, sLVDS, sHCSL});
} // namespace pinstandards

// Names are held in the row, not pointed at: a table of pointers would have to be relocated, page by
// page, each time the library is loaded. A name too long for its field does not compile.
struct TPinParameters {
    char PinNumber[6]; // ball name
    char Bank[4];      // "" outside the I/O banks
    char DiffId[5];    // channel number and "T" or "R"; "" outside differential pairs
    char ClkDiffId[3]; // clock-pair number; "" outside clock pairs
    TPinOptions Options;
    TDeviceIOStandardSet Standards;
};

struct TPinSetParameters {
    int32_t PinCount;
    int32_t IOCount;
    int32_t DiffCount;
    int32_t HSpeedDiffCount;
    TDeviceIOStandardSet Standards;
    const TPinParameters* Pins; // PinCount rows
};

// Rows in TDevicePinSet order.
extern const std::array<TPinSetParameters, kDevicePinSetCount> PinSetTable;

inline const TPinSetParameters& PinSet(TDevicePinSet pinSet) {
    return PinSetTable[pinSet];
}

// The row of a ball in a pin set; -1 when the package has no such ball.
int32_t FindPinRow(const TPinSetParameters& pinSet, std::string_view ball);

} // namespace tarsen
