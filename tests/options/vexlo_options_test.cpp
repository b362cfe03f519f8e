// What a person sees of option sets and vendor tools through `vexlo`.
#include "fake_install.h"

#include "../support/read_file.h"
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace testing_support;

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

// True when part occurs anywhere in text; an empty part is always found, since find of an empty
// string returns 0.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The defaults file in the build's System folder. The JSON test below expects vexlo to report this
// same path when no --defaults is given, so it must match the file vexlo picks by itself.
const std::string kDefaults = std::string(TARSEN_BUILD_DIR) + "/System/DefaultOptions_Quartus.xml";

// By default `lines` prints the one script line for the tool; --commands prints the Tcl commands
// themselves instead, here checked by one assignment and the closing project_close.
TEST(VexloOptions, LinesPrintsScriptOrCommandLines) {
    CommandRun script =
        Vexlo("options lines --defaults '" + kDefaults + "' --device EP2AGX45CU17C4 --tool 9.1");
    // ASSERT stops the test on a failed run, so the output checks below never report a second,
    // misleading failure; streaming the output shows vexlo's own message.
    ASSERT_EQ(script.status, 0) << script.output;
    EXPECT_EQ(script.output, "-t .ReplaceProjectName_Script.tcl\n");
    CommandRun commands =
        Vexlo("options lines --defaults '" + kDefaults + "' --device EP2AGX45CU17C4 --tool 9.1 --commands");
    ASSERT_EQ(commands.status, 0) << commands.output;
    EXPECT_TRUE(Contains(commands.output, "set_global_assignment -name .ReplaceOptimizationFlag Balanced\n"));
    EXPECT_TRUE(Contains(commands.output, "project_close\n"));
}

// Without --defaults the stage's file from the System folder is read, as `show` and `set` do; a device
// is named or given by index; under --json the lines come with what they were made for.
TEST(VexloOptions, LinesTakesTheSystemDefaultsAndADeviceIndex) {
    const CommandRun named = Vexlo("options lines --device EP2AGX45CU17C4 --tool 9.1 --commands");
    ASSERT_EQ(named.status, 0) << named.output;
    EXPECT_TRUE(Contains(named.output, "set_global_assignment -name .ReplaceOptimizationFlag Balanced\n"));
    // Index 0 must pick the same device as the name EP2AGX45CU17C4, which the identical output
    // shows.
    const CommandRun indexed = Vexlo("options lines --device 0 --tool 9.1 --commands");
    EXPECT_EQ(indexed.output, named.output);
    // --json is given before the subcommand. The JSON names kDefaults as the defaults read, which
    // shows that the System file was taken.
    const CommandRun json = Vexlo("--json options lines --device 0 --tool 9.1");
    ASSERT_EQ(json.status, 0) << json.output;
    EXPECT_EQ(json.output, "{\"defaults\": \"" + kDefaults +
                               "\", \"device\": \"EP2AGX45CU17C4\", \"tool\": \"9.1\", \"kind\": "
                               "\"script\", \"lines\": [\n  \"-t .ReplaceProjectName_Script.tcl\"]}\n");
}

// A version or device the host does not know would match no option at all and print nothing useful.
TEST(VexloOptions, UnknownToolVersionOrDeviceIsRefused) {
    // Each case holds the arguments, the exit status expected (2 for an unknown --tool, 1 for an
    // unknown device or index) and a part of the one line printed.
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"options lines --tool 9.9", 2, "--tool 9.9: not a tool version the host knows (nearest: 9.0, 9.1"},
        {"options lines --device EP2AGX45CU17C9", 1,
         "no device named \"EP2AGX45CU17C9\"; the nearest are "
         "EP2AGX45CU17C4, EP2AGX45CU17C5"},
        {"options lines --device 156", 1, "index 156 is out of range"},
        {"options lines --stage timing --tool 11", 2, "--tool 11: not a tool version"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Vexlo(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Contains(run.output, c.says)) << c.arguments << "\n" << run.output;
        // Every refusal is exactly one line, so the output must hold a single newline.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

// The section element is opened but closed by </options>, so the XML is not well-formed. vexlo
// must say so in one line and exit with status 1.
TEST(VexloOptions, MalformedDefaultsFileIsOneLineAndStatusOne) {
    TempFolder folder;
    write_file(folder.path() / "bad.xml", "<options><section Id='S'>\n</options>");
    // folder.str() is joined straight to file names here and below, so it ends with a path
    // separator.
    CommandRun run = Vexlo("options lines --defaults '" + folder.str() + "bad.xml'");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "not well-formed XML")) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// Values written by one run of `set` must be read back by a separate run of `show`, so they can
