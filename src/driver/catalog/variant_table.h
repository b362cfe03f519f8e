// The 156 variant rows, produced at compile time by the family's ordering rule:
//
//   device packages in TDevicePackage order; within each, the grade codes
//     U17 packages:  C4 C5 C6 I5 C4N C5N C6N I5N          (8 rows)
//     other packages: C4 C5 C6 I3 I5 C4N C5N C6N I3N I5N (10 rows)
//   a grade code is a temperature letter (C, I), a speed digit and an optional N (Pb-free);
//   the full name is base name + package id + grade code ("EP2AGX45C" "U17" "C4");
//   everything else comes from the device package; the instruction register is 10 bits everywhere.
#pragma once

#include "driver/catalog/catalog_tables.h"
#include "driver/catalog/device_kinds.h"

#include <array>
#include <string_view>

namespace tarsen {

// A variant's full name, held in the row itself so that the rows can be built at compile time.
struct TDeviceName {
    std::array<char, 24> Text{};

    constexpr std::string_view View() const { return std::string_view(Text.data()); }
    const char* c_str() const { return Text.data(); }
};

struct TDeviceParameters {
    TDeviceKind Kind;
    TDeviceName FullName;
    uint32_t IdCode;
    TBaseNameId BaseName;
    TPackage Package;
    TPackageType PackageType;
    TTemperatureGrade TemperatureGrade;
    TSpeedGrade SpeedGrade;
    TOptionDesignator OptionDesignator;
    const char* BSDL;
    TDevicePinSet PinSet;
    int32_t InstructionLength;
    TDevicePackage DevicePackage;
};

inline constexpr int32_t kInstructionLength = 10;

inline constexpr std::array<const char*, 8> kGradeCodesU17 = {"C4",  "C5",  "C6",  "I5",
                                                              "C4N", "C5N", "C6N", "I5N"};
inline constexpr std::array<const char*, 10> kGradeCodes = {"C4",  "C5",  "C6",  "I3",  "I5",
                                                            "C4N", "C5N", "C6N", "I3N", "I5N"};

namespace variant_rule {

constexpr std::string_view GradeCode(TDevicePackage devicePackage, int row) {
    return DevicePackageTable[devicePackage].Package == ePackage_U17 ? kGradeCodesU17[row] : kGradeCodes[row];
}

constexpr int GradeCodeCount(TDevicePackage devicePackage) {
    return DevicePackageTable[devicePackage].Package == ePackage_U17 ? int(kGradeCodesU17.size())
                                                                     : int(kGradeCodes.size());
}

// A device package's first kind: the rows of the device packages before it.
constexpr int FirstKind(TDevicePackage devicePackage) {
    int kind = 0;
    for (int before = 0; before < devicePackage; ++before)
        kind += GradeCodeCount(static_cast<TDevicePackage>(before));
    return kind;
}

constexpr void Append(TDeviceName& name, size_t& length, std::string_view part) {
    for (char c : part) {
        if (length + 1 >= name.Text.size()) throw "device name too long";
        name.Text[length++] = c;
    }
}

constexpr TDeviceParameters MakeRow(int kind, TDevicePackage devicePackage, std::string_view grade) {
    const TDevicePackageParameters& dp = DevicePackageTable[devicePackage];
    if (grade.size() < 2 || (grade[0] != 'C' && grade[0] != 'I') || grade[1] < '3' || grade[1] > '6' ||
        (grade.size() == 3 && grade[2] != 'N') || grade.size() > 3)
        throw "malformed grade code";

    TDeviceParameters row{};
    row.Kind = static_cast<TDeviceKind>(kind);
    size_t length = 0;
    Append(row.FullName, length, BaseNameIdTable[dp.BaseName].Name);
    Append(row.FullName, length, PackageIds[dp.Package]);
    Append(row.FullName, length, grade);
    row.IdCode = dp.IdCode;
    row.BaseName = dp.BaseName;
    row.Package = dp.Package;
    row.PackageType = dp.PackageType;
    row.TemperatureGrade = grade[0] == 'C' ? eTemperatureGrade_C : eTemperatureGrade_I;
    row.SpeedGrade = static_cast<TSpeedGrade>(eSpeedGrade_3 + (grade[1] - '3'));
    row.OptionDesignator = grade.size() == 3 ? eOptionDesignator_N : eOptionDesignator_None;
    row.BSDL = dp.BSDL;
    row.PinSet = dp.PinSet;
    row.InstructionLength = kInstructionLength;
    row.DevicePackage = devicePackage;
    return row;
}

constexpr std::array<TDeviceParameters, kDeviceKindCount> Generate() {
    std::array<TDeviceParameters, kDeviceKindCount> rows{};
    int kind = 0;
    for (int dp = 0; dp < kDevicePackageCount; ++dp) {
        const auto devicePackage = static_cast<TDevicePackage>(dp);
        for (int grade = 0; grade < GradeCodeCount(devicePackage); ++grade) {
            if (kind >= kDeviceKindCount) throw "more variants than device kinds";
            rows[kind] = MakeRow(kind, devicePackage, GradeCode(devicePackage, grade));
            ++kind;
        }
    }
    if (kind != kDeviceKindCount) throw "fewer variants than device kinds";
    return rows;
}

} // namespace variant_rule

// Rows indexed by TDeviceKind.
inline constexpr std::array<TDeviceParameters, kDeviceKindCount> VariantTable = variant_rule::Generate();

} // namespace tarsen
