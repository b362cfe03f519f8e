// The stand-in tools run as processes from the built installations, on small projects in a fresh folder.
#include "jtagsim/bitstream.h"
#include "vendorsim/device_target.h"

#include "../support/read_file.h"
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace vendorsim {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using vexlo_test::CommandRun;

// Each test runs in a fresh pid-named folder holding counter.edf from the test data. The helpers
// run any built release's tools inside that folder and read or write files there.
class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               fmt::format("vendorsim_{}_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                           getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(VENDORSIM_DATA_DIR "/counter.edf", dir_ / "counter.edf");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The version picks the built installation. args is appended unquoted, so it splits into
    // separate shell words.
    CommandRun tool(const std::string& version, const std::string& name, const std::string& args) const {
        return vexlo_test::RunCommand(fmt::format("cd '{}' && '{}/vendor/quartus-{}/bin/{}' {}",
                                                  dir_.string(), TARSEN_BUILD_DIR, version, name, args));
    }

    void write(const std::string& name, const std::string& text) const {
        // Binary mode writes the text byte for byte, with no newline translation.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    bool exists(const std::string& name) const { return fs::exists(dir_ / name); }
    std::string read(const std::string& name) const { return ReadFile((dir_ / name).string()); }

    // The project as the build flow's script makes it, plus `extra` assignments.
    CommandRun make_project(const std::string& version, const std::string& extra = "",
                            const std::string& device = "EP2AGX45CU17C4") const {
        // extra is inserted before export_assignments, so its assignments reach the written qsf.
        // The closing file copy runs only if every command before it succeeded, so the tests treat
        // counter.qpf_orig as proof that the script reached its end.
        write("counter_Script.tcl", "package require ::quartus::project\n"
                                    "project_new counter -overwrite\n"
                                    "set_global_assignment -name FAMILY \"Arria II GX\"\n"
                                    "set_global_assignment -name DEVICE " +
                                        device +
                                        "\n"
                                        "set_global_assignment -name TOP_LEVEL_ENTITY counter\n"
                                        "set_global_assignment -name EDIF_FILE counter.edf\n" +
                                        extra +
                                        "export_assignments\nproject_close\n"
                                        "file copy -force counter.qpf counter.qpf_orig\n");
        // Returns the shell run, so callers can check status and output.
        return tool(version, "quartus_sh", "-t counter_Script.tcl");
    }

    // A ball of the package other tests can rely on.
    static std::string io_ball(size_t index) { return device_target("EP2AGX45CU17C4").io_balls.at(index); }

    fs::path dir_;
};

// Runs the project script with one pin assignment, then checks the shell's messages and the
// project and settings files it wrote.
TEST_F(Tools, ShellRunsTheScriptAndWritesTheProjectAndItsSettings) {
    const CommandRun run = make_project("9.1", "set_location_assignment PIN_" + io_ball(3) + " -to q[0]\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // Every message line the tools print ends in "\r\n", so the expected text includes it.
    EXPECT_NE(run.output.find("Info: Evaluation of Tcl script counter_Script.tcl was successful\r\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Info: Quartus II Shell was successful. 0 errors, 0 warnings\r\n"),
              std::string::npos);
    EXPECT_NE(read("counter.qpf").find("PROJECT_REVISION = \"counter\""), std::string::npos);
    // QUARTUS_VERSION records the release whose shell wrote the project.
    EXPECT_NE(read("counter.qpf").find("QUARTUS_VERSION = \"9.1\""), std::string::npos);
    const std::string settings = read("counter.qsf");
    EXPECT_NE(settings.find("set_global_assignment -name DEVICE EP2AGX45CU17C4\n"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("set_global_assignment -name FAMILY \"Arria II GX\"\n"), std::string::npos);
    EXPECT_NE(settings.find("set_location_assignment PIN_" + io_ball(3) + " -to q[0]\n"), std::string::npos);
    // The marker file shows the script ran to its last line.
    EXPECT_TRUE(exists("counter.qpf_orig"));
}

// Each broken script must end with a nonzero status and the error line, and must leave no
// counter.qpf_orig behind.
TEST_F(Tools, ShellScriptFailuresAreErrorLinesAndLeaveNoOutput) {
    struct Case {
        const char* name;
        std::string extra;
        std::string device;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"syntax error", "set_global_assignment -name X {unclosed\n", "EP2AGX45CU17C4",
         "missing close-brace"},
        {"unknown device", "", "EP2AGX999ZZ99", "Illegal value (EP2AGX999ZZ99) for DEVICE"},
        {"unknown command", "make_it_fast\n", "EP2AGX45CU17C4", "invalid command name \"make_it_fast\""},
        {"script error", "error \"pins are not ready\"\n", "EP2AGX45CU17C4", "pins are not ready"},
    };
    for (const Case& c : cases) {
        // The marker from the previous case is removed, so each case shows on its own that its
        // script stopped early.
        fs::remove(dir_ / "counter.qpf_orig");
        const CommandRun run = make_project("9.1", c.extra, c.device);
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_NE(run.output.find(std::string("Error: ") + c.message), std::string::npos)
            << c.name << run.output;
        EXPECT_NE(run.output.find("Error: Evaluation of Tcl script counter_Script.tcl unsuccessful\r\n"),
                  std::string::npos)
            << c.name;
        EXPECT_FALSE(exists("counter.qpf_orig")) << c.name;
    }
    // A script path that does not exist is reported as an error line, the same way a script's own
    // errors are.
    const CommandRun missing = tool("9.1", "quartus_sh", "-t nowhere.tcl");
    EXPECT_NE(missing.output.find("Error: couldn't read file \"nowhere.tcl\""), std::string::npos)
        << missing.output;
}

// Builds the counter through every stage, then checks that the bitstream holds the device's
// idcode, the user code, the clock and the pin placement.
TEST_F(Tools, WholeChainBuildsABitstreamThatCarriesTheDesign) {
    const std::string q0_ball = io_ball(5);
    // A 10 ns period, which the bitstream reports as 100 MHz further down.
    write("counter_sta.sdc", "create_clock -period 10.000 [get_ports clk]\n");
    ASSERT_EQ(make_project("9.1", "set_location_assignment PIN_" + q0_ball +
                                      " -to q[0]\n"
                                      "set_global_assignment -name SDC_FILE counter_sta.sdc\n"
                                      "set_global_assignment -name STRATIX_JTAG_USER_CODE 5EC0DE42\n")
                  .status,
              0);
    // Both timing analyzers run here, quartus_tan and quartus_sta with the SDC file, and each must
    // leave its report.
    for (const auto& [name, args] :
         std::vector<std::pair<std::string, std::string>>{{"quartus_map", "counter"},
                                                          {"quartus_fit", "counter"},
                                                          {"quartus_tan", "counter"},
                                                          {"quartus_sta", "counter --sdc=counter_sta.sdc"},
                                                          {"quartus_asm", "counter"}}) {
        const CommandRun run = tool("9.1", name, args);
        EXPECT_EQ(run.status, 0) << name << run.output;
        // Stricter than the exit status: no "Error" may appear anywhere in a stage's output.
        EXPECT_EQ(run.output.find("Error"), std::string::npos) << name << run.output;
    }
    for (const char* file : {"counter.map.rpt", "counter.fit.rpt", "counter.tan.rpt", "counter.sta.rpt",
                             "counter.asm.rpt", "counter.rbf"}) {
        EXPECT_TRUE(exists(file)) << file;
    }
    const std::string rbf = read("counter.rbf");
    const auto check = jtagsim::read_bitstream({reinterpret_cast<const uint8_t*>(rbf.data()), rbf.size()});
    ASSERT_TRUE(check.bitstream) << check.error;
    const jtagsim::Bitstream& bitstream = *check.bitstream;
    // The idcode comes from the device target named in the settings.
    EXPECT_EQ(bitstream.idcode, device_target("EP2AGX45CU17C4").idcode);
    EXPECT_EQ(bitstream.usercode, 0x5EC0DE42u);
    ASSERT_TRUE(bitstream.netlist);
    const jtagsim::Netlist& netlist = *bitstream.netlist;
    // clock_port is an index into ports, present only when a clock was found.
    ASSERT_TRUE(netlist.clock_port);
    EXPECT_EQ(netlist.ports[*netlist.clock_port].name, "clk");
    EXPECT_EQ(netlist.clock_hz, 100'000'000u) << "the SDC's 10 ns clock";
    std::set<std::string> balls;
    for (const auto& port : netlist.ports) {
        EXPECT_TRUE(device_target("EP2AGX45CU17C4").is_io_ball(port.ball))
            << port.name << " at " << port.ball;
        balls.insert(port.ball);
        if (port.name == "q[0]") {
            EXPECT_EQ(port.ball, q0_ball) << "the location assignment holds";
        }
    }
    // The set has fewer entries than the ports exactly when two ports share a ball.
    EXPECT_EQ(balls.size(), netlist.ports.size()) << "every port on a ball of its own";
}

// Checks the output format of quartus_map: lines end in "\r\n", and progress updates end in "\r"
// alone.
TEST_F(Tools, OutputLinesEndWithCarriageReturnLineFeedAndProgressRewritesItsLine) {
    ASSERT_EQ(make_project("9.1").status, 0);
    const CommandRun run = tool("9.1", "quartus_map", "counter");
    EXPECT_NE(run.output.find("Info: Running Quartus II Analysis & Synthesis\r\n"), std::string::npos);
    // Progress updates end in "\r" alone, so on a terminal each one overwrites the last; they
    // never end a line.
    EXPECT_NE(run.output.find("Analysis & Synthesis: 0%\rAnalysis & Synthesis: 25%\r"), std::string::npos)
        << run.output;
    // counter.edf has a pin named one that the tool finds stuck, which is the single warning
    // counted in the summary line.
    EXPECT_NE(run.output.find("Warning: Pin \"one\" is stuck at GND or VCC\r\n"), std::string::npos);
    EXPECT_NE(
        run.output.find("Info: Quartus II Analysis & Synthesis was successful. 0 errors, 1 warning\r\n"),
        std::string::npos)
        << run.output;
    // The two counts are equal only if every '\n' comes right after a '\r'.
    EXPECT_EQ(vexlo_test::Count(run.output, "\n"), vexlo_test::Count(run.output, "\r\n"));
}

TEST_F(Tools, ReleasesUpToFiveWriteEquationFilesBesideTheirReports) {
    for (const auto& [version, equations] : std::vector<std::pair<std::string, bool>>{
             {"4.2", true}, {"5.1", true}, {"9.1", false}, {"10.1", false}}) {
        for (const char* file : {"counter.map.eqn", "counter.fit.eqn"}) {
            // Equation files from the previous release are removed, so their presence reflects
            // this release's run alone.
            fs::remove(dir_ / file);
        }
        ASSERT_EQ(make_project(version).status, 0) << version;
        EXPECT_EQ(tool(version, "quartus_map", "counter").status, 0) << version;
        EXPECT_EQ(tool(version, "quartus_fit", "counter").status, 0) << version;
        EXPECT_TRUE(exists("counter.map.rpt") && exists("counter.fit.rpt")) << version;
        EXPECT_EQ(exists("counter.map.eqn"), equations) << version;
        EXPECT_EQ(exists("counter.fit.eqn"), equations) << version;
    }
    // Each release's shell rewrites counter.qpf, so after the loop it names the last one run.
    EXPECT_NE(read("counter.qpf").find("QUARTUS_VERSION = \"10.1\""), std::string::npos);
}

// Builds the counter for the EP2AGX65CU17C4 device and checks the fitter's usage rows against that
// device's capacities.
TEST_F(Tools, FitReportCountsTheDesignAgainstTheDevice) {
    // The capacities in the expected rows are those of this larger device, not of the fixture's
    // default.
    ASSERT_EQ(make_project("9.1", "", "EP2AGX65CU17C4").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_map", "counter").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_fit", "counter").status, 0);
    const std::string report = read("counter.fit.rpt");
    const auto table = report.find("; Fitter Resource Usage Summary");
    ASSERT_NE(table, std::string::npos) << report;
    // The table runs from its title to the first blank line after it.
    const std::string rows = report.substr(table, report.find("\n\n", table) - table);
    // Two registers, each fed by a function of its own: two elements; five pins; one clock.
    for (const char* row : {"; Total logic elements                  ; 2 / 60,214 ( < 1 % )",
                            "; Total registers                       ; 2 / 50,600 ( < 1 % )",
                            "; I/O pins                              ; 6 / 156 ( 3 % )",
                            "; Global clocks                         ; 1 / 16 ( 6 % )",
                            "; Total memory bits                     ; 0 / 5,371,904 ( 0 % )",
                            "; DSP block 9-bit elements              ; 0 / 312 ( 0 % )"}) {
        // Each row is matched with its padding, so a change of column width also fails the check.
        EXPECT_NE(rows.find(row), std::string::npos) << row << "\n" << rows;
    }
}

// The fmax table of quartus_sta has a release-specific layout: 5.1 writes bare numbers in two
// columns, 10.1 writes MHz in four.
TEST_F(Tools, TimeQuestFmaxTableHasTheColumnsOfItsRelease) {
    struct Case {
        std::string version, header, row; // row: the first data row, blanks collapsed, as a pattern
    };
    // Up to 7.2 the frequency is a bare number (the reader of those releases adds " MHz" itself).
    for (const auto& [version, header, row] :
         std::vector<Case>{{"5.1", "; Fmax ; Clock Name ;", R"(; [0-9]+\.[0-9][0-9] ; clk ;)"},
                           {"10.1", "; Fmax ; Restricted Fmax ; Clock Name ; Note ;",
                            R"(; [0-9]+\.[0-9][0-9] MHz ; [0-9]+\.[0-9][0-9] MHz ; clk ; [a-z ]*;)"}}) {
        ASSERT_EQ(make_project(version, "set_global_assignment -name FMAX_REQUIREMENT \"100 MHz\"\n").status,
                  0);
        ASSERT_EQ(tool(version, "quartus_map", "counter").status, 0);
        ASSERT_EQ(tool(version, "quartus_fit", "counter").status, 0);
        const CommandRun run = tool(version, "quartus_sta", "counter --sdc=counter_sta.sdc");
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string report = read("counter.sta.rpt");
        const auto fmax = report.find("; Slow Model Fmax Summary");
        ASSERT_NE(fmax, std::string::npos) << report;
        // The column heads, blanks between them collapsed: the line after the title's border.
        const auto collapsed_line = [&](size_t at) {
            std::string text;
            for (const char c : report.substr(at, report.find('\n', at) - at)) {
                if (c != ' ' || (!text.empty() && text.back() != ' ')) {
                    text += c;
                }
            }
            return text;
        };
        // From the title, the search skips to the next border line; the first line starting with
        // ';' after it is the column heads. The +1 steps past the newline.
        const auto head = report.find("\n;", report.find("\n+", fmax + 1)) + 1;
        EXPECT_EQ(collapsed_line(head), header) << version << "\n" << report;
        // The data row is the next ';' line after the heads, past the border between them.
        const auto data = report.find("\n;", report.find('\n', head)) + 1;
        EXPECT_TRUE(std::regex_match(collapsed_line(data), std::regex(row))) << version << "\n" << report;
        // The Fmax summary must come before the setup summary in the report.
        EXPECT_LT(fmax, report.find("; Slow Model Setup Summary")) << "Fmax comes before Setup";
    }
}

// quartus_tan's summary must show 100.00 MHz for the requirement and name the worst tpd, tco and
// clock setup paths with their clocks.
TEST_F(Tools, ClassicSummaryHasWorstCaseAndClockSetupRows) {
    ASSERT_EQ(make_project("9.1", "set_global_assignment -name FMAX_REQUIREMENT \"100 MHz\"\n").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_map", "counter").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_fit", "counter").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_tan", "counter").status, 0);
    const std::string report = read("counter.tan.rpt");
    const auto summary = report.find("; Timing Analyzer Summary");
    const auto settings = report.find("; Timing Analyzer Settings");
    ASSERT_NE(summary, std::string::npos);
    ASSERT_LT(summary, settings);
    // Only the rows between the summary's title and the settings table are searched.
    const std::string rows = report.substr(summary, settings - summary);
    EXPECT_NE(rows.find("; 100.00 MHz ( period = 10.000 ns ) ;"), std::string::npos) << rows;
    // Each row names its worst path: From, To, From Clock, To Clock. The counter's registers are known by
    // the synthesizer's names, count[0] and count[1]; they drive q.
    const auto fields_of = [&](const std::string& type) {
        std::vector<std::string> fields;
        const auto at = rows.find("; " + type + " ");
        if (at == std::string::npos) {
            return fields;
        }
        std::istringstream row(rows.substr(at + 1, rows.find('\n', at) - at - 1));
        std::string field;
        while (std::getline(row, field, ';')) {
            fields.push_back(field.substr(field.find_first_not_of(' '),
                                          field.find_last_not_of(' ') - field.find_first_not_of(' ') + 1));
        }
        return fields;
    };
    const std::vector<std::string> registers = {"count[0]", "count[1]"};
    const auto is_register = [&](const std::string& name) {
        return std::find(registers.begin(), registers.end(), name) != registers.end();
    };
    const auto tpd = fields_of("Worst-case tpd");
    ASSERT_EQ(tpd.size(), 9u) << rows;
    // Fields 4 to 7 are From, To, From Clock and To Clock. The tpd path is purely combinational,
    // sw to sw_led, so neither clock is named.
    EXPECT_EQ(std::vector<std::string>(tpd.begin() + 4, tpd.end() - 1),
              (std::vector<std::string>{"sw", "sw_led", "--", "--"}))
        << rows;
    const auto tco = fields_of("Worst-case tco");
    ASSERT_EQ(tco.size(), 9u) << rows;
    // tco runs from a register clocked by clk out to a q pin, with no To Clock.
    EXPECT_TRUE(is_register(tco[4])) << rows;
    EXPECT_TRUE(tco[5] == "q[0]" || tco[5] == "q[1]") << rows;
    EXPECT_EQ(tco[6], "clk");
    EXPECT_EQ(tco[7], "--");
    const auto setup = fields_of("Clock Setup: 'clk'");
    ASSERT_EQ(setup.size(), 9u) << rows;
    // Setup runs register to register, launched and captured by clk.
    EXPECT_TRUE(is_register(setup[4]) && is_register(setup[5])) << rows;
    EXPECT_EQ(setup[6], "clk");
    EXPECT_EQ(setup[7], "clk");
    EXPECT_TRUE(fields_of("Worst-case tsu").empty()) << "no input reaches a register\n" << rows;
}

// Compression must make the rbf smaller while it still reads as a valid bitstream and the
// assembler report states the mode used.
TEST_F(Tools, CompressedBitstreamIsSmallerAndStillAccepted) {
    ASSERT_EQ(make_project("9.1").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_map", "counter").status, 0);
    ASSERT_EQ(tool("9.1", "quartus_fit", "counter").status, 0);
    std::map<std::string, size_t> sizes;
    // Each mode reassembles the same fit result and overwrites counter.rbf and the report, so both
    // are read right after each run.
    for (const char* mode : {"ON", "OFF"}) {
        const CommandRun run =
            tool("9.1", "quartus_asm", std::string("counter --set=ON_CHIP_BITSTREAM_DECOMPRESSION=") + mode);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string rbf = read("counter.rbf");
        EXPECT_TRUE(
            jtagsim::read_bitstream({reinterpret_cast<const uint8_t*>(rbf.data()), rbf.size()}).bitstream)
            << mode;
        sizes[mode] = rbf.size();
        // The report pads "On" to the width of "Off", hence the trailing blank.
        EXPECT_NE(read("counter.asm.rpt")
                      .find(std::string("; On-chip bitstream decompression  ; ") +
                            (std::string(mode) == "ON" ? "On " : "Off")),
                  std::string::npos)
            << read("counter.asm.rpt");
    }
    EXPECT_LT(sizes["ON"], sizes["OFF"]);
}

// Whether an "Error:" line of `output` says `message`.
bool has_error_line(const std::string& output, const std::string& message) {
    // getline splits at '\n' only, so a '\r' stays at the end of each line; the search for message
    // is unaffected.
    std::stringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("Error: ") && line.find(message) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A design of `bits` inputs wired straight to as many outputs.
std::string wide_design(int bits) {
    std::string nets;
    for (int i = 0; i < bits; ++i) {
        // fmt reuses argument {0} for the net name and both bit indices.
        nets += fmt::format("(net n{0} (joined (portRef (member a {0})) (portRef (member y {0}))))\n", i);
    }
    // Declares two buses of bits ports each, a as inputs and y as outputs. At 100 bits that is 200
    // pins, the case below that needs more pins than the package has.
    return fmt::format("(edif counter (edifVersion 2 0 0) (library DESIGN (cell counter (view V (interface "
                       "(port (array a {0}) (direction INPUT)) (port (array y {0}) (direction OUTPUT))) "
                       "(contents {1})))) (design counter (cellRef counter (libraryRef DESIGN))))",
                       bits, nets);
}

// Each case breaks one input and runs a single tool, which must fail with the expected error line
// and the unsuccessful summary and must leave no output file.
TEST_F(Tools, BadInputGivesErrorLinesAndNoOutput) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* tool;
        const char* message;
        const char* output;
    };
    // Each case breaks one input after a full successful build, so the named output file exists
    // before the failing run; the last check shows the failing tool removes it rather than just
    // not writing it.
    const std::vector<Case> cases = {
        {"missing EDIF", [&] { fs::remove(dir_ / "counter.edf"); }, "quartus_map", "Can't open EDIF file",
         "counter.map.rpt"},
        {"EDIF syntax error", [&] { write("counter.edf", "(edif counter (library"); }, "quartus_map",
         "counter.edf: EDIF: the list opened on line 1 is never closed", "counter.map.rpt"},
        {"more pins than the package", [&] { write("counter.edf", wide_design(100)); }, "quartus_fit",
         "Can't fit design in device", "counter.fit.rpt"},
        {"no such ball",
         [&] { write("counter.qsf", read("counter.qsf") + "set_location_assignment PIN_ZZ99 -to q[0]\n"); },
         "quartus_fit", "Can't place pin q[0] at location PIN_ZZ99", "counter.fit.rpt"},
        {"two pins on one ball",
         [&] {
             // io_ball(0) is a real ball, so only the clash of two pins on it can be the problem.
             write("counter.qsf", read("counter.qsf") + "set_location_assignment PIN_" + io_ball(0) +
                                      " -to q[0]\nset_location_assignment PIN_" + io_ball(0) + " -to q[1]\n");
         },
         "quartus_fit", "the location is used by another pin", "counter.fit.rpt"},
        {"unknown device in the settings",
         [&] { write("counter.qsf", read("counter.qsf") + "set_global_assignment -name DEVICE XC7A35T\n"); },
         "quartus_map", "Illegal value (XC7A35T) for DEVICE", "counter.map.rpt"},
        {"fit before map", [&] { fs::remove(dir_ / "counter.map.rpt"); }, "quartus_fit",
         "Run Analysis & Synthesis (quartus_map)", "counter.fit.rpt"},
        {"assembler before fit", [&] { fs::remove(dir_ / "counter.fit.rpt"); }, "quartus_asm",
         "Run Fitter (quartus_fit)", "counter.rbf"},
        {"bad user code",
         [&] {
             write("counter.qsf",
                   read("counter.qsf") + "set_global_assignment -name STRATIX_JTAG_USER_CODE XYZ\n");
         },
         "quartus_asm", "Illegal value (XYZ) for STRATIX_JTAG_USER_CODE", "counter.rbf"},
        {"no project", [&] { fs::remove(dir_ / "counter.qpf"); }, "quartus_map", "Can't open project counter",
         "counter.map.rpt"},
    };
    for (const Case& c : cases) {
        // Earlier cases delete or overwrite the EDIF, so it is restored each time;
        // overwrite_existing is needed since the file usually already exists.
        fs::copy_file(VENDORSIM_DATA_DIR "/counter.edf", dir_ / "counter.edf",
                      fs::copy_options::overwrite_existing);
        // The project is remade from the script, so a settings edit or a removed project file from
        // the previous case does not carry over.
        ASSERT_EQ(make_project("9.1").status, 0) << c.name;
        for (const char* step : {"quartus_map", "quartus_fit", "quartus_asm"}) {
            ASSERT_EQ(tool("9.1", step, "counter").status, 0) << c.name << " " << step;
        }
        c.arrange();
        const CommandRun run = tool("9.1", c.tool, "counter");
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_TRUE(has_error_line(run.output, c.message)) << c.name << "\n" << run.output;
        // The tool's closing summary line must report failure as well as the exit status.
        EXPECT_NE(run.output.find("was unsuccessful"), std::string::npos) << c.name;
        EXPECT_FALSE(exists(c.output)) << c.name << ": " << c.output << " left behind";
    }
}

} // namespace
} // namespace vendorsim
