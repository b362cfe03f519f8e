/*
 * Maps a device family name to its row of family, vendor and key, and lets callers walk the 77
 * rows in table order. FindFamily answers from a map that is built once, on its first call, from
 * the constexpr table, while FamilyTableCount and FamilyTableRow read the table directly. The rows
 * live in static storage, so the pointers and references handed out stay valid for the program's
 * life.
 */
#include "driver/family_table.h"

#include "platform/files.h"

#include <iterator>
#include <unordered_map>

namespace tarsen {

namespace {

// clang-format off
constexpr TFamilyRow kFamilies[] = {
    {"Arria2GX", "Altera", "ARRIA2GX"},
    {"ArriaGX", "Altera", "ARRIAGX"},
    {"Arria2GZ", "Altera", "ARRIA2GZ"},
    {"ArriaV", "Altera", "ARRIAV"},
    {"Cyclone", "Altera", "CYCLONE"},
    {"Cyclone2", "Altera", "CYCLONE2"},
    {"Cyclone3", "Altera", "CYCLONE3"},
    {"Cyclone3LS", "Altera", "CYCLONE3LS"},
    {"Cyclone4E", "Altera", "CYCLONE4E"},
    {"Cyclone4GX", "Altera", "CYCLONE4GX"},
    {"CycloneV", "Altera", "CYCLONEV"},
    {"Stratix", "Altera", "STRATIX"},
    {"StratixGX", "Altera", "STRATIXGX"},
    {"Stratix2", "Altera", "STRATIX2"},
    {"Stratix2GX", "Altera", "STRATIX2GX"},
    {"Stratix3", "Altera", "STRATIX3"},
    {"Stratix4", "Altera", "STRATIX4"},
    {"StratixV", "Altera", "STRATIXV"},
    {"Max3000A", "Altera", "MAX3000A"},
    {"Max7000AE", "Altera", "MAX7000AE"},
    {"Max7000B", "Altera", "MAX7000B"},
    {"Max7000S", "Altera", "MAX7000S"},
    {"Max2", "Altera", "MAX2"},
    {"MaxV", "Altera", "MAXV"},
    {"Flex10KE", "Altera", "FLEX10KE"},
    {"Apex20KE", "Altera", "APEX20KE"},
    {"ApexII", "Altera", "APEXII"},
    {"HardCopy2", "Altera", "HARDCOPY2"},
    {"Spartan2", "Xilinx", "SPARTAN2"},
    {"Spartan2E", "Xilinx", "SPARTAN2E"},
    {"Spartan3", "Xilinx", "SPARTAN3"},
    {"Spartan3E", "Xilinx", "SPARTAN3E"},
    {"Spartan3A", "Xilinx", "SPARTAN3A"},
    {"Spartan3AN", "Xilinx", "SPARTAN3AN"},
    {"Spartan3ADSP", "Xilinx", "SPARTAN3ADSP"},
    {"Spartan6", "Xilinx", "SPARTAN6"},
    {"Virtex", "Xilinx", "VIRTEX"},
    {"VirtexE", "Xilinx", "VIRTEXE"},
    {"Virtex2", "Xilinx", "VIRTEX2"},
    {"Virtex2P", "Xilinx", "VIRTEX2P"},
    {"Virtex4", "Xilinx", "VIRTEX4"},
    {"Virtex5", "Xilinx", "VIRTEX5"},
    {"Virtex6", "Xilinx", "VIRTEX6"},
    {"CoolRunner2", "Xilinx", "COOLRUNNER2"},
    {"XC9500XL", "Xilinx", "XC9500XL"},
    {"XC9500XV", "Xilinx", "XC9500XV"},
    {"ProASIC3", "Actel", "PROASIC3"},
    {"ProASIC3E", "Actel", "PROASIC3E"},
    {"ProASIC3L", "Actel", "PROASIC3L"},
    {"ProASICPlus", "Actel", "PROASICPLUS"},
    {"IGLOO", "Actel", "IGLOO"},
    {"IGLOOe", "Actel", "IGLOOE"},
    {"IGLOOPlus", "Actel", "IGLOOPLUS"},
    {"Fusion", "Actel", "FUSION"},
    {"SmartFusion", "Actel", "SMARTFUSION"},
    {"Axcelerator", "Actel", "AXCELERATOR"},
    {"ECP", "Lattice", "ECP"},
    {"ECP2", "Lattice", "ECP2"},
    {"ECP2M", "Lattice", "ECP2M"},
    {"ECP3", "Lattice", "ECP3"},
    {"XP", "Lattice", "XP"},
    {"XP2", "Lattice", "XP2"},
    {"MachXO", "Lattice", "MACHXO"},
    {"MachXO2", "Lattice", "MACHXO2"},
    {"ispMACH4000", "Lattice", "ISPMACH4000"},
    {"SC", "Lattice", "SC"},
    {"SCM", "Lattice", "SCM"},
    {"LH79520", "Sharp", "LH79520"},
    {"LH7A400", "Sharp", "LH7A400"},
    {"PPC405EP", "AMCC", "PPC405EP"},
    {"PPC440EP", "AMCC", "PPC440EP"},
    {"TMS320C6000", "TexasInstruments", "TMS320C6000"},
    {"TMS320C5000", "TexasInstruments", "TMS320C5000"},
    {"MSP430", "TexasInstruments", "MSP430"},
    {"STR710", "STMicroelectronics", "STR710"},
    {"STR912", "STMicroelectronics", "STR912"},
    {"STM32F10x", "STMicroelectronics", "STM32F10X"},
};
// clang-format on
static_assert(std::size(kFamilies) == 77, "the shared family table has 77 rows");

} // namespace

// Returns null for a name that is not in the table. The map is keyed by the Family column passed
// through ToUpperAscii, not by the Key column. The query goes through the same call, so two
// spellings that ToUpperAscii folds alike, such as "cyclone3" and "Cyclone3", reach the same row.
const TFamilyRow* FindFamily(const std::string& family) {
    // Built on first use: upper-case family name to row.
    static const std::unordered_map<std::string, const TFamilyRow*> byKey = [] {
        std::unordered_map<std::string, const TFamilyRow*> map;
        for (const TFamilyRow& row : kFamilies)
            map.emplace(platform::ToUpperAscii(row.Family), &row);
        return map;
    }();
    auto it = byKey.find(platform::ToUpperAscii(family));
    // The pointer refers into the static array, so callers may keep it without copying the row.
    return it == byKey.end() ? nullptr : it->second;
}

// This is 77, the count the static_assert above pins.
int FamilyTableCount() {
    return static_cast<int>(std::size(kFamilies));
}
// The array is indexed without a check, so index must lie in 0 to FamilyTableCount()-1.
const TFamilyRow& FamilyTableRow(int index) {
    return kFamilies[index];
}

} // namespace tarsen
