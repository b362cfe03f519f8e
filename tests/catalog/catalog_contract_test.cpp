// Catalog answers of every variant, seen through the binary contract: dlopen, the two exports, dispatch
// by member identifier.
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace com;

namespace {

// Member identifiers the plug-in's dispatch interface answers to, used as given.
enum : DISPID {
    kGetIdCode = 0x7AE53,
    kGetDeviceName = 0x7AE54,
    kGetDeviceDescription = 0x7AE55,
    kGetBaseName = 0x7AE5A,
    kGetEquivalentGatesForBase = 0x7AE5B,
    kGetMaxIOForBase = 0x7AE5C,
    kGetPackageTypeId = 0x7AE5D,
    kGetPackageTypeName = 0x7AE5E,
    kGetPackageTypeDescription = 0x7AE5F,
    kGetPackageId = 0x7AE60,
    kGetPackageName = 0x7AE61,
    kGetPackageDescription = 0x7AE62,
    kGetPackageDimensions = 0x7AE63,
    kGetTemperatureGradeId = 0x7AE64,
    kGetTemperatureGradeName = 0x7AE65,
    kGetTemperatureGradeDescription = 0x7AE66,
    kGetSpeedGradeId = 0x7AE67,
    kGetSpeedGradeName = 0x7AE68,
    kGetSpeedGradeDescription = 0x7AE69,
    kGetOptionDesignatorId = 0x7AE6A,
    kGetOptionDesignatorName = 0x7AE6B,
    kGetOptionDesignatorDescription = 0x7AE6C,
    kGetBSDLFilename = 0x7AE6D,
    kGetInstructionLength = 0x7AE70,
    kGetDSPMultiplierCount = 0x7AE75,
    kGetClockManagerCount = 0x7AE76,
    kGetMemorySize = 0x7AE77,
    kGetTerminationSupport = 0x7AE78,
    kGetGlobalClockCount = 0x7AE79,
    kGetConfigMemorySize = 0x7AE7A,
    kGetDeviceDisplayName = 0x7AE7F,
};

hostkit::Plugin& ThePlugin() {
    // Loaded once, on first use, and shared by every test in the program.
    static hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    return plugin;
}

// Each call asks the plug-in for a fresh driver of that kind and reads one member from it.
std::string Text(uint32_t kind, DISPID member) {
    return Call<std::string>(ThePlugin().driver(kind).get(), member);
}
int32_t Int(uint32_t kind, DISPID member) {
    return Call<int32_t>(ThePlugin().driver(kind).get(), member);
}

// The family's device packages as the product catalogue lists them, with their first kinds written out
// rather than summed, so that the plug-in's own rule is checked against a second account of it.
struct DevicePackageCase {
    // Written out rather than computed: 0, then 8 after the U17 packages, then steps of 10.
    int firstKind;
    const char* name; // base name + package
    const char* baseName;
    const char* package;
    uint32_t idCode;
    int32_t maxIO;
    int32_t dspMultipliers;
    int32_t memorySize;
};
const std::vector<DevicePackageCase> kDevicePackages = {
    {0, "EP2AGX45CU17", "EP2AGX45C", "U17", 0x025120DD, 156, 232, 3435},
    {8, "EP2AGX65CU17", "EP2AGX65C", "U17", 0x025020DD, 156, 312, 5246},
    {16, "EP2AGX45DF25", "EP2AGX45D", "F25", 0x025120DD, 364, 232, 3435},
    {26, "EP2AGX65DF25", "EP2AGX65D", "F25", 0x025020DD, 364, 312, 5246},
    {36, "EP2AGX95DF25", "EP2AGX95D", "F25", 0x025130DD, 260, 448, 6679},
    {46, "EP2AGX125DF25", "EP2AGX125D", "F25", 0x025030DD, 260, 576, 8121},
    {56, "EP2AGX45DF29", "EP2AGX45D", "F29", 0x025120DD, 364, 232, 3435},
    {66, "EP2AGX65DF29", "EP2AGX65D", "F29", 0x025020DD, 364, 312, 5246},
    {76, "EP2AGX95EF29", "EP2AGX95E", "F29", 0x025130DD, 452, 448, 6679},
    {86, "EP2AGX125EF29", "EP2AGX125E", "F29", 0x025030DD, 452, 576, 8121},
    {96, "EP2AGX190EF29", "EP2AGX190E", "F29", 0x025140DD, 372, 656, 9939},
    {106, "EP2AGX260EF29", "EP2AGX260E", "F29", 0x025040DD, 372, 736, 11756},
    {116, "EP2AGX95EF35", "EP2AGX95E", "F35", 0x025130DD, 452, 448, 6679},
    {126, "EP2AGX125EF35", "EP2AGX125E", "F35", 0x025030DD, 452, 576, 8121},
    {136, "EP2AGX190FF35", "EP2AGX190F", "F35", 0x025140DD, 612, 656, 9939},
    {146, "EP2AGX260FF35", "EP2AGX260F", "F35", 0x025040DD, 612, 736, 11756},
};
// The variants of one package in kind order. U17 lacks I3 and I3N, so it has 8 codes where other
// packages have 10.
const std::vector<std::string> kU17Grades = {"C4", "C5", "C6", "I5", "C4N", "C5N", "C6N", "I5N"};
const std::vector<std::string> kOtherGrades = {"C4",  "C5",  "C6",  "I3",  "I5",
                                               "C4N", "C5N", "C6N", "I3N", "I5N"};

TEST(CatalogContract, EveryVariantAnswersItsRowOfTheRule) {
    std::set<std::string> names;
    uint32_t kind = 0;
    for (const DevicePackageCase& dp : kDevicePackages) {
        // The running count must reach each listed first kind, so grade counts and row order agree
        // with the plug-in.
        ASSERT_EQ(kind, uint32_t(dp.firstKind)) << dp.name;
        const bool u17 = std::string(dp.package) == "U17";
        for (const std::string& grade : u17 ? kU17Grades : kOtherGrades) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            DispatchPtr driver = ThePlugin().driver(kind);
            ASSERT_TRUE(driver);
            const std::string name = Call<std::string>(driver.get(), kGetDeviceName);
            // The device name is package name plus grade, e.g. "EP2AGX45CU17" + "C4".
            EXPECT_EQ(name, dp.name + grade);
            EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
            EXPECT_EQ(Call<uint32_t>(driver.get(), kGetIdCode), dp.idCode);
            EXPECT_EQ(Call<std::string>(driver.get(), kGetBaseName), dp.baseName);
            EXPECT_EQ(Call<std::string>(driver.get(), kGetPackageId), dp.package);
            EXPECT_EQ(Call<std::string>(driver.get(), kGetPackageTypeId), u17 ? "U" : "F");
            // A grade splits into temperature letter, speed digit and an optional 'N'. For example
            // "I5N" gives "I", "5" and "N", and "C4" gives "C", "4" and "None".
            EXPECT_EQ(Call<std::string>(driver.get(), kGetTemperatureGradeId), grade.substr(0, 1));
            EXPECT_EQ(Call<std::string>(driver.get(), kGetSpeedGradeId), grade.substr(1, 1));
            EXPECT_EQ(Call<std::string>(driver.get(), kGetOptionDesignatorId),
                      grade.size() == 3 ? "N" : "None");
            EXPECT_EQ(Call<std::string>(driver.get(), kGetBSDLFilename), std::string(dp.name) + ".bsd");
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetInstructionLength), 10);
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetMaxIOForBase), dp.maxIO);
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetDSPMultiplierCount), dp.dspMultipliers);
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetMemorySize), dp.memorySize);
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetClockManagerCount),
                      std::string(dp.baseName).rfind("EP2AGX45", 0) == 0 ? 4 : 6);
            EXPECT_TRUE(Call<bool>(driver.get(), kGetTerminationSupport));
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetGlobalClockCount), 16);
            EXPECT_EQ(Call<int32_t>(driver.get(), kGetConfigMemorySize), 0);
            EXPECT_EQ(Call<std::string>(driver.get(), kGetDeviceDisplayName), name);
            ++kind;
        }
    }
    // All 156 kinds were visited and every name was distinct.
    EXPECT_EQ(kind, 156u);
    EXPECT_EQ(names.size(), 156u);
}

