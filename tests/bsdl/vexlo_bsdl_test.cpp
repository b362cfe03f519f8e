// What a person sees of a variant's boundary-scan entity through `vexlo bsdl`.
#include "../support/read_file.h"
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

namespace {

using test_support::ReadFile;

// Folder of the installed descriptions under the build folder, ending in '/' so file names can be
// appended directly.
const std::string kLibrary = std::string(TARSEN_BUILD_DIR) + "/Library/BSDL/Altera/Arria2GX/";

TEST(VexloBsdl, SummarisesTheEntityOfAVariant) {
    const CommandRun run = Vexlo("bsdl EP2AGX45CU17C4");
    ASSERT_EQ(run.status, 0) << run.output;
    // Each fragment only has to occur somewhere in the output. A failure prints the missing
    // fragment and the whole output.
    for (const char* part :
         {"Device EP2AGX45CU17C4 (index 0): boundary-scan entity EP2AGX45CU17", "EP2AGX45CU17.bsd",
          "358 (NORMAL ", ", TDI 1, ", "1227 (boundary length 1227)",
          "11: BYPASS 1111111111, EXTEST 0000001111, SAMPLE 0000000101",
          "3: BOUNDARY (EXTEST_PULSE, EXTEST_TRAIN), DEVICE_ID (IDCODE), IOCSR[63206] (CONFIG_IO)",
          "TDI C17, TDO B16, TMS C18, TCK D16, TRST -", "scan clock             10 MHz, halts high or low\n",
          "ID code 0x025120DD, instruction length 10"})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    // The full installed path is printed, and no "(missing)" marker appears, so the file was found
    // where the library keeps it.
    EXPECT_NE(run.output.find(kLibrary + "EP2AGX45CU17.bsd"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("(missing)"), std::string::npos) << run.output;
}

TEST(VexloBsdl, TakesABoundaryScanFileNameAndAnswersInJson) {
    // A lower-case description name without a grade selects the entity, and the fragments are JSON
    // members. The TRST member is empty.
    const CommandRun run = Vexlo("--json bsdl ep2agx190ff35");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* part :
         {"\"entity\": \"EP2AGX190FF35\"", "\"file\": \"EP2AGX190FF35.bsd\"", "\"pins\": 1152",
          "\"cells\": 1971", "\"installed\": true", "\"name\": \"IOCSR[105523]\"", "\"TDI\": \"M25\"",
          "\"TRST\": \"\"", "\"scan_clock_hz\": 10000000,", "\"instruction_length\": 10"})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
}

TEST(VexloBsdl, ExportWritesTheDescriptionTheLibraryHolds) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/vexlo_bsdl_export_" +
                             std::to_string(::getpid()) + ".bsd";
    const CommandRun run = Vexlo("bsdl EP2AGX260FF35I5N --export '" + path + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Wrote the BSDL description to " + path), std::string::npos) << run.output;
    const std::string exported = ReadFile(path);
    // The export is removed before the checks, so a failing check leaves no file behind.
    std::filesystem::remove(path);
    EXPECT_NE(exported.find("entity EP2AGX260FF35 is"), std::string::npos);
    // The export must equal the installed file byte for byte.
    EXPECT_EQ(exported, ReadFile(kLibrary + "EP2AGX260FF35.bsd"));
}

TEST(VexloBsdl, UnknownDeviceIsOneLineAndExitStatusOne) {
    const CommandRun run = Vexlo("bsdl EP2AGX999XX99");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no device or boundary-scan file named \"EP2AGX999XX99\""), std::string::npos)
        << run.output;
}

} // namespace
