// The blinky example from Verilog to a bitstream: the host's synthesizer (yosys) writes the EDIF, the
// stand-in tools build it the way the build flow runs them.
#include "hostkit/project.h"
#include "hostkit/synthesizer.h"
#include "jtagsim/bitstream.h"
#include "platform/dispatch_call.h"
#include "vendorsim/edif_reader.h"

#include "../support/read_file.h"
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

// Declared here with C linkage; the third test gets the dispatch object through this call and
// releases its reference when done.
extern "C" com::HRESULT GetEditVHDLSynthesizer(com::IDispatch** object);

namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the blinky example folder and removes it afterwards, so the
// builds write into that copy and never into the source tree.
class ExampleBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the test's name and the process id, so two tests of the fixture,
        // or two suites running at once, each get a folder of their own.
        dir_ = fs::temp_directory_path() /
               fmt::format("blinky_{}_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                           getpid());
        // A folder left by an earlier run is cleared first, because copying onto files that
        // already exist fails. Without copy_options::recursive, fs::copy copies only the folder's
        // own files, one level deep.
        fs::remove_all(dir_);
        fs::copy(fs::path(TARSEN_SOURCE_DIR) / "examples" / "blinky", dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Synthesizes the example, checks the EDIF's ports, runs the five build stages on it, and then
// reads the resulting bitstream back to check the user code, clock, pin balls, register count and
// timing report.
TEST_F(ExampleBuild, VerilogBecomesABitstreamThatRunsTheCounterOnItsBalls) {
    hostkit::Project project((dir_ / "blinky.PrjFpg").string());
    // On success the EDIF is written next to the project file and named after it, as the next
    // check expects.
    const auto synthesis = hostkit::Synthesizer::instance().synthesize(project);
    ASSERT_TRUE(synthesis.ok) << synthesis.error << "\n" << synthesis.log;
    EXPECT_EQ(synthesis.edif, (dir_ / "blinky.edf").string());
    // The netlist lists each bus bit as a port of its own, so the four-bit led bus shows up as
    // led[0] to led[3].
    const auto design = vendorsim::read_edif(test_support::ReadFile(synthesis.edif));
    EXPECT_EQ(design.top, "blinky");
    std::vector<std::string> ports;
    for (const auto& port : design.netlist.ports) {
        ports.push_back(port.name);
    }
    EXPECT_EQ(ports,
              (std::vector<std::string>{"clk", "led[0]", "led[1]", "led[2]", "led[3]", "sw", "sw_led"}));

    // The project script as the flow's first stage writes it: the constraints sourced at the end.
    std::ofstream(dir_ / "blinky_Script.tcl")
        << "project_new blinky -overwrite\n"
           "set_global_assignment -name FAMILY \"Arria II GX\"\n"
           "set_global_assignment -name DEVICE EP2AGX45CU17C4\n"
           "set_global_assignment -name EDIF_FILE blinky.edf\n"
           "set_global_assignment -name STRATIX_JTAG_USER_CODE 5EC0DE42\n"
           "source blinky_pins.tcl\n"
           "project_close\n";
    // The stages run in this order because each one reads what the one before it wrote.
    // BadInputGivesErrorLinesAndNoOutput shows that the fitter refuses to run without the
    // synthesis report and the assembler without the fitter's.
    for (const std::string step : {"quartus_sh -t blinky_Script.tcl", "quartus_map blinky",
                                   "quartus_fit blinky", "quartus_tan blinky", "quartus_asm blinky"}) {
        // Only the tool folder is quoted, so a step such as "quartus_map blinky" still splits into
        // a command and its argument.
        const auto run = vexlo_test::RunCommand(
            fmt::format("cd '{}' && '{}/vendor/quartus-9.1/bin/'{}", dir_.string(), TARSEN_BUILD_DIR, step));
        ASSERT_EQ(run.status, 0) << step << "\n" << run.output;
    }
    const std::string rbf = test_support::ReadFile((dir_ / "blinky.rbf").string());
    // read_bitstream takes raw bytes, so the chars of the file's text are viewed as uint8_t.
    const auto check = jtagsim::read_bitstream({reinterpret_cast<const uint8_t*>(rbf.data()), rbf.size()});
    ASSERT_TRUE(check.bitstream && check.bitstream->netlist) << check.error;
    const jtagsim::Netlist& netlist = *check.bitstream->netlist;
    // This is the STRATIX_JTAG_USER_CODE from the script above, read as a hexadecimal number.
    EXPECT_EQ(check.bitstream->usercode, 0x5EC0DE42u);
    EXPECT_EQ(netlist.clock_hz, 50'000'000u) << "FMAX_REQUIREMENT of the pin assignments";
    // balls.at throws std::out_of_range for any port name missing from this map, and GoogleTest
    // reports that as a test failure, so an unexpected port cannot slip through.
    const std::map<std::string, std::string> balls = {{"clk", "W10"},    {"sw", "T9"},      {"led[0]", "V13"},
                                                      {"led[1]", "V14"}, {"led[2]", "W13"}, {"led[3]", "W14"},
                                                      {"sw_led", "U9"}};
    for (const auto& port : netlist.ports) {
        EXPECT_EQ(port.ball, balls.at(port.name)) << port.name;
    }
    // is_flip_flop gives a bool, which adds as 0 or 1, so the sum counts the flip-flop cells.
    size_t registers = 0;
    for (const auto& cell : netlist.cells) {
        registers += jtagsim::is_flip_flop(cell.kind);
    }
    EXPECT_EQ(registers, 12u) << "the twelve-bit counter";
    // The timing analysis stage writes this report; it must contain a clock setup row for clk.
    const std::string tan = test_support::ReadFile((dir_ / "blinky.tan.rpt").string());
    EXPECT_NE(tan.find("; Clock Setup: 'clk' "), std::string::npos) << tan;
}

// A source error must make synthesis fail with an ERROR message and must also delete any EDIF
// already in the folder.
TEST_F(ExampleBuild, SynthesisErrorsNameTheProblemAndLeaveNoNetlist) {
    // std::ios::app keeps the working blinky module and adds a malformed module after it.
    std::ofstream(dir_ / "blinky.v", std::ios::app) << "module broken(; endmodule\n";
    hostkit::Project project((dir_ / "blinky.PrjFpg").string());
    // The stale EDIF is there before synthesis runs. The last check therefore proves that a failed
    // run removes an existing file, not merely that it writes none.
    std::ofstream(dir_ / "blinky.edf") << "stale";
    const auto synthesis = hostkit::Synthesizer::instance().synthesize(project);
    EXPECT_FALSE(synthesis.ok);
    EXPECT_NE(synthesis.error.find("ERROR"), std::string::npos) << synthesis.error << synthesis.log;
    EXPECT_FALSE(fs::exists(dir_ / "blinky.edf"));
}

// The host's dispatch object returns the synthesizer a project asks for. It gives the host's own
// name by default, the name in the project's [Project] Synthesizer key when there is one, and the
// host's name again for a file that does not exist.
TEST_F(ExampleBuild, TheHostNamesEachProjectsSynthesizer) {
    com::IDispatch* object = nullptr;
    ASSERT_EQ(GetEditVHDLSynthesizer(&object), com::S_OK);
    // com::Call makes the numbered dispatch call with the project path and returns its result as a
    // string.
    const auto name_of = [&](const fs::path& project) {
        return com::Call<std::string>(object, 0x7C901, project.string());
    };
    EXPECT_EQ(name_of(dir_ / "blinky.PrjFpg"), hostkit::kHostSynthesizerName);
    // A minimal project file with only a Synthesizer key, which overrides the default.
    std::ofstream(dir_ / "quartus.PrjFpg") << "; Vexlo project\n[Project]\nSynthesizer=Altera Quartus II\n";
    EXPECT_EQ(name_of(dir_ / "quartus.PrjFpg"), "Altera Quartus II");
    EXPECT_EQ(name_of(dir_ / "missing.PrjFpg"), hostkit::kHostSynthesizerName);
    // Drops the single reference that GetEditVHDLSynthesizer handed out.
    object->Release();
}

} // namespace

// What a person types: `vexlo build` synthesizes the Verilog and runs the five stages with the stand-in
// installation, a second build finds every stage up to date, and `vexlo program` configures the
// simulated device with the bitstream.
TEST(ExampleBuildCommand, VexloBuildGoesFromVerilogToABitstreamThatConfiguresTheDevice) {
    // This test uses no fixture, so it builds its own pid-named folder and clears any leftover
    // first, for the same reason SetUp does.
    const fs::path dir = fs::temp_directory_path() / fmt::format("blinky_cli_{}", getpid());
    fs::remove_all(dir);
    fs::copy(fs::path(TARSEN_SOURCE_DIR) / "examples" / "blinky", dir);
    // The environment assignment points the command at the 10.1 installation, while the fixture
    // tests use the 9.1 one.
    const std::string tools =
        fmt::format("VEXLO_TOOLS_ALTERA='{}/vendor/quartus-10.1/bin'", TARSEN_BUILD_DIR);
    const std::string project = (dir / "blinky.PrjFpg").string();

    // The first build must both synthesize and complete the assembler stage, leaving the rbf for
    // the programming step.
    const auto first = vexlo_test::Vexlo("build '" + project + "'", tools);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Synthesizing"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Quartus_Asm - Completed Successfully"), std::string::npos) << first.output;
    ASSERT_TRUE(fs::exists(dir / "blinky.rbf"));

    // Nothing changed since the first build, so synthesis is skipped and the bit file step reports
    // up to date.
    const auto second = vexlo_test::Vexlo("build '" + project + "'", tools);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("Synthesizing"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Make BIT File: up to date"), std::string::npos) << second.output;

    // Programming needs only the rbf path; no tools environment is passed.
    const auto program = vexlo_test::Vexlo("program '" + (dir / "blinky.rbf").string() + "'");
    EXPECT_EQ(program.status, 0) << program.output;
    EXPECT_NE(program.output.find("configured (state 2)"), std::string::npos) << program.output;
    fs::remove_all(dir);
}
