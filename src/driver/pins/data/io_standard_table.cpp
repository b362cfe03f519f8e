/*
 * Names the family's I/O standards in two steps: a standard id selects a row of IOStandardTable,
 * and that row's StandardIndex selects a place in the shared vocabulary, which holds the parameter
 * and display names. ParamNameOf and DisplayNameOf follow that path from an id, FindIOStandard
 * runs it backwards from a name, and SlewRateName and DriveStrengthName turn a row's slew or drive
 * bit set into names. Three compile-time checks tie the pieces together, so a mismatched edit to
 * the rows, the vocabulary or the expected name list fails the build instead of mislabelling a
 * standard at run time.
 */
#include "driver/pins/data/io_standard_table.h"

#include <string_view>

namespace tarsen {

namespace {

// One vocabulary place. Its index is its identity across families, so a place's position must not
// change once rows point at it.
struct TIOStandardNames {
    // The identifier FindIOStandard matches and the compile-time checks compare. It must differ
    // from every other place's ParamName in more than letter case.
    const char* ParamName;
    // Not checked for uniqueness and returned as is; for example, places 10 and 156 both show
    // "PCI-X 3.3V".
    const char* DisplayName;
};

// The shared I/O-standard vocabulary. This family uses 47 places of it; the others hold the standards
// of the host's other families, so that a place means the same standard in every family.
constexpr std::array<TIOStandardNames, kIOStandardVocabularyCount> kVocabulary = {{
    {"LVTTL", "LVTTL"},                                                // 0
    {"LVTTL18", "LVTTL 1.8V"},                                         // 1
    {"LVTTL25", "LVTTL 2.5V"},                                         // 2
    {"LVTTL33", "LVTTL 3.3V"},                                         // 3
    {"LVCMOS15", "LVCMOS 1.5V"},                                       // 4
    {"LVCMOS18", "LVCMOS 1.8V"},                                       // 5
    {"LVCMOS25", "LVCMOS 2.5V"},                                       // 6
    {"LVCMOS33", "LVCMOS 3.3V"},                                       // 7
    {"PCI33_3", "PCI 33MHz 3.3V"},                                     // 8
    {"PCI66_3", "PCI 66MHz 3.3V"},                                     // 9
    {"PCIX", "PCI-X 3.3V"},                                            // 10
    {"GTL", "GTL"},                                                    // 11
    {"GTLP", "GTL+"},                                                  // 12
    {"GTL_DCI", "GTL DCI"},                                            // 13
    {"GTLP_DCI", "GTL+ DCI"},                                          // 14
    {"AGP", "AGP 2X"},                                                 // 15
    {"SSTL2I", "SSTL2 Class I"},                                       // 16
    {"SSTL2II", "SSTL2 Class II"},                                     // 17
    {"SSTL18I", "SSTL18 Class I"},                                     // 18
    {"SSTL18II", "SSTL18 Class II"},                                   // 19
    {"SSTL3I", "SSTL3 Class I"},                                       // 20
    {"SSTL3II", "SSTL3 Class II"},                                     // 21
    {"HSTLI", "HSTL Class I"},                                         // 22
    {"HSTLII", "HSTL Class II"},                                       // 23
    {"HSTLIII", "HSTL Class III"},                                     // 24
    {"HSTLIV", "HSTL Class IV"},                                       // 25
    {"HSTL_12", "HSTL 1.2V"},                                          // 26
    {"HSTLI_18", "HSTL Class I 1.8V"},                                 // 27
    {"HSTLII_18", "HSTL Class II 1.8V"},                               // 28
    {"HSTLIII_18", "HSTL Class III 1.8V"},                             // 29
    {"HSTLIV_18", "HSTL Class IV 1.8V"},                               // 30
    {"SSTL2I_DCI", "SSTL2 Class I DCI"},                               // 31
    {"SSTL2II_DCI", "SSTL2 Class II DCI"},                             // 32
    {"SSTL18I_DCI", "SSTL18 Class I DCI"},                             // 33
    {"SSTL18II_DCI", "SSTL18 Class II DCI"},                           // 34
    {"LVCMOS12", "LVCMOS 1.2V"},                                       // 35
    {"HSTLI_DCI", "HSTL Class I DCI"},                                 // 36
    {"HSTLII_DCI", "HSTL Class II DCI"},                               // 37
    {"HSTLIII_DCI", "HSTL Class III DCI"},                             // 38
    {"HSTLIV_DCI", "HSTL Class IV DCI"},                               // 39
    {"HSTLI_DCI_18", "HSTL Class I DCI 1.8V"},                         // 40
    {"HSTLII_DCI_18", "HSTL Class II DCI 1.8V"},                       // 41
    {"HSTLIII_DCI_18", "HSTL Class III DCI 1.8V"},                     // 42
    {"HSTLIV_DCI_18", "HSTL Class IV DCI 1.8V"},                       // 43
    {"LVDCI33", "LVDCI 3.3V"},                                         // 44
    {"DHSTL12", "DHSTL 1.2V"},                                         // 45
    {"DHSTLI", "DHSTL Class I"},                                       // 46
    {"DHSTLII", "DHSTL Class II"},                                     // 47
    {"LVDCI25", "LVDCI 2.5V"},                                         // 48
    {"DHSTL18I", "DHSTL 1.8V Class I"},                                // 49
    {"DHSTL18II", "DHSTL 1.8V Class II"},                              // 50
    {"LVDCI18", "LVDCI 1.8V"},                                         // 51
    {"LVDCI15", "LVDCI 1.5V"},                                         // 52
    {"LVDCI_DV2_25", "LVDCI 2.5V Half Impedance"},                     // 53
    {"PCML15", "PCML15"},                                              // 54
    {"LVDCI_DV2_18", "LVDCI 1.8V Half Impedance"},                     // 55
    {"LVDCI_DV2_15", "LVDCI 1.5V Half Impedance"},                     // 56
    {"CTT", "CTT"},                                                    // 57
    {"LVDS_25", "LVDS 2.5V"},                                          // 58
    {"LVDS_33", "LVDS 3.3V"},                                          // 59
    {"LVDSEXT_25", "LVDS Extended 2.5V"},                              // 60
    {"LVDSEXT_33", "LVDS Extended 3.3V"},                              // 61
    {"LVDS_25_DCI", "LVDS 2.5V DCI"},                                  // 62
    {"LVDSEXT_25_DCI", "LVDS Extended 2.5V DCI"},                      // 63
    {"ULVDS_25", "Ultra LVDS 2.5V"},                                   // 64
    {"LDT_25", "HyperTransport 2.5V"},                                 // 65
    {"LVPECL_25", "LVPECL 2.5V"},                                      // 66
    {"LVPECL_33", "LVPECL 3.3V"},                                      // 67
    {"DSSTL2I", "Differential SSTL2 Class I"},                         // 68
    {"LVDS", "LVDS"},                                                  // 69
    {"LVPECL", "LVPECL"},                                              // 70
    {"DSSTL18I", "Differential SSTL 1.8V Class I"},                    // 71
    {"DSSTL18II", "Differential SSTL 1.8V Class II"},                  // 72
    {"DSSTL2II", "Differential SSTL2 Class II"},                       // 73
    {"DSSTL2I_DCI", "Differential SSTL2 Class I DCI"},                 // 74
    {"DSSTL2II_DCI", "Differential SSTL2 Class II DCI"},               // 75
    {"MLVDS25", "Multipoint LVDS 2.5V"},                               // 76
    {"BLVDS25", "Bus LVDS 2.5V"},                                      // 77
    {"RSDS33", "RSDS 3.3V"},                                           // 78
    {"RSDS25", "RSDS 2.5V"},                                           // 79
    {"LVDS_25_DT", "LVDS 2.5V On-Die Termination"},                    // 80
    {"LVDSEXT_25_DT", "LVDS Extended 2.5V On-Die Termination"},        // 81
    {"LDT_25_DT", "HyperTransport 2.5V On-Die Termination"},           // 82
    {"ULVDS_25_DT", "Ultra LVDS 2.5V On-Die Termination"},             // 83
    {"PPDS_25", "PPDS 2.5V"},                                          // 84
    {"PPDS_33", "PPDS 3.3V"},                                          // 85
    {"TMDS_33", "TMDS 3.3V"},                                          // 86
    {"MiniLVDS33", "Mini LVDS 3.3V"},                                  // 87
    {"DHSTLIII", "DHSTL Class III"},                                   // 88
    {"DHSTL18III", "DHSTL 1.8V Class III"},                            // 89
    {"DHSTLI_DCI", "DHSTL Class I DCI"},                               // 90
    {"DHSTLII_DCI", "DHSTL Class II DCI"},                             // 91
    {"DSSTL18I_DCI", "Differential SSTL 1.8V Class I DCI"},            // 92
    {"MiniLVDS25", "Mini LVDS 2.5V"},                                  // 93
    {"DSSTL18II_DCI", "Differential SSTL 1.8V Class II DCI"},          // 94
    {"I2C", "I2C"},                                                    // 95
    {"SMBUS", "SMBus"},                                                // 96
    {"SDIO", "SDIO"},                                                  // 97
    {"MOBILE_DDR", "Mobile DDR"},                                      // 98
    {"DMOBILE_DDR", "Differential Mobile DDR"},                        // 99
    {"SSTL15", "SSTL 1.5V"},                                           // 100
    {"PCML12", "PCML12"},                                              // 101
    {"SSTL15_R", "SSTL 1.5V Reduced Drive"},                           // 102
    {"SSTL135", "SSTL 1.35V"},                                         // 103
    {"SSTL135_R", "SSTL 1.35V Reduced Drive"},                         // 104
    {"SSTL12", "SSTL 1.2V"},                                           // 105
    {"DSSTL15", "Differential SSTL 1.5V"},                             // 106
    {"DSSTL135", "Differential SSTL 1.35V"},                           // 107
    {"DSSTL12", "Differential SSTL 1.2V"},                             // 108
    {"HSUL_12", "HSUL 1.2V"},                                          // 109
    {"DHSUL_12", "Differential HSUL 1.2V"},                            // 110
    {"HSTLI_15", "HSTL Class I 1.5V"},                                 // 111
    {"HSTLII_15", "HSTL Class II 1.5V"},                               // 112
    {"DHSTL15I", "DHSTL 1.5V Class I"},                                // 113
    {"DHSTL15II", "DHSTL 1.5V Class II"},                              // 114
    {"LVCMOS10", "LVCMOS 1.0V"},                                       // 115
    {"HSLVDCI_15", "High Speed LVDCI 1.5V"},                           // 116
    {"HSLVDCI_18", "High Speed LVDCI 1.8V"},                           // 117
    {"HSLVDCI_25", "High Speed LVDCI 2.5V"},                           // 118
    {"HSLVDCI_33", "High Speed LVDCI 3.3V"},                           // 119
    {"SSTL3I_DCI", "SSTL3 Class I DCI"},                               // 120
    {"SSTL3II_DCI", "SSTL3 Class II DCI"},                             // 121
    {"SSTL15II", "SSTL Class II 1.5V"},                                // 122
    {"LVCMOS30", "LVCMOS30"},                                          // 123
    {"LVTTL30", "LVTTL30"},                                            // 124
    {"HSTLII_12", "HSTLII_12"},                                        // 125
    {"PCI33_30", "PCI33_30"},                                          // 126
    {"PCIX_30", "PCIX_30"},                                            // 127
    {"DHSTL12I", "DHSTL12I"},                                          // 128
    {"DHSTL12II", "DHSTL12II"},                                        // 129
    {"SSTL15I", "SSTL Class I 1.5V"},                                  // 130
    {"DSSTL15II", "Differential SSTL Class II 1.5V"},                  // 131
    {"SSTL12I", "SSTL Class I 1.2V"},                                  // 132
    {"DSSTL15I", "Differential SSTL Class I 1.5V"},                    // 133
    {"SSTL12II", "SSTL Class II 1.2V"},                                // 134
    {"DSSTL12I", "Differential SSTL Class I 1.2V"},                    // 135
    {"MiniLVDS25_E_3R", "MiniLVDS25 External Three-Resistor Network"}, // 136
    {"RSDS25_E_1R", "RSDS25 External One-Resistor"},                   // 137
    {"RSDS25_E_3R", "RSDS25 External Three-Resistor Network"},         // 138
    {"DSSTL12II", "Differential SSTL Class II 1.2V"},                  // 139
    {"LVDS_E_3R", "LVDS External Three-Resistor Network"},             // 140
    {"HSTLI_12", "HSTL Class I 1.2V"},                                 // 141
    {"DHSTLI_12", "DHSTL Class I 1.2V"},                               // 142
    {"SSTL25I", "SSTL Class I 2.5V"},                                  // 143
    {"SSTL25II", "SSTL Class II 2.5V"},                                // 144
    {"SSTL33I", "SSTL Class I 3.3V"},                                  // 145
    {"SSTL33II", "SSTL Class II 3.3V"},                                // 146
    {"LVDS25E", "LVDS 2.5V Emulated"},                                 // 147
    {"LVPECL33", "LVPECL 3.3V"},                                       // 148
    {"LVCMOS33D", "LVCMOS 3.3V Differential"},                         // 149
    {"LVCMOS25D", "LVCMOS 2.5V Differential"},                         // 150
    {"GTL25", "GTL 2.5V"},                                             // 151
    {"GTL33", "GTL 3.3V"},                                             // 152
    {"GTLP25", "GTL+ 2.5V"},                                           // 153
    {"GTLP33", "GTL+ 3.3V"},                                           // 154
    {"PCI33", "PCI 3.3V"},                                             // 155
    {"PCIX_33", "PCI-X 3.3V"},                                         // 156
    {"LVDS_E_1R", "LVDS External One-Resistor"},                       // 157
    {"MiniLVDS25_E_1R", "MiniLVDS25 External One-Resistor"},           // 158
    {"BLVDS25_E", "Bus LVDS 2.5V External"},                           // 159
    {"LVPECL_E", "LVPECL External"},                                   // 160
    {"SSTL135I", "SSTL Class I 1.35V"},                                // 161
    {"SSTL135II", "SSTL Class II 1.35V"},                              // 162
    {"HCSL", "HCSL"},                                                  // 163
    {"PCML25", "Differential 2.5-V Pseudo Current Mode Logic"},        // 164
    {"DSSTL25I", "Differential 2.5-V SSTL Class I"},                   // 165
    {"DSSTL25II", "Differential 2.5-V SSTL Class I"},                  // 166
    {"SSTL125", "SSTL 1.25V"},                                         // 167
    {"DSSTL135I", "Differential SSTL Class I 1.35V"},                  // 168
    {"DSSTL125", "Differential SSTL 1.25V"},                           // 169
    {"HSUL12", "1.2-V HSUL"},                                          // 170
    {"DHSUL12", "Differential 1.2-V HSUL"},                            // 171
    {"PCML14", "PCML 1.4V"},                                           // 172
    {"PCML_DC", "PCML DC Coupled"},                                    // 173
    {"LVDS_18", "LVDS 1.8V"},                                          // 174
    {"SLVS_400", "SLVS 400mV"},                                        // 175
    {"SUB_LVDS", "Sub-LVDS"},                                          // 176
    {"MIPI_DPHY", "MIPI D-PHY"},                                       // 177
    {"DIFF_POD12", "Differential POD 1.2V"},                           // 178
    {"POD12", "POD 1.2V"},                                             // 179
    {"POD10", "POD 1.0V"},                                             // 180
    {"HSTL_I_DCI_12", "HSTL Class I DCI 1.2V"},                        // 181
    {"LVCMOS15_JEDEC", "LVCMOS 1.5V JEDEC"},                           // 182
    {"SCHMITT_33", "Schmitt Trigger 3.3V"},                            // 183
    {"SCHMITT_25", "Schmitt Trigger 2.5V"},                            // 184
    {"SCHMITT_18", "Schmitt Trigger 1.8V"},                            // 185
    {"SCHMITT_15", "Schmitt Trigger 1.5V"},                            // 186
    {"HSTLI_DCI_15", "HSTL Class I DCI 1.5V"},                         // 187
    {"HSTLII_DCI_15", "HSTL Class II DCI 1.5V"},                       // 188
}};

// The parameter names of the family's standards in TDeviceIOStandardID order, to check the table's
// vocabulary places against.
constexpr std::array<std::string_view, kDeviceIOStandardCount> kFamilyParamNames = {
    "SSTL2II",    "SSTL2I",   "SSTL18II",  "SSTL18I",   "SSTL15I",   "RSDS25_E_3R", "RSDS25_E_1R",
    "RSDS25",     "PCML25",   "PCML15",    "PCML12",    "PCIX_30",   "PCI33_30",    "MiniLVDS25_E_3R",
    "MiniLVDS25", "LVTTL33",  "LVTTL30",   "LVPECL",    "LVDS_E_3R", "LVDS",        "LVCMOS33",
    "LVCMOS30",   "LVTTL25",  "LVCMOS25",  "LVCMOS18",  "LVTTL18",   "LVCMOS15",    "LVCMOS12",
    "HSTL_12",    "HSTLI_18", "HSTLII_18", "HSTLII_12", "HSTLII",    "HSTLI",       "HCSL",
    "DSSTL25II",  "DSSTL25I", "DSSTL18II", "DSSTL18I",  "DSSTL15I",  "DHSTLII",     "DHSTLI",
    "DHSTL12II",  "DHSTL12I", "DHSTL18II", "DHSTL18I",  "BLVDS25"};

// Defined here as constexpr because the static_asserts below call it during compilation;
// FindIOStandard uses the same function at run time. Only A to Z are folded, so "lvds" equals
// "LVDS", while digits, '_' and bytes outside ASCII letters must match exactly.
constexpr bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    // Unequal lengths end the compare at once: "LVDS" against "LVDS_25" is false without reading a
    // character.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Maps A-Z to a-z by offset from 'A'; every other char passes through unchanged.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        // The first differing folded character decides. For example, "SSTL2I" against "SSTL3I"
        // fails at index 4.
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// For each family id, the vocabulary place its row names must carry exactly the expected parameter
// name, compared case-sensitively. Example: id 0 expects "SSTL2II", which sits at place 17, so
// IOStandardTable[0].StandardIndex must be 17; id 19 expects "LVDS", at place 69. A StandardIndex
// past the vocabulary also stops the build, since constant evaluation rejects an out-of-bounds
// read.
constexpr bool RowsPointAtTheirNames() {
    for (int id = 0; id < kDeviceIOStandardCount; ++id)
        if (std::string_view(kVocabulary[IOStandardTable[id].StandardIndex].ParamName) !=
            kFamilyParamNames[id])
            return false;
    return true;
}
// Vocabulary places are positions, so inserting a standard mid-vocabulary shifts every later place
// and fails this check until the rows are renumbered. Appending at the end keeps existing places
// intact.
static_assert(RowsPointAtTheirNames(), "an I/O-standard row points at another standard's vocabulary place");

// Compares every pair of places once, with i below j, ignoring ASCII case. n places cost n·(n−1)/2
// compares at compile time, which is 17,766 for 189 places.
constexpr bool VocabularyNamesAreDistinct() {
    for (int i = 0; i < kIOStandardVocabularyCount; ++i)
        for (int j = i + 1; j < kIOStandardVocabularyCount; ++j)
            if (SameTextIgnoringCase(kVocabulary[i].ParamName, kVocabulary[j].ParamName)) return false;
    return true;
}
// Needed because FindIOStandard matches names ignoring case: two places spelled "Lvds" and "LVDS"
// would let one searched name fit two standards, and whichever id came first would win.
static_assert(VocabularyNamesAreDistinct(),
              "two places of the I/O-standard vocabulary share a parameter name");

// Bits at or above kSlewRateCount (kDriveStrengthCount for drives) must be clear, so no set refers
// to a rate or strength past the counts that SlewRateName and DriveStrengthName pass on. Example:
// were kSlewRateCount 3, a SlewSet of 0b1010 shifts to 0b1 and fails, while 0b0110 shifts to 0 and
// passes.
constexpr bool SetsStayInTheirRanges() {
    for (const TIOStandardParameters& row : IOStandardTable)
        if ((row.SlewSet >> kSlewRateCount) != 0 || (row.DriveSet >> kDriveStrengthCount) != 0) return false;
    return true;
}
static_assert(SetsStayInTheirRanges());

} // namespace

// Takes a vocabulary place, not a family id. Places outside 0 to kIOStandardVocabularyCount-1,
// negative ones included, give an empty string instead of an out-of-bounds read. For example, 69
// gives "LVDS" and -1 gives "". The pointers refer to string literals, so they stay valid for the
// program's life.
const char* IOStandardParamName(int vocabularyIndex) {
    if (vocabularyIndex < 0 || vocabularyIndex >= kIOStandardVocabularyCount) return "";
    return kVocabulary[vocabularyIndex].ParamName;
}

// Same range rule as IOStandardParamName; place 17 gives "SSTL2 Class II".
const char* IOStandardDisplayName(int vocabularyIndex) {
    if (vocabularyIndex < 0 || vocabularyIndex >= kIOStandardVocabularyCount) return "";
    return kVocabulary[vocabularyIndex].DisplayName;
}

// Takes a family standard id, which is range-checked against kDeviceIOStandardCount before its
// row's StandardIndex goes through IOStandardParamName's own check. By the compile-time check
// above, ParamNameOf(0) is "SSTL2II" and ParamNameOf(19) is "LVDS".
const char* ParamNameOf(int id) {
    if (id < 0 || id >= kDeviceIOStandardCount) return "";
    return IOStandardParamName(IOStandardTable[id].StandardIndex);
}

// Follows the same two checks as ParamNameOf; DisplayNameOf(0) is "SSTL2 Class II", and an
// out-of-range id gives "".
const char* DisplayNameOf(int id) {
    if (id < 0 || id >= kDeviceIOStandardCount) return "";
    return IOStandardDisplayName(IOStandardTable[id].StandardIndex);
}

// Linear search over the family's ids in id order, ignoring ASCII case; the first match wins and
// -1 means not found. Example: "lvds" gives 19, while "LVDS_25", though in the vocabulary at place
// 58, gives -1 because no row of this family carries that name.
int FindIOStandard(std::string_view name) {
    for (int id = 0; id < kDeviceIOStandardCount; ++id)
        if (SameTextIgnoringCase(ParamNameOf(id), name)) return id;
    return -1;
}

// SetMemberPosition turns index, counted within slewSet, into a position in kSlewRateNames. A
// negative position gives an empty string instead of reading the name array.
const char* SlewRateName(uint8_t slewSet, int32_t index) {
    const int position = SetMemberPosition(slewSet, kSlewRateCount, index);
    return position < 0 ? "" : kSlewRateNames[position];
}

// Same scheme over drive strengths: a 32-bit set with kDriveStrengthCount as its bound, mapped
// into kDriveStrengthNames.
const char* DriveStrengthName(uint32_t driveSet, int32_t index) {
    const int position = SetMemberPosition(driveSet, kDriveStrengthCount, index);
    return position < 0 ? "" : kDriveStrengthNames[position];
}

} // namespace tarsen