// only come from the project file.
TEST(VexloOptions, SetValuesAreInTheProjectFileAndShownInANewRun) {
    TempFolder folder;
    const std::string project = "--project '" + folder.str() + "design.PrjFpg'";
    CommandRun set =
        Vexlo("options set " + project +
              " 'Optimization Technique=Speed' 'Fitter Seed=12' 'Physical Synthesis For Performance=on'");
    ASSERT_EQ(set.status, 0) << set.output;

    // In the JSON each option reads name, kind, value, default and stored, in that order. The
    // checks below match on that order.
    CommandRun show = Vexlo("--json options show " + project);
    ASSERT_EQ(show.status, 0) << show.output;
    EXPECT_TRUE(Contains(show.output,
                         "\"name\": \"Optimization Technique\", \"kind\": \"enum\", \"value\": \"Speed\", "
                         "\"default\": \"Balanced\", \"stored\": true"))
        << show.output;
    EXPECT_TRUE(Contains(show.output, "\"name\": \"Fitter Seed\", \"kind\": \"integer\", \"value\": \"12\""));
    EXPECT_TRUE(Contains(show.output,
                         "\"name\": \"Physical Synthesis For Performance\", \"kind\": \"boolean\", "
                         "\"value\": \"ON\""));

    // Back to the default: no longer stored.
    ASSERT_EQ(Vexlo("options set " + project + " --unset 'Fitter Seed'").status, 0);
    // After the unset, Fitter Seed shows its default 1 with stored false, while the other two
    // options keep their values.
    show = Vexlo("--json options show " + project);
    EXPECT_TRUE(Contains(show.output, "\"name\": \"Fitter Seed\", \"kind\": \"integer\", \"value\": \"1\", "
                                      "\"default\": \"1\", \"stored\": false"))
        << show.output;
    EXPECT_TRUE(Contains(show.output, "\"value\": \"Speed\"")); // the other values stay
}

// Boolean options with display values show ON/OFF both as value and as default, and those without
// show False/True. The table that `set` prints is checked first, then the JSON of `show`.
TEST(VexloOptions, BooleanValuesAndDefaultsShowAsTheirDisplayValues) {
    TempFolder folder;
    const std::string project = "--project '" + folder.str() + "design.PrjFpg'";
    CommandRun set = Vexlo("options set " + project + " 'Physical Synthesis For Performance=ON'");
    ASSERT_EQ(set.status, 0) << set.output;
    struct Case {
        const char* option;
        const char* row; // kind, value and default as the table shows them
    } cases[] = {
        {"Physical Synthesis For Performance", "boolean +ON +OFF +\\(stored\\)\n"},
        {"Remove Duplicate Registers", "boolean +ON +ON\n"}, // default True, not stored
        {"Enable Device-Wide Reset", "boolean +OFF +OFF\n"},
        {"Use 64-bit Tools", "boolean +False +False\n"}, // without display values
    };
    // The pattern is the option name, spaces, then the row. The names go into the regex as they
    // stand, so they must not hold regex metacharacters. Example: "Physical Synthesis For
    // Performance +boolean +ON +OFF +\(stored\)\n".
    for (const Case& c : cases)
        EXPECT_TRUE(std::regex_search(set.output, std::regex(std::string(c.option) + " +" + c.row)))
            << c.option << "\n"
            << set.output;
    // The JSON must agree with the table: value ON, default OFF, stored.
    CommandRun show = Vexlo("--json options show " + project);
    EXPECT_TRUE(Contains(show.output,
                         "\"name\": \"Physical Synthesis For Performance\", \"kind\": \"boolean\", "
                         "\"value\": \"ON\", \"default\": \"OFF\", \"stored\": true"))
        << show.output;
}

