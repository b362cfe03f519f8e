// `vexlo program` reads the file before the device is touched: a file the device would refuse never
// costs it the configuration it has, unless --force says so; `vexlo inspect` shows what the file says.
#include "../support/read_file.h"
#include "../support/temp_folder.h"
#include "../support/vexlo_run.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vexlo_test::CommandRun;
using vexlo_test::Has;
using vexlo_test::Vexlo;

// folder_ is declared before dir_, so the folder exists before dir_ reads its path. Swapping the
// two members would read an unconstructed folder.
class VexloBitstreamCheck : public ::testing::Test {
protected:
    // A failed write marks the test but the path is still returned, so later steps report their
    // own failures.
    std::string Bitstream(const std::string& name, const std::string& device, const std::string& usercode) {
        const fs::path out = dir_ / name;
        const CommandRun run = vexlo_test::WriteBitstream(out.string(), device, usercode);
        EXPECT_EQ(run.status, 0) << run.output;
        return out.string();
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }

    testing_support::TempFolder folder_;
    fs::path dir_ = folder_.path();
};

// The device is configured with a good design first; each bad file is refused with its reason, and the
// device still runs the good design afterwards.
TEST_F(VexloBitstreamCheck, ABadFileNeverCostsAConfiguredDeviceItsDesign) {
    // The simulated device is first configured with usercode 600D600D. Later checks read that
    // value back to prove the device kept its design.
    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4");
    const std::string at = " --no-progress --cable " + server.address();
    const std::string good = Bitstream("good.rbf", "EP2AGX45CU17C4", "600D600D");
    const CommandRun first = Vexlo("program '" + good + "'" + at);
    ASSERT_EQ(first.status, 0) << first.output;

    const std::string bytes = test_support::ReadFile(good);
    std::string corrupted = bytes;
    // Flipping one bit in the middle keeps the length whole, so the refusal must come from the CRC
    // and not from truncation.
    corrupted[corrupted.size() / 2] ^= 0x10;
    // A directory named like a bitstream exercises the is-not-a-regular-file refusal.
    fs::create_directories(dir_ / "folder.rbf");
    const struct {
        std::string file, reason;
    } cases[] = {
        {Bitstream("other.rbf", "EP2AGX95EF29C5", "00000001"), "made for ID code 0x"},
        {Write("empty.rbf", ""), "the file is empty"},
        {Write("truncated.rbf", bytes.substr(0, bytes.size() / 2)), "not a whole bitstream: truncated"},
        {Write("corrupted.rbf", corrupted), "not a whole bitstream: CRC mismatch"},
        {Write("noise.rbf", "hello, world"), "not a whole bitstream: no sync word"},
        {(dir_ / "folder.rbf").string(), "is not a regular file"},
        {(dir_ / "missing.rbf").string(), "No such file or directory"},
    };
    // For each bad file: exit status 1, the expected reason, no download begun, and the usercode
    // still the good one, read again after every attempt.
    for (const auto& c : cases) {
        const CommandRun run = Vexlo("program '" + c.file + "'" + at);
        EXPECT_EQ(run.status, 1) << c.file << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, c.reason)) << c.file << "\n" << run.output;
        EXPECT_FALSE(Has(run.output, "Downloading via JTAG")) << c.file << "\n" << run.output;
        const CommandRun usercode = Vexlo("--json usercode --cable " + server.address());
        EXPECT_TRUE(Has(usercode.output, "\"usercode\": \"0x600D600D\"")) << c.file << "\n"
                                                                          << usercode.output;
    }

    // --force sends it; the device refuses it and has lost its design, and the command says it failed.
    const CommandRun forced = Vexlo("program --force '" + cases[0].file + "'" + at);
    // Once --force sends the wrong-device file, the command fails and the device reports state 1,
    // not configured.
    EXPECT_EQ(forced.status, 1) << forced.output;
    EXPECT_TRUE(Has(forced.output, "Error: Failed To Program Device:")) << forced.output;
    EXPECT_TRUE(Has(Vexlo("state --cable " + server.address()).output, "not configured (state 1)"));
}

// A configured device and a file name with a typo: the download stage says the file is missing, the
// device keeps its configuration, and the command fails (text and JSON alike).
TEST_F(VexloBitstreamCheck, AForcedDownloadOfAMissingFileFailsEvenWhenTheDeviceStaysConfigured) {
    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4");
    const std::string at = " --no-progress --cable " + server.address();
    // A usercode of 1 is enough here; only the configured state matters.
    ASSERT_EQ(Vexlo("program '" + Bitstream("good.rbf", "EP2AGX45CU17C4", "1") + "'" + at).status, 0);

    // The file under this name is never created, so --force reaches the download stage with a
    // missing file.
    const std::string typo = (dir_ / "typo_design.rbf").string();
    const CommandRun text = Vexlo("program --force '" + typo + "'" + at);
    EXPECT_EQ(text.status, 1) << text.output;
    EXPECT_TRUE(Has(text.output, "Download file is missing")) << text.output;
    const CommandRun json = Vexlo("--json program --force '" + typo + "'" + at);
    EXPECT_EQ(json.status, 1) << json.output;
    EXPECT_TRUE(Has(json.output, "\"result\": \"Failure\"")) << json.output;
    // The JSON result reports failure even though the device stays configured.
    EXPECT_TRUE(Has(json.output, "\"configured\": true")) << json.output;
}

TEST_F(VexloBitstreamCheck, AnUnreadableFileIsRefusedNamingThePermission) {
    // Root bypasses permission bits, so the refusal could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string file = Bitstream("locked.rbf", "EP2AGX45CU17C4", "1");
    ::chmod(file.c_str(), 0);
    // No cable is given, so the refusal can only come from reading the file.
    const CommandRun run = Vexlo("program --no-progress '" + file + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "Permission denied")) << run.output;
}

TEST_F(VexloBitstreamCheck, InspectShowsWhatTheFileSaysAboutItself) {
    const std::string file = Bitstream("design.rbf", "EP2AGX95EF29C5", "5EC0DE42");
    const CommandRun run = Vexlo("inspect '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "a bitstream of format version 1")) << run.output;
    // The ID code is shared by 30 variants; inspect names one variant and counts the other 29.
    EXPECT_TRUE(Has(run.output, "ID code 0x025130DD (EP2AGX95DF25C4 and 29 more variants of the same die)"))
        << run.output;
    EXPECT_TRUE(Has(run.output, "0x5EC0DE42")) << run.output;
    EXPECT_TRUE(Has(run.output, "CRC-32")) << run.output;

    const CommandRun json = Vexlo("--json inspect '" + file + "'");
    EXPECT_EQ(json.status, 0) << json.output;
    EXPECT_TRUE(Has(json.output, "\"usercode\": \"0x5EC0DE42\"")) << json.output;

    // The first 100 bytes alone must be reported as truncated, with exit status 1.
    const std::string cut = Write("cut.rbf", test_support::ReadFile(file).substr(0, 100));
    const CommandRun bad = Vexlo("inspect '" + cut + "'");
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_TRUE(Has(bad.output, "not a whole bitstream: truncated")) << bad.output;
}

} // namespace
