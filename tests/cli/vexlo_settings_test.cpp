// Fewer flags to type: the cable, chain and index come from the command line, a named setup, the
// environment (VEXLO_CABLE, VEXLO_CHAIN) or the person's vexlo.ini, strongest first; short options and
// -v/-q work with every command; `vexlo tools --save` keeps its folders in the person's config folder.
#include "../support/read_file.h"
#include "../support/temp_folder.h"
#include "../support/vexlo_run.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using vexlo_test::CommandRun;
using vexlo_test::Has;
using vexlo_test::Vexlo;

class VexloSettings : public ::testing::Test {
protected:
    // vexlo.ini lives in the vexlo subfolder of the config home, and WriteConfig needs that folder
    // to exist already, because an ofstream does not create folders.
    void SetUp() override { fs::create_directories(home_ / "vexlo"); }

    // The temporary ofstream truncates the file, so each call replaces the whole text, and it is
    // flushed and closed at the end of the statement.
    void WriteConfig(const std::string& text) { std::ofstream(home_ / "vexlo" / "vexlo.ini") << text; }
    // The result ends in a blank so it can be put in front of the other environment assignments
    // handed to Vexlo.
    std::string Home() const { return "XDG_CONFIG_HOME='" + home_.string() + "' "; }

    testing_support::TempFolder folder_;
    // This initialiser can use folder_ because folder_ is declared first and members are built in
    // declaration order.
    fs::path home_ = folder_.path();
};

// Remote cables on ports where nothing listens: the error names the port, so it tells which source won.
TEST_F(VexloSettings, TheCommandLineWinsOverASetupOverTheEnvironmentOverTheFile) {
    // The lines before any [name] are the file's own settings (cable on port 1, timeout 2000), and
    // each [name] section is a setup. A '#' after a value starts a comment, as in the bench1 line.
    WriteConfig("; the bench at my desk\n"
                "cable = remote_bitbang://127.0.0.1:1\n"
                "timeout = 2000\n"
                "\n"
                "[bench1]\n"
                "cable = remote_bitbang://127.0.0.1:4   # the lab's\n"
                "[sim2]\n"
                "cable = sim\n"
                "chain = XC6SLX9,EP2AGX65DF25C4\n"
                "[other-maker]\n"
                "chain = XC6SLX9,EP2AGX65DF25C4\n"
                "index = 0\n");
    const std::string env = "VEXLO_CABLE=remote_bitbang://127.0.0.1:2 ";
    // Each row adds one stronger source: the file alone gives port 1, the environment port 2,
    // --cable port 3 and --setup bench1 port 4. Then -c sim beats the setup and the command
    // succeeds on the simulated chain. In other-maker, index = 0 picks XC6SLX9, which is not a
    // device of the plug-in, so the run fails until -i 1 overrides it.
    const struct {
        std::string environment, arguments;
        int status;
        std::string says;
    } cases[] = {
        {"", "state", 1, "127.0.0.1:1"},
        {env, "state", 1, "127.0.0.1:2"},
        {env, "state --cable remote_bitbang://127.0.0.1:3", 1, "127.0.0.1:3"},
        {env, "state --setup bench1", 1, "127.0.0.1:4"},
        {env, "state --setup bench1 -c sim", 0, "EP2AGX45CU17C4 at chain index 0: not configured"},
        {env, "state --setup sim2", 0, "EP2AGX65DF25C4 at chain index 1: not configured"},
        {"VEXLO_CHAIN=XC6SLX9,EP2AGX65DF25C4 ", "state -c sim", 0, "EP2AGX65DF25C4 at chain index 1"},
        {"", "state --setup other-maker -c sim", 1, "chain index 0 (0x"},
        {"", "state --setup other-maker -c sim -i 1", 0, "EP2AGX65DF25C4 at chain index 1"},
        {"", "state --setup Bench2", 2, "did you mean \"bench1\"?"},
        {"", "state --setup lab", 2, "no such setup in " + (home_ / "vexlo" / "vexlo.ini").string()},
        {"", "-v state -c sim", 0, "vexlo: timeout 2000 (" + (home_ / "vexlo" / "vexlo.ini").string() + ")"},
        {env, "-v state -c sim", 0, "vexlo: cable sim (command line)"},
        {env, "chain --verbose --setup sim2", 0, "vexlo: chain XC6SLX9,EP2AGX65DF25C4 (setup sim2 of "},
    };
    // The environment and the arguments are both printed on failure, since which source wins
    // depends on both.
    for (const auto& c : cases) {
        const CommandRun run = Vexlo(c.arguments, Home() + c.environment);
        EXPECT_EQ(run.status, c.status) << c.environment << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << c.environment << c.arguments << "\n" << run.output;
    }
}

TEST_F(VexloSettings, AFileThatCannotBeReadStopsTheCommandNamingTheLine) {
    const std::string file = (home_ / "vexlo" / "vexlo.ini").string();
    const struct {
        std::string text, says;
    } cases[] = {
        {"cable = sim\ncabel = remote_bitbang://127.0.0.1:1\n", file + ":2: unknown setting \"cabel\""},
        {"[bench1\n", file + ":1: a setup's name is written [NAME]"},
        {"[a]\n[A]\n", file + ":2: setup \"A\" again"},
        {"index = -1\n", file + ":1: index: \"-1\" is not a whole number"},
        {"timeout = soon\n", file + ":1: timeout (milliseconds): \"soon\" is not a whole number"},
        {"just words\n", file + ":1: expected KEY = VALUE"},
    };
    for (const auto& c : cases) {
        // WriteConfig replaces the file on each pass, so every row is tested on its own text
        // alone.
        WriteConfig(c.text);
        const CommandRun run = Vexlo("state", Home());
        EXPECT_EQ(run.status, 1) << c.text << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << c.text << "\n" << run.output;
    }
}