// Whatever case is typed, the project file holds the option's own spelling, and shows it back so.
TEST(VexloOptions, TypedValuesAreWrittenInTheOptionsSpelling) {
    TempFolder folder;
    const std::string path = folder.str() + "design.PrjFpg";
    struct Case {
        const char* typed;
        const char* written;
    } cases[] = {
        {"Optimization Technique=speed", "Optimization Technique=Speed\n"},
        {"Physical Synthesis For Performance=true", "Physical Synthesis For Performance=ON\n"},
        {"Remove Duplicate Registers=off", "Remove Duplicate Registers=OFF\n"},
        {"Enable Device-Wide Reset=FALSE", "Enable Device-Wide Reset=OFF\n"},
        {"Use 64-bit Tools=true", "Use 64-bit Tools=True\n"},
        {"Fitter Seed=7", "Fitter Seed=7\n"},
    };
    // All six assignments go into one `set` run, each in single quotes so that names with spaces
    // stay one argument.
    std::string assignments;
    for (const Case& c : cases)
        assignments += std::string(" '") + c.typed + "'";
    const CommandRun set = Vexlo("options set --project '" + path + "'" + assignments);
    ASSERT_EQ(set.status, 0) << set.output;
    // The file is read raw, so each option must appear as its own "Name=Value" line in the
    // option's own spelling, e.g. typed "true" becomes "ON" or "True" depending on the option.
    const std::string file = test_support::ReadFile(path);
    for (const Case& c : cases)
        EXPECT_TRUE(Contains(file, c.written)) << c.typed << "\n" << file;
    // `show` gives back the stored spelling: True for the option without display values, Speed for
    // the enum.
    const CommandRun show = Vexlo("--json options show --project '" + path + "'");
    EXPECT_TRUE(Contains(show.output, "\"name\": \"Use 64-bit Tools\", \"kind\": \"boolean\", \"value\": "
                                      "\"True\", \"default\": \"False\""))
        << show.output;
    EXPECT_TRUE(Contains(show.output, "\"name\": \"Optimization Technique\", \"kind\": \"enum\", \"value\": "
                                      "\"Speed\""))
        << show.output;
}

// Every bad assignment is paired with a valid one, so status 1 proves the whole command was
// refused. Afterwards neither value may have changed.
TEST(VexloOptions, InvalidValuesChangeNothing) {
    TempFolder folder;
    const std::string project = "--project '" + folder.str() + "design.PrjFpg'";
    // A stored value that a failed run must leave alone.
    ASSERT_EQ(Vexlo("options set " + project + " 'Fitter Seed=5'").status, 0);
    // The bad cases are a non-number, a value below the range, one past the top 2147483647, an
    // unknown enum value, an unknown option and an assignment without "=".
    for (const char* bad : {"'Fitter Seed=five'", "'Fitter Seed=0'", "'Fitter Seed=2147483648'",
                            "'Optimization Technique=Fastest'", "'No Such Option=1'", "'Fitter Seed'"}) {
        CommandRun run = Vexlo("options set " + project + " 'Optimization Technique=Area' " + bad);
        EXPECT_EQ(run.status, 1) << bad << run.output;
    }
    // An integer's range is named.
    CommandRun zero = Vexlo("options set " + project + " 'Fitter Seed=0'");
    EXPECT_TRUE(Contains(zero.output, "\"0\" is not a valid integer value for \"Fitter Seed\" (from 1 to "
                                      "2147483647)"))
        << zero.output;
    // Area was never written: Optimization Technique is still at its default Balanced, and Fitter
    // Seed still 5.
    CommandRun show = Vexlo("--json options show " + project);
    EXPECT_TRUE(Contains(show.output, "\"value\": \"Balanced\"")) << show.output;
    EXPECT_TRUE(Contains(show.output, "\"name\": \"Fitter Seed\", \"kind\": \"integer\", \"value\": \"5\""));
}

