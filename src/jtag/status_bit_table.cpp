/*
 * Holds a fixed table of 284 rows, each a base-device name with two integers, and looks names up
 * in it. The rows sit in one constant array. StatusBitRows hands out the array itself, and
 * LookupStatusBitPosition scans it in order. Two compile-time checks guard the array: its length
 * must equal kStatusBitRowCount from the header, and every row's First must be above zero. Nothing
 * writes to the table at run time, so lookups share no state beyond it and need no order of calls.
 */
#include "jtag/status_bit_table.h"

#include "platform/files.h"

namespace tarsen {

namespace {

// Rows of the vendor's families; the Arria II GX rows are those of the family's three die sizes.
constexpr TStatusBitRow kRows[] = {
    {"EP1C3", 113, 69},        {"EP1C4", 125, 73},        {"EP1C6", 137, 77},
    {"EP1C12", 149, 81},       {"EP1C20", 161, 85},       {"EP1S10", 250, 188},
    {"EP1S20", 274, 196},      {"EP1S25", 298, 204},      {"EP1S30", 322, 212},
    {"EP1S40", 346, 220},      {"EP1S60", 370, 228},      {"EP1S80", 394, 236},
    {"EP1SGX10G", 330, 260},   {"EP1SGX25G", 354, 268},   {"EP1SGX40G", 378, 276},
    {"EP2S15", 380, 379},      {"EP2S30", 410, 389},      {"EP2S60", 440, 399},
    {"EP2S90", 470, 409},      {"EP2S130", 500, 419},     {"EP2S180", 530, 429},
    {"EP2C5", 171, 121},       {"EP2C8", 186, 126},       {"EP2C20", 201, 131},
    {"EP2C35", 216, 136},      {"EP2C50", 231, 141},      {"EP2C70", 246, 146},
    {"EP3C10", 201, 126},      {"EP3C16", 219, 132},      {"EP3C25", 237, 138},
    {"EP3C40", 255, 144},      {"EP3C55", 273, 150},      {"EP3C80", 291, 156},
    {"EP3C120", 309, 162},     {"EP2SGX30C", 402, 318},   {"EP2SGX30D", 429, 327},
    {"EP2SGX60C", 456, 336},   {"EP2SGX60D", 483, 345},   {"EP2SGX60E", 510, 354},
    {"EP2SGX90E", 537, 363},   {"EP2SGX90F", 564, 372},   {"EP2SGX130G", 591, 381},
    {"EP1AGX60C", 356, 290},   {"EP1AGX60D", 377, 297},   {"EP1AGX60E", 398, 304},
    {"EP1AGX90E", 419, 311},   {"EP2AGX45C", 433, 42},    {"EP2AGX45D", 433, 42},
    {"EP2AGX65C", 433, 42},    {"EP2AGX65D", 433, 42},    {"EP2AGX95D", 525, 62},
    {"EP2AGX95E", 525, 62},    {"EP2AGX125D", 525, 62},   {"EP2AGX125E", 525, 62},
    {"EP2AGX190E", 705, 82},   {"EP2AGX190F", 705, 82},   {"EP2AGX260E", 705, 82},
    {"EP2AGX260F", 705, 82},   {"EP2AGZ225F", 806, 106},  {"EP2AGZ225H", 842, 118},
    {"EP2AGZ300F", 878, 130},  {"EP2AGZ300H", 914, 142},  {"EP2AGZ350F", 950, 154},
    {"EP2AGZ350H", 986, 166},  {"EP3SL50", 830, 212},     {"EP3SL70", 890, 232},
    {"EP3SL110", 950, 252},    {"EP3SL150", 1010, 272},   {"EP3SL200", 1070, 292},
    {"EP3SL340", 1134, 278},   {"EP3SE50", 812, 204},     {"EP3SE80", 869, 223},
    {"EP3SE110", 926, 242},    {"EP3SE260", 983, 261},    {"EP4CE6", 201, 126},
    {"EP4CE10", 217, 131},     {"EP4CE15", 233, 136},     {"EP4CE22", 249, 142},
    {"EP4CE30", 265, 147},     {"EP4CE40", 281, 152},     {"EP4CE55", 297, 158},
    {"EP4CE75", 313, 163},     {"EP4CE115", 329, 168},    {"EP4CGX15B", 244, 151},
    {"EP4SGX70D", 920, 236},   {"EP4SGX70H", 953, 247},   {"EP4SGX110D", 986, 258},
    {"EP4SGX110F", 1019, 269}, {"EP4SGX180D", 1052, 280}, {"EP4SGX180F", 1085, 291},
    {"EP4SGX180H", 1118, 302}, {"EP4SGX180K", 1151, 313}, {"EP4SGX230D", 1184, 324},
    {"EP4SGX230F", 1217, 335}, {"EP4SGX230H", 1250, 346}, {"EP4SGX230K", 1283, 357},
    {"EP4SGX290F", 1316, 368}, {"EP4SGX290H", 1349, 379}, {"EP4SGX290K", 1382, 390},
    {"EP4SGX290N", 1415, 401}, {"EP4SGX360F", 1448, 412}, {"EP4SGX360H", 1481, 423},
    {"EP4SGX360K", 1514, 434}, {"EP4SGX360N", 1547, 445}, {"EP4SGX530H", 1580, 456},
    {"EP4SGX530K", 1613, 467}, {"EP4SGX530N", 1646, 478}, {"EP4SE110", 934, 240},
    {"EP4SE230", 976, 254},    {"EP4SE290", 1018, 268},   {"EP4SE360", 1060, 282},
    {"EP4SE530", 1102, 296},   {"EP4SE680", 1144, 310},   {"EP4S40G2F", 1004, 250},
    {"EP4S40G5H", 1034, 260},  {"EP4S100G2", 1064, 270},  {"EP4S100G5", 1094, 280},
    {"5CEBA2", 618, 246},      {"5CEBA4", 639, 253},      {"5CEBA5", 660, 260},
    {"5CEBA7", 681, 267},      {"5CEBA9", 702, 274},      {"5CEFA2", 618, 246},
    {"5CEFA4", 639, 253},      {"5CEFA5", 660, 260},      {"5CEFA7", 681, 267},
    {"5CEFA9", 702, 274},      {"5CGTFD5C5", 690, 278},   {"5CGTFD5F5", 714, 286},
    {"5CGTFD7B5", 738, 294},   {"5CGTFD7C5", 762, 302},   {"5CGTFD7D5", 786, 310},
    {"5CGTFD9C5", 810, 318},   {"5CGTFD9D5", 834, 326},   {"5CGTFD9E5", 858, 334},
    {"5CGXBC3B6", 652, 262},   {"5CGXBC3B7", 661, 265},   {"5CGXBC4C6", 670, 268},
    {"5CGXBC4C7", 679, 271},   {"5CGXBC5C6", 688, 274},   {"5CGXBC5C7", 697, 277},
    {"5CGXBC7B6", 706, 280},   {"5CGXBC7B7", 715, 283},   {"5CGXBC7C6", 724, 286},
    {"5CGXBC7C7", 733, 289},   {"5CGXBC7D6", 742, 292},   {"5CGXBC7D7", 751, 295},
    {"5CGXBC9C6", 760, 298},   {"5CGXBC9C7", 769, 301},   {"5CGXBC9D6", 778, 304},
    {"5CGXBC9D7", 787, 307},   {"5CGXBC9E6", 796, 310},   {"5CGXBC9E7", 805, 313},
    {"5CGXFC3B6", 652, 262},   {"5CGXFC3B7", 661, 265},   {"5CGXFC4C6", 670, 268},
    {"5CGXFC4C7", 679, 271},   {"5CGXFC4F6", 688, 274},   {"5CGXFC4F7", 697, 277},
    {"5CGXFC5C6", 706, 280},   {"5CGXFC5C7", 715, 283},   {"5CGXFC5F6", 724, 286},
    {"5CGXFC5F7", 733, 289},   {"5CGXFC7B6", 742, 292},   {"5CGXFC7B7", 751, 295},
    {"5CGXFC7C6", 760, 298},   {"5CGXFC7C7", 769, 301},   {"5CGXFC7D6", 778, 304},
    {"5CGXFC7D7", 787, 307},   {"5CGXFC9C6", 796, 310},   {"5CGXFC9C7", 805, 313},
    {"5CGXFC9D6", 814, 316},   {"5CGXFC9D7", 823, 319},   {"5CGXFC9E6", 832, 322},
    {"5CGXFC9E7", 841, 325},   {"5CSEBA5", 588, 236},     {"5CSEBA6", 603, 241},
    {"5CSEMA5", 618, 246},     {"5CSEMA6", 633, 251},     {"5CSXFC5C6", 600, 240},
    {"5CSXFC5D6", 615, 245},   {"5CSXFC6C6", 630, 250},   {"5CSXFC6D6", 645, 255},
    {"5CSTFD5D5", 612, 244},   {"5CSTFD6D5", 627, 249},   {"5AGTFC7H3", 905, 372},
    {"5AGTFD3H3", 923, 378},   {"5AGTFD7H3", 941, 384},   {"5AGTFD7K3", 959, 390},
    {"5AGTMC3D3", 866, 356},   {"5AGTMC7G3", 884, 362},   {"5AGTMD3G3", 902, 368},
    {"5AGXBA1D4", 842, 346},   {"5AGXBA1D6", 854, 350},   {"5AGXBA3D4", 866, 354},
    {"5AGXBA3D6", 878, 358},   {"5AGXBA5D4", 890, 362},   {"5AGXBA5D6", 902, 366},
    {"5AGXBA7D4", 914, 370},   {"5AGXBA7D6", 926, 374},   {"5AGXBB1D4", 938, 378},
    {"5AGXBB1D6", 950, 382},   {"5AGXBB3D4", 962, 386},   {"5AGXBB3D6", 974, 390},
    {"5AGXBB5D4", 986, 394},   {"5AGXBB5D6", 998, 398},   {"5AGXBB7D4", 1010, 402},
    {"5AGXBB7D6", 1022, 406},  {"5AGXFA5H4", 878, 360},   {"5AGXFA5H6", 890, 364},
    {"5AGXFA7H4", 902, 368},   {"5AGXFA7H6", 914, 372},   {"5AGXFB1H4", 926, 376},
    {"5AGXFB1H6", 938, 380},   {"5AGXFB3H4", 950, 384},   {"5AGXFB3H6", 962, 388},
    {"5AGXFB5H4", 974, 392},   {"5AGXFB5H6", 986, 396},   {"5AGXFB5K4", 998, 400},
    {"5AGXFB5K6", 1010, 404},  {"5AGXFB7H4", 1022, 408},  {"5AGXFB7H6", 1034, 412},
    {"5AGXFB7K4", 1046, 416},  {"5AGXFB7K6", 1058, 420},  {"5AGXMA1D4", 860, 352},
    {"5AGXMA1D6", 872, 356},   {"5AGXMA3D4", 884, 360},   {"5AGXMA3D6", 896, 364},
    {"5AGXMA5D4", 908, 368},   {"5AGXMA5D6", 920, 372},   {"5AGXMA5G4", 932, 376},
    {"5AGXMA5G6", 944, 380},   {"5AGXMA7D4", 956, 384},   {"5AGXMA7D6", 968, 388},
    {"5AGXMA7G4", 980, 392},   {"5AGXMA7G6", 992, 396},   {"5AGXMB1G4", 1004, 400},
    {"5AGXMB1G6", 1016, 404},  {"5AGXMB3G4", 1028, 408},  {"5AGXMB3G6", 1040, 412},
    {"5AGXMB5G4", 1052, 416},  {"5AGXMB5G6", 1064, 420},  {"5AGXMB7G4", 1076, 424},
    {"5AGXMB7G6", 1088, 428},  {"5ASTFD3G3", 896, 368},   {"5ASTFD5G3", 914, 374},
    {"5ASTMD3E3", 932, 380},   {"5ASTMD5E3", 950, 386},   {"5ASXBB3D4", 884, 362},
    {"5ASXBB3D6", 896, 366},   {"5ASXBB5D4", 908, 370},   {"5ASXBB5D6", 920, 374},
    {"5ASXFB3G4", 932, 378},   {"5ASXFB3G6", 944, 382},   {"5ASXFB3H4", 956, 386},
    {"5ASXFB3H6", 968, 390},   {"5ASXFB5G4", 980, 394},   {"5ASXFB5G6", 992, 398},
    {"5ASXFB5H4", 1004, 402},  {"5ASXFB5H6", 1016, 406},  {"5ASXMB3E4", 1028, 410},
    {"5ASXMB3E6", 1040, 414},  {"5ASXMB3G4", 1052, 418},  {"5ASXMB3G6", 1064, 422},
    {"5ASXMB5E4", 1076, 426},  {"5ASXMB5E6", 1088, 430},  {"5ASXMB5G4", 1100, 434},
    {"5ASXMB5G6", 1112, 438},  {"5AGZME1E2", 953, 394},   {"5AGZME1E3", 959, 396},
    {"5AGZME1H2", 965, 398},   {"5AGZME1H3", 971, 400},   {"5AGZME3E2", 977, 402},
    {"5AGZME3E3", 983, 404},   {"5AGZME3H2", 989, 406},   {"5AGZME3H3", 995, 408},
    {"5AGZME5H2", 1001, 410},  {"5AGZME5H3", 1007, 412},  {"5AGZME5K2", 1013, 414},
    {"5AGZME5K3", 1019, 416},  {"5AGZME7H2", 1025, 418},  {"5AGZME7H3", 1031, 420},
    {"5AGZME7K2", 1037, 422},  {"5AGZME7K3", 1025, 424},
};

// Ties the array's length to kStatusBitRowCount, which callers of StatusBitRows take as the bound.
// Adding or removing a row without changing that constant stops the build, instead of letting
// callers read past the end or miss rows.
static_assert(sizeof kRows / sizeof kRows[0] == kStatusBitRowCount);

// Used only in the static_assert below, so the compiler runs this loop over all rows. Because it
// holds, a row found by LookupStatusBitPosition never gives First as 0. A First of 0 from the
// lookup therefore means the name was not found, and the header's rows with a first number of 0
// cannot be in this table. Second is not checked.
constexpr bool EveryFirstAboveZero() {
    for (const TStatusBitRow& row : kRows)
        if (row.First <= 0) return false;
    return true;
}
static_assert(EveryFirstAboveZero());

} // namespace

// Returns the array itself, not a copy. It has static storage, so the pointer stays valid for the
// whole run. It carries no length: callers use kStatusBitRowCount as the count, which the
// static_assert above keeps exact.
const TStatusBitRow* StatusBitRows() {
    return kRows;
}

// Stops at the first key that SameTextIgnoringCase finds equal to baseName, so a repeated key
// further down would never be reached. Example: "ep3c25" matches the row EP3C25 and sets First to
// 237 and Second to 138. By the header's rule, the bit then lies 3 x (237 - 138) = 297 bits from
// the TDO end.
bool LookupStatusBitPosition(const std::string& baseName, int32_t& First, int32_t& Second) {
    // A linear search: a name that is not in the table costs one comparison for each of the 284
    // rows.
    for (const TStatusBitRow& row : kRows) {
        if (platform::SameTextIgnoringCase(baseName, row.Key)) {
            First = row.First;
            Second = row.Second;
            return true;
        }
    }
    // On a miss, both outputs are set to 0 rather than left as the caller passed them, so a caller
    // that ignores the return value still reads 0 and never stale numbers. Since every First in
    // the table is above zero, First == 0 on its own also tells a miss from a hit.
    First = 0;
    Second = 0;
    return false;
}

} // namespace tarsen