TEST(CatalogContract, FirstVariantAnswersEveryCatalogQuestion) {
    struct Case {
        DISPID member;
        const char* expected;
    };
    // Each text member of kind 0. Failures print the member identifier in hex.
    for (const Case& c : std::vector<Case>{
             {kGetDeviceName, "EP2AGX45CU17C4"},
             {kGetDeviceDescription, "Altera Arria2GX EP2AGX45CU17C4"},
             {kGetBaseName, "EP2AGX45C"},
             {kGetPackageTypeId, "U"},
             {kGetPackageTypeName, "UBGA"},
             {kGetPackageTypeDescription, "Ultra FineLine Ball Grid Array (UBGA) - Flip Chip"},
             {kGetPackageId, "U17"},
             {kGetPackageName, "UBGA358"},
             {kGetPackageDescription, "358-Ball Ultra FineLine Ball Grid Array (UBGA358) - Flip Chip"},
             {kGetPackageDimensions, "17 x 17 mm"},
             {kGetTemperatureGradeId, "C"},
             {kGetTemperatureGradeName, "Commercial"},
             {kGetTemperatureGradeDescription, "Commercial Grade"},
             {kGetSpeedGradeId, "4"},
             {kGetSpeedGradeName, "4"},
             {kGetSpeedGradeDescription, "Speed Grade 4"},
             {kGetOptionDesignatorId, "None"},
             {kGetOptionDesignatorName, "Standard"},
             {kGetOptionDesignatorDescription, "Standard Configuration"},
             {kGetBSDLFilename, "EP2AGX45CU17.bsd"},
         })
        EXPECT_EQ(Text(0, c.member), c.expected) << std::hex << c.member;
    DispatchPtr driver = ThePlugin().driver(0);
    EXPECT_EQ(Call<uint32_t>(driver.get(), kGetIdCode), 0x025120DDu);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetEquivalentGatesForBase), 42959);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetMaxIOForBase), 156);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetInstructionLength), 10);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetDSPMultiplierCount), 232);
}