TEST(VexloOptions, ShowListsTheOptionsForTheToolVersionAndCountsTheOthers) {
    TempFolder folder;
    const std::string project = "--project '" + folder.str() + "design.PrjFpg'";
    // A `set` with no assignments must still succeed. The `show` runs below read this project.
    ASSERT_EQ(Vexlo("options set " + project).status, 0);
    // From version 10.0 on the TimeQuest choice is not offered.
    CommandRun show = Vexlo("options show " + project + " --device EP2AGX45CU17C4 --tool 10.1");
    ASSERT_EQ(show.status, 0) << show.output;
    EXPECT_FALSE(Contains(show.output, "Use TimeQuest Timing Analyzer")) << show.output;
    EXPECT_TRUE(Contains(show.output, "(1 more option is not for this device and tool version)\n"))
        << show.output;
    // Under 9.1 every option applies, so no count line is printed.
    show = Vexlo("options show " + project + " --device EP2AGX45CU17C4 --tool 9.1");
    EXPECT_TRUE(Contains(show.output, "Use TimeQuest Timing Analyzer")) << show.output;
    EXPECT_FALSE(Contains(show.output, "not for this device")) << show.output;
}

TEST(VexloOptions, AProjectThatCannotBeWrittenIsNamed) {
    TempFolder folder;
    // The parent folder does not exist, so the write must fail. The message names the path exactly
    // as given, on one line.
    const std::string path = folder.str() + "no such folder/design.PrjFpg";
    CommandRun run = Vexlo("options set --project '" + path + "' 'Fitter Seed=3'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, "vexlo: cannot write project file \"" + path + "\"\n");
}

// A file that is not a project is refused with one line naming it and why, and left exactly as it was.
TEST(VexloOptions, SetRefusesAFileThatIsNotAProjectAndLeavesItAlone) {
    // Each file must be refused with one line that starts by naming the path, must give its
    // reason, and must be left byte for byte as it was.
    TempFolder folder;
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 151 + 7) & 0xFF); // holds NUL bytes and lines without "="
    // The last case gives the length 36 explicitly so that the string keeps its embedded NUL byte
    // and the newline after it. Built from the literal alone, the string would stop at the NUL.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"random.bin", binary, "holds NUL bytes"},
        {"notes.txt", "shopping list\nmilk=2\neggs\n", "its first line is not \"; Vexlo project\""},
        {"nul.PrjFpg", std::string("; Vexlo project\n[Project]\nUserID=1\0\n", 36), "holds NUL bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.str() + c.name;
        write_file(path, c.text);
        CommandRun run = Vexlo("options set --project '" + path + "' 'Fitter Seed=3'");
        EXPECT_EQ(run.status, 1) << run.output;
        // rfind with position 0 only matches at the start, so this checks that the line begins
        // with the prefix.
        EXPECT_EQ(run.output.rfind("vexlo: \"" + path + "\" is not a project file: ", 0), 0u) << run.output;
        EXPECT_TRUE(Contains(run.output, c.reason)) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_EQ(test_support::ReadFile(path), c.text);
    }
    const std::string fifo = folder.str() + "pipe.PrjFpg";
    // A named pipe has the project's extension but is no regular file, and vexlo must refuse it by
    // its type. Opening a FIFO for reading with no writer blocks under POSIX.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CommandRun run = Vexlo("options set --project '" + fifo + "' 'Fitter Seed=3'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, "vexlo: \"" + fifo + "\" is not a regular file\n");
}