// Once VEXLO_CABLE names the bench's server (and VEXLO_CHAIN the package, which the pins depend on and
// the ID code does not tell), a person types only the command and the file.
TEST_F(VexloSettings, ProgramStateAndPinsOnARemoteChainWithOnlyTheCableInTheEnvironment) {
    // The plug-in's device is at chain index 1, behind XC6SLX9, so finding it means passing over
    // the other part.
    hostjtag_test::JtagsimServer server("XC6SLX9,EP2AGX45CU17C4");
    const fs::path file = home_ / "design.rbf";
    // The bitstream carries usercode 0BE4C401, which the usercode step must read back as
    // 0x0BE4C401 once program has loaded it.
    ASSERT_EQ(vexlo_test::WriteBitstream(file.string(), "EP2AGX45CU17C4", "0BE4C401").status, 0);
    // VEXLO_CHAIN names the part without its speed grade, EP2AGX45CU17, which is enough for the
    // pin data; the step output shows EP2AGX45CU17C4 was taken.
    const std::string env = Home() + "VEXLO_CABLE=" + server.address() + " VEXLO_CHAIN=XC6SLX9,EP2AGX45CU17 ";
    const struct {
        std::string arguments, says;
    } steps[] = {
        {"program '" + file.string() + "'", "EP2AGX45CU17C4 at chain index 1: configured (state 2)"},
        {"state", "EP2AGX45CU17C4 at chain index 1: configured (state 2)"},
        {"usercode", "0x0BE4C401"},
        {"pinstates", "EP2AGX45CU17C4 at chain index 1, 1 capture"},
    };
    // The steps run in order against the one server, so state and usercode see the configuration
    // that program left on it.
    for (const auto& s : steps) {
        const CommandRun run = Vexlo(s.arguments, env);
        EXPECT_EQ(run.status, 0) << s.arguments << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, s.says)) << s.arguments << "\n" << run.output;
    }
}

TEST_F(VexloSettings, ShortOptionsAndQuietAndVerbose) {
    const fs::path picture = home_ / "device.png";
    // The says text must appear and the never text must not, which tells output styles apart: JSON
    // output must not hold the text form "not configured (state".
    const struct {
        std::string arguments;
        std::string says, never;
    } cases[] = {
        {"-j state -i 0 -c sim", "\"configured\": false", "not configured (state"},
        {"state -j", "\"configured\": false", "not configured (state"},
        {"picture 0 -o '" + picture.string() + "'", picture.string(), "vexlo:"},
        // The note on which variant of a shared ID code was taken is a remark: --quiet drops it.
        {"state --chain EP2AGX95EF29", "taking EP2AGX95EF29C4", "\"configured\""},
        {"-q state --chain EP2AGX95EF29", "not configured (state 1)", "taking EP2AGX95"},
        {"-v state", "vexlo: cable sim (default)", "\"configured\""},
        {"state", "not configured", "vexlo: cable"},
    };
    // Every row must exit with status 0, which shows the short option was accepted wherever it
    // stands, before or after the command.
    for (const auto& c : cases) {
        const CommandRun run = Vexlo(c.arguments, Home());
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(Has(run.output, c.never)) << c.arguments << "\n" << run.output;
    }
    // The picture row writes device.png; the file's existence is checked once, after all rows.
    EXPECT_TRUE(fs::is_regular_file(picture));
    // Giving both -q and -v is a usage error: status 2, with a message containing "excludes".
    const CommandRun both = Vexlo("-q -v state", Home());
    EXPECT_EQ(both.status, 2) << both.output;
    EXPECT_TRUE(Has(both.output, "excludes")) << both.output;
}

TEST_F(VexloSettings, ToolsSaveWritesIntoTheUsersConfigFolder) {
    fs::remove_all(home_ / "vexlo"); // made by the save
    const fs::path bin = home_ / "quartus" / "bin";
    fs::create_directories(bin);
    const std::string saved = (home_ / "vexlo" / "VendorTools.ini").string();
    // --folder takes NAME=PATH, and the single quotes keep the path one argument even if the
    // temporary folder holds blanks.
    CommandRun run = Vexlo("tools --save --folder 'Altera=" + bin.string() + "'", Home());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "settings written to " + saved)) << run.output;
    // The saved file must hold an [Altera] section whose Folder line is the given path followed by
    // a newline.
    EXPECT_TRUE(Has(test_support::ReadFile(saved), "[Altera]\nFolder=" + bin.string() + "\n"));

    // A later run finds the folder there; the environment still wins over it.
    run = Vexlo("tools", Home());
    // Each folder is listed two blanks after the path with its source in brackets: the saved file
    // here, the environment variable in the next run.
    EXPECT_TRUE(Has(run.output, bin.string() + "  [" + saved + "]")) << run.output;
    run = Vexlo("tools", Home() + "VEXLO_TOOLS_ALTERA=/elsewhere ");
    EXPECT_TRUE(Has(run.output, "/elsewhere  [environment VEXLO_TOOLS_ALTERA]")) << run.output;
}

} // namespace