TEST(CatalogContract, IdCodeCrossesAsAnUnsignedVariant) {
    DispatchPtr driver = ThePlugin().driver(155);
    // Calls Invoke directly rather than through Call, so the raw variant type, an unsigned 32-bit
    // value, can be checked.
    std::vector<VARIANT> noArguments;
    const Variant answer = Invoke(driver.get(), kGetIdCode, noArguments);
    EXPECT_EQ(answer.vt, VT_UI4);
    EXPECT_EQ(answer.ulVal, 0x025040DDu);
}

TEST(CatalogContract, GradeCodesFollowThePackage) {
    // U17 packages have no I3 variant, so the 65 follows the 45 after eight rows.
    EXPECT_EQ(Text(7, kGetDeviceName), "EP2AGX45CU17I5N");
    EXPECT_EQ(Text(8, kGetDeviceName), "EP2AGX65CU17C4");
    // Kind 19 is 16 plus 3, the I3 variant, which U17 packages lack.
    EXPECT_EQ(Text(19, kGetDeviceName), "EP2AGX45DF25I3");
    EXPECT_EQ(Text(19, kGetSpeedGradeDescription), "Speed Grade 3 (Fastest)");
    EXPECT_EQ(Text(19, kGetTemperatureGradeName), "Industrial");
    // Kind 24 is 16 plus 8, the ninth code I3N.
    EXPECT_EQ(Text(24, kGetDeviceName), "EP2AGX45DF25I3N");
    EXPECT_EQ(Text(24, kGetOptionDesignatorId), "N");
    EXPECT_EQ(Text(24, kGetOptionDesignatorDescription), "Pb-Free");
    // Kind 2 is the third U17 code, C6.
    EXPECT_EQ(Text(2, kGetSpeedGradeDescription), "Speed Grade 6 (Slowest)");
}

TEST(CatalogContract, LastVariant) {
    // The last kind, 155, closes the F35 package of the 260.
    DispatchPtr driver = ThePlugin().driver(155);
    EXPECT_EQ(Call<std::string>(driver.get(), kGetDeviceName), "EP2AGX260FF35I5N");
    EXPECT_EQ(Call<uint32_t>(driver.get(), kGetIdCode), 0x025040DDu);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetMaxIOForBase), 612);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetDSPMultiplierCount), 736);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetMemorySize), 11756);
    EXPECT_EQ(Call<std::string>(driver.get(), kGetPackageName), "FBGA1152");
    EXPECT_EQ(Call<std::string>(driver.get(), kGetPackageDimensions), "35 x 35 mm");
    EXPECT_EQ(Call<std::string>(driver.get(), kGetPackageTypeDescription),
              "FineLine Ball Grid Array (FBGA) - Flip Chip");
}

TEST(CatalogContract, OneDieInTwoPackagesSharesTheCodeButNotTheBaseDevice) {
    // Kind 0 (U17) and kind 16 (F25) share a die code yet report different base names and I/O
    // counts, with equal gates.
    EXPECT_EQ(Call<uint32_t>(ThePlugin().driver(0).get(), kGetIdCode),
              Call<uint32_t>(ThePlugin().driver(16).get(), kGetIdCode));
    EXPECT_EQ(Text(0, kGetBaseName), "EP2AGX45C");
    EXPECT_EQ(Text(16, kGetBaseName), "EP2AGX45D");
    EXPECT_EQ(Int(0, kGetMaxIOForBase), 156);
    EXPECT_EQ(Int(16, kGetMaxIOForBase), 364);
    EXPECT_EQ(Int(0, kGetEquivalentGatesForBase), Int(16, kGetEquivalentGatesForBase));
}

TEST(CatalogContract, TwoDriversOfOneKindAnswerAlike) {
    DispatchPtr first = ThePlugin().driver(42);
    DispatchPtr second = ThePlugin().driver(42);
    // Each driver() call returns its own object, but its answers depend only on the kind.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(Call<std::string>(first.get(), kGetDeviceName),
              Call<std::string>(second.get(), kGetDeviceName));
}

} // namespace