// A project is replaced whole by a file written beside it, never rewritten in place.
TEST(VexloOptions, SetWritesThroughAFileRenamedOverTheProject) {
    TempFolder folder;
    const std::string path = folder.str() + "design.PrjFpg";
    ASSERT_EQ(Vexlo("options set --project '" + path + "' 'Fitter Seed=3'").status, 0);
    // A second name for the file as it is now: a file rewritten in place would change under it too.
    const std::string before = test_support::ReadFile(path);
    // A hard link shares the file's data. If the project were rewritten in place, the link would
    // show the new seed. If a new file is renamed over it, the link keeps the old contents.
    fs::create_hard_link(path, folder.str() + "before.link");
    CommandRun run = Vexlo("options set --project '" + path + "' 'Fitter Seed=4'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(test_support::ReadFile(folder.str() + "before.link"), before);
    // The link is removed so that the count below sees only the project.
    fs::remove(folder.str() + "before.link");
    EXPECT_EQ(test_support::ReadFile(path).rfind("; Vexlo project\n", 0), 0u);
    EXPECT_TRUE(Contains(test_support::ReadFile(path), "Fitter Seed=4\n"));
    // Exactly one entry is left, so no temporary file from the write stays beside the project.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(VexloOptions, TimingStageHasItsOwnSection) {
    TempFolder folder;
    const std::string project = "--project '" + folder.str() + "design.PrjFpg'";
    // The typed "true" is stored as True under the timing stage's own section header, not among
    // the compile options.
    ASSERT_EQ(Vexlo("options set --stage timing " + project + " 'Skip Timing Analysis=true'").status, 0);
    const std::string file = ReadFile(folder.path() / "design.PrjFpg");
    EXPECT_TRUE(Contains(file, "[Options:Timing AnalysisQuartus_Tan]\nSkip Timing Analysis=True\n")) << file;
}

TEST(VexloTools, SaysWhyThereIsNoVersion) {
    TempFolder folder;
    const fs::path bin = folder.path() / "quartus" / "bin";
    fs::create_directories(bin);
    // --folder maps the vendor name Altera to a bin folder. Both runs below point at the same
    // folder.
    const std::string tools = "tools --folder 'Altera=" + bin.string() + "'";
    // Nothing installed, nothing on PATH: there is no installation to take a version from.
    CommandRun run = Vexlo(tools, "PATH=/nonexistent");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "version  (none)  (Quartus_Cmd not found)\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "VendorToolsPresent false, VendorToolsUpToDate false\n")) << run.output;
    // The tool without the installation's read-me: the driver's question fails, and the report says so.
    write_tool_stub(bin / "quartus_cmd");
    run = Vexlo(tools, "PATH=/nonexistent");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "readme.txt")) << run.output;
    EXPECT_TRUE(Contains(run.output, "VendorToolsPresent true, VendorToolsUpToDate failed (failed call, "
                                     "status 0x8000FFFF)\n"))
        << run.output;
}

TEST(VexloTools, ReportsTheInstallationVersionAndTheDriversAnswers) {
    TempFolder folder;
    const fs::path bin = folder.path() / "quartus" / "bin";
    for (const char* tool : {"quartus_cmd", "quartus_sh", "quartus_map"})
        write_tool_stub(bin / tool);
    // The installation's version is taken from readme.txt one level above bin. 9.1 is accepted.
    write_file(folder.path() / "quartus" / "readme.txt",
               "Quartus II Version 9.1 Build 222 SJ Full Version\n");
    CommandRun run = Vexlo("tools --folder 'Altera=" + bin.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "version  9.1  accepted")) << run.output;
    EXPECT_TRUE(Contains(run.output, "VendorToolsPresent true, VendorToolsUpToDate true")) << run.output;

    write_file(folder.path() / "quartus" / "readme.txt", "Quartus II Version 4.0 Build 1 SJ\n");
    // The same folder is given through VEXLO_TOOLS_ALTERA instead of --folder. Version 4.0 is
    // reported as not accepted, and the tools as not up to date.
    run = Vexlo("tools", "VEXLO_TOOLS_ALTERA='" + bin.string() + "'");
    EXPECT_TRUE(Contains(run.output, "version  4.0  not accepted")) << run.output;
    EXPECT_TRUE(Contains(run.output, "VendorToolsPresent true, VendorToolsUpToDate false")) << run.output;
}

} // namespace
