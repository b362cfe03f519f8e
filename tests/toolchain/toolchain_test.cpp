// Tool location and version detection, linked with the plug-in's code and answered by the host kit's
// vendor-tool manager over fake installations.
#include "fake_install.h"
#include "flow/toolchain.h"

#include <gtest/gtest.h>

using namespace tarsen;
using namespace testing_support;

namespace {

// Trailing blanks are trimmed, then the case-sensitive word "Version" is looked for, and "Release"
// only when "Version" is absent. The version is the text after the word and any blanks, up to the
// next blank. If no blank follows the number, the result is empty.
TEST(QuartusReadMe, VersionIsTheWordAfterVersionOrRelease) {
    struct Case {
        const char* line;
        const char* version;
    };
    const Case cases[] = {
        {"Quartus II Version 9.1 Build 222 10/21/2009 SJ Full Version", "9.1"},
        {"Version 9.1 and more", "9.1"},
        {"Quartus II Version  9.1sp2   Build 350", "9.1sp2"},
        {"Quartus II Release 10.1 Build 153", "10.1"},
        {"Version9.1 Build", "9.1"},              // seven characters after the word's start
        {"Release 7.2 Version 8.0 x", "8.0"},     // Version is looked for first
        {"Quartus II Version 9.1", ""},           // no blank after the number
        {"Quartus II Version 9.1   ", ""},        // trailing blanks are trimmed first
        {"Quartus II version 9.1 Build 222", ""}, // the word is matched in its exact case
        {"Quartus II 9.1 Build 222", ""},         // neither word
        {"Version", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuartusVersionFromReadMeLine(c.line), c.version) << c.line;
}

// The cases fix the weighing. In "9.1sp2" the digits after the dot get 0.1 and then 0.01 despite
// the letters between them, giving 9.12. In "91", which has no dot, the first digit is weighed by
// 10.
TEST(QuartusVersionNumber, DigitsWeighedFromTheFirstDot) {
    struct Case {
        const char* text;
        double number;
    };
    // In "v9.1" the letter takes the first weight (10) and gives nothing.
    const Case cases[] = {{"9.1", 9.1}, {"10.1", 10.1}, {"9.1sp2", 9.12},   {"7.2", 7.2},  {"91", 91.0},
                          {".5", 0.5},  {"10.0", 10.0}, {"11.0sp1", 11.01}, {"v9.1", 91.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(VersionTextToNumber(c.text), c.number, 1e-9) << c.text;
    // Beyond a double's range the number is infinite, never NaN, so comparisons with it still hold.
    EXPECT_GT(VersionTextToNumber("1" + std::string(400, '0')), 10.1);
}

// The FakeHost member resets the host kit and points it at a new temporary folder before each
// test, and resets it again afterwards.
class Toolchain : public ::testing::Test {
protected:
    FakeHost host;
};

// The read-me's first line yields "9.1". It is accepted because the system folder's version list
// holds it on its own line, and CR LF line ends are allowed there.
TEST_F(Toolchain, AcceptedQuartusVersionFromTheInstallationReadMe) {
    host.install_quartus("quartus", "Quartus II Version 9.1 Build 222 10/21/2009 SJ Full Version");
    host.accept_altera_versions("8.0\r\n9.1\r\n");
    const TQuartusVersion version = QuartusVersion();
    EXPECT_TRUE(version.Accepted);
    EXPECT_EQ(version.Text, "9.1");
    EXPECT_NEAR(QuartusVersionNumber(), 9.1, 1e-9);
    EXPECT_EQ(VendorToolVersion("Altera"), "9.1");
    EXPECT_TRUE(QuartusPresent());
}

// The accepted list matches without case, so "9.1SP2" accepts "9.1sp2", while Text keeps the
// read-me's spelling.
TEST_F(Toolchain, VersionListComparesWithoutCase) {
    host.install_quartus("quartus", "Quartus II Version 9.1sp2 Build 350");
    host.accept_altera_versions("9.1SP2\n");
    EXPECT_EQ(QuartusVersion().Text, "9.1sp2");
    EXPECT_NEAR(QuartusVersionNumber(), 9.12, 1e-9);
}

// Each case builds its own FakeHost, which resets the host kit and replaces the fixture's folders,
// so installations do not leak between cases. An unlisted version, an absent list file or a
// read-me line yielding no version all leave Text empty and the number undetermined.
TEST_F(Toolchain, UnlistedOrMissingVersionIsNotDetermined) {
    struct Case {
        const char* readme;
        const char* accepted; // nullptr: no "AlteraVersions.Txt"
    };
    const Case cases[] = {
        {"Quartus II Version 9.1 Build 222", "8.0\n10.1\n"},
        {"Quartus II Version 9.1 Build 222", nullptr},
        {"Quartus II Version 9.1", "9.1\n"},
        {"Quartus II", "9.1\n"},
    };
    for (const Case& c : cases) {
        FakeHost fresh;
        fresh.install_quartus("quartus", c.readme);
        if (c.accepted) fresh.accept_altera_versions(c.accepted);
        const TQuartusVersion version = QuartusVersion();
        EXPECT_FALSE(version.Accepted) << c.readme;
        EXPECT_EQ(version.Text, "") << c.readme;
        EXPECT_EQ(QuartusVersionNumber(), kUndeterminedVersionNumber) << c.readme;
    }
}

// With a version list present but no tool in any folder, the tools count as absent and no version
// is determined.
TEST_F(Toolchain, NoQuartusMeansNoVersionAndNotPresent) {
    host.accept_altera_versions("9.1\n");
    EXPECT_FALSE(QuartusPresent());
    EXPECT_FALSE(QuartusVersion().Accepted);
    EXPECT_EQ(QuartusVersionNumber(), kUndeterminedVersionNumber);
}

// A found installation whose read-me is gone throws runtime_error, whereas no installation at all
// only gives no version.
TEST_F(Toolchain, ReadMeThatCannotBeOpenedIsAnError) {
    const fs::path install = host.install_quartus("quartus", "Quartus II Version 9.1 Build 222");
    fs::remove(install / "readme.txt");
    EXPECT_THROW(QuartusVersion(), std::runtime_error);
}

// Tool and read-me names match without case, with or without an ".EXE" suffix, and the path
// returned keeps the file's real spelling on disk.
TEST_F(Toolchain, ReadMeAndToolNamesMatchWithoutCase) {
    const fs::path install = host.folder("Q");
    write_tool_stub(install / "bin" / "QUARTUS_CMD.EXE");
    write_tool_stub(install / "bin" / "Quartus_Map");
    write_file(install / "README.TXT", "Quartus II Version 10.1 Build 153\n");
    hostkit::VendorToolManager::instance().set_folder("Altera", (install / "bin").string());
    host.accept_altera_versions("10.1\n");
    EXPECT_EQ(FindVendorTool(eVendor_Altera, "Quartus_Cmd"), (install / "bin" / "QUARTUS_CMD.EXE").string());
    EXPECT_EQ(FindVendorTool(eVendor_Altera, "quartus_map"), (install / "bin" / "Quartus_Map").string());
    EXPECT_EQ(QuartusVersion().Text, "10.1");
}

// A file named like the tool but lacking execute permission is not returned, and presence turns
// false with it.
TEST_F(Toolchain, FileThatIsNotExecutableIsNoTool) {
    const fs::path bin = host.folder("q") / "bin";
    write_file(bin / "quartus_cmd", "not a program");
    fs::permissions(bin / "quartus_cmd", fs::perms::owner_read | fs::perms::owner_write);
    hostkit::VendorToolManager::instance().set_folder("Altera", bin.string());
    EXPECT_EQ(FindVendorTool(eVendor_Altera, "Quartus_Cmd"), "");
    EXPECT_FALSE(QuartusPresent());
}

// No vendor folder holds the tool here, so it can only come from PATH once path search is on.
// EXPECT does not return early, so PATH is always restored below.
TEST_F(Toolchain, ToolsOnPathAreFoundWhenTheFolderLacksThem) {
    const fs::path onPath = host.folder("path-bin");
    write_tool_stub(onPath / "quartus_asm");
    const char* saved = std::getenv("PATH");
    const std::string old = saved ? saved : "";
    setenv("PATH", (onPath.string() + ":" + old).c_str(), 1);
    hostkit::VendorToolManager::instance().set_search_path(true);
    EXPECT_EQ(FindVendorTool(eVendor_Altera, "Quartus_Asm"), (onPath / "quartus_asm").string());
    setenv("PATH", old.c_str(), 1);
}

// With the manager off, Assigned() is false and every lookup gives empty or false, even with an
// accepted installation on disk.
TEST_F(Toolchain, WithoutManagerEveryLookupIsEmpty) {
    host.install_quartus("quartus", "Quartus II Version 9.1 Build 222");
    host.accept_altera_versions("9.1\n");
    hostkit::VendorToolManager::instance().set_available(false);
    EXPECT_FALSE(VendorToolManager().Assigned());
    EXPECT_EQ(FindVendorTool(eVendor_Altera, "Quartus_Cmd"), "");
    EXPECT_FALSE(QuartusPresent());
    EXPECT_FALSE(XilinxPresent());
    EXPECT_EQ(XilinxDescriptor(), "");
    EXPECT_EQ(VendorToolVersion("Lattice"), "");
    EXPECT_FALSE(QuartusVersion().Accepted);
}

// Presence needs a folder holding a stub. Descriptor and version come from what was set on the
// manager: XilinxDescriptor answers a text of its own with none set. Lattice has a descriptor but
// no folder, so it is not present. Vendor names must match exactly, and unknown names give empty.
TEST_F(Toolchain, XilinxAndLatticeAnswersComeFromTheManager) {
    write_tool_stub(host.folder("xilinx") / "xst");
    auto& manager = hostkit::VendorToolManager::instance();
    manager.set_folder("Xilinx", host.folder("xilinx").string());
    manager.set_version("Xilinx", "14.7");
    manager.set_descriptor("Lattice", "Lattice Diamond");
    EXPECT_TRUE(XilinxPresent());
    EXPECT_FALSE(LatticePresent());
    EXPECT_EQ(XilinxDescriptor(), "Xilinx ISE");
    EXPECT_EQ(LatticeDescriptor(), "Lattice Diamond");
    EXPECT_EQ(VendorToolVersion("Xilinx"), "14.7");
    EXPECT_EQ(VendorToolVersion("Lattice"), "");
    EXPECT_EQ(VendorToolVersion("xilinx"), ""); // vendor names are exact
    EXPECT_EQ(VendorToolVersion("Sharp"), "");
}

// The version is read from adm/verinfo, in the folder above the bin folder holding the tool. It is
// reported only when listed in ACTELVersions.Txt in the host's system folder; here "8.6" is on
// verinfo's first line.
TEST_F(Toolchain, ActelVersionFromVerinfoBesideTheDesignerTool) {
    const fs::path actel = host.folder("libero");
    write_tool_stub(actel / "bin" / "designer");
    write_file(actel / "adm" / "verinfo", "8.6\nbuild 12\n");
    hostkit::VendorToolManager::instance().set_folder("Actel", (actel / "bin").string());
    EXPECT_TRUE(ActelPresent());
    EXPECT_EQ(ActelVersion(), ""); // no "ACTELVersions.Txt" yet
    write_file(host.system_folder() / "ACTELVersions.Txt", "8.5\n8.6\n");
    EXPECT_EQ(ActelVersion(), "8.6");
    EXPECT_EQ(VendorToolVersion("Actel"), "8.6");
    fs::remove_all(actel / "adm");
    EXPECT_EQ(ActelVersion(), ""); // without the adm folder there is nothing to read
}

// An adm folder without a verinfo file throws, while a missing adm folder gives an empty version.
TEST_F(Toolchain, ActelVerinfoThatCannotBeOpenedIsAnError) {
    const fs::path actel = host.folder("libero");
    write_tool_stub(actel / "bin" / "designer");
    fs::create_directories(actel / "adm");
    hostkit::VendorToolManager::instance().set_folder("Actel", (actel / "bin").string());
    EXPECT_THROW(ActelVersion(), std::runtime_error);
}

// ToolchainNameOf reads the ToolchainName= field of a |-separated text. ActionIndexOf takes the
// Action= value, or the whole text when there is no such field, and looks it up without case.
// Unknown names and empty text give 0.
TEST(ToolchainParameters, ToolchainNameAndActionIndex) {
    EXPECT_EQ(ToolchainNameOf("ToolchainName=Nios|Action=ResetDevice"), "Nios");
    EXPECT_EQ(ToolchainNameOf("Action=ResetDevice"), "");
    EXPECT_EQ(ToolchainNameOf(""), "");
    struct Case {
        const char* text;
        int index;
    };
    const Case cases[] = {
        {"None", 0},
        {"Target=HardDevice|Action=ResetDevice|Index=3", 11},
        {"resetdevice", 11},
        {"Action=PauseProcessor", 1},
        {"VerifyProgram", 30},
        {"Action=NoSuchAction", 0},
        {"NoSuchAction", 0},
        {"Target=HardDevice|Index=3", 0}, // no Action: the whole text is the name
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionIndexOf(c.text), c.index) << c.text;
}

} // namespace
