// OpenOCD, over its remote_bitbang driver, against `jtagsim serve`: it must see the simulated chain as
// it sees hardware, read a configured device's user code, and configure a device from an SVF file.
#include "jtagsim_process.h"
#include "peer_tools.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <regex>

namespace peers_test {
namespace {

using hostjtag_test::JtagsimServer;

// Tap name, instruction register length 10 and the expected ID code of the EP2AGX45CU17C4, used by
// several tests.
const OpenOcdTap kArria45{"arria", 10, 0x025120DD};

// Register value that the command printed as "LABEL hexdigits" (OpenOCD's drscan answer).
std::string printed_value(const std::string& output, const std::string& label) {
    // Only the first match counts. "(not printed)" makes a missing line fail the comparison with a
    // readable value. The label goes into the regex unescaped, so labels here hold only letters
    // and underscores.
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(label + " ([0-9a-f]+)"))) return "(not printed)";
    return m[1];
}

// Reads a device's register: the instruction in it, BYPASS in the others, then 32 bits of data.
std::vector<std::string> read_register(const std::string& tap, int instruction, const std::string& label) {
    // The drscan shifts 32 zero bits and returns what was captured. The echo prefixes it with the
    // label, so printed_value can find "LABEL hexdigits".
    return {fmt::format("irscan {}.tap {}", tap, instruction),
            fmt::format("echo \"{} [drscan {}.tap 32 0]\"", label, tap)};
}

// init must come before any scan, so it goes first. The vector is taken by value, and the caller's
// copy is untouched.
std::vector<std::string> with_init(std::vector<std::string> commands) {
    commands.insert(commands.begin(), "init");
    return commands;
}

// Compares with an empty vector, so a failure prints every line that begins with "Error".
void expect_no_errors(const ProgramRun& run) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(lines_starting_with(run.output, "Error"), std::vector<std::string>{}) << run.output;
}

TEST(OpenOcd, FindsTheArriaTapWithItsIdCodeAndInstructionLength) {
    JtagsimServer server("EP2AGX45CU17C4");
    // scan_chain prints the declared taps as a table, which the regex below matches column by
    // column.
    std::vector<std::string> commands = {"init", "scan_chain"};
    for (const std::string& c : read_register("arria", 6, "IDCODE"))
        commands.push_back(c);
    const ProgramRun run = openocd(server.port(), {kArria45}, commands);
    expect_no_errors(run);
    EXPECT_TRUE(contains(run.output, "JTAG tap: arria.tap tap/device found: 0x025120dd")) << run.output;
    // OpenOCD prints UNEXPECTED when the ID code found differs from the declared one, as the next
    // test shows.
    EXPECT_FALSE(contains(run.output, "UNEXPECTED")) << run.output;
    // scan_chain: name, enabled, ID code found, expected, IR length, capture, mask.
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("arria\\.tap +Y +0x025120dd +0x025120dd +10 +0x01 +0x03")))
        << run.output;
    // The IDCODE instruction, loaded through the 10-bit register, selects the ID code.
    EXPECT_EQ(printed_value(run.output, "IDCODE"), "025120dd") << run.output;
}

TEST(OpenOcd, ReportsADeclarationThatDoesNotMatchTheChain) {
    struct Case {
        OpenOcdTap tap;
        const char* complaint;
    };
    // A wrong IR length of 9 breaks the IR capture check. A wrong ID code gets reported with the
    // code actually found.
    const Case cases[] = {
        {{"arria", 9, 0x025120DD}, "IR capture error"},
        {{"arria", 10, 0x025130DD}, "UNEXPECTED: 0x025120dd"},
    };
    // One server serves both cases; each openocd run is a separate process against it.
    JtagsimServer server("EP2AGX45CU17C4");
    for (const Case& c : cases) {
        const ProgramRun run = openocd(server.port(), {c.tap}, {"init"});
        EXPECT_TRUE(contains(run.output, c.complaint)) << c.complaint << "\n" << run.output;
    }
}

// Index 0 nearest TDI in our chains; OpenOCD lists (and is given) the taps from the TDO end.
TEST(OpenOcd, SeesAMixedChainInOrder) {
    JtagsimServer server("EP2AGX45CU17C4,XC6SLX9,NOID_IR8,EP2AGX95EF29C5");

    // With no taps declared, OpenOCD probes the chain and names the taps auto0 to auto3 from the
    // TDO end. So auto0 is the EP2AGX95EF29C5, the last part in the chain string.
    const ProgramRun probe = openocd(server.port(), {}, {"init"});
    const std::vector<std::string> found = lines_starting_with(probe.output, "Info : JTAG tap: auto");
    // Only three taps report an ID code; NOID_IR8 has none and appears as auto1.
    ASSERT_EQ(found.size(), 3u) << probe.output;
    EXPECT_TRUE(contains(found[0], "auto0.tap tap/device found: 0x025130dd")) << probe.output;
    EXPECT_TRUE(contains(found[1], "auto2.tap tap/device found: 0x24001093")) << probe.output;
    EXPECT_TRUE(contains(found[2], "auto3.tap tap/device found: 0x025120dd")) << probe.output;
    EXPECT_TRUE(contains(probe.output, "TAP auto1.tap does not have valid IDCODE")) << probe.output;

    // Declared from the TDO end, in reverse of the chain string. The part without an ID code gets
    // std::nullopt and its IR length of 8.
    const std::vector<OpenOcdTap> taps = {
        {"a95", 10, 0x025130DD}, {"noid", 8, std::nullopt}, {"xc6", 6, 0x24001093}, {"a45", 10, 0x025120DD}};
    std::vector<std::string> commands = {"init", "scan_chain"};
    for (const std::string& c : read_register("a45", 6, "A45_IDCODE"))
        commands.push_back(c);
    for (const std::string& c : read_register("xc6", 0x09, "XC6_IDCODE"))
        commands.push_back(c);
    for (const std::string& c : read_register("a95", 7, "A95_USERCODE"))
        commands.push_back(c);
    const ProgramRun run = openocd(server.port(), taps, commands);
    expect_no_errors(run);
    EXPECT_FALSE(contains(run.output, "UNEXPECTED")) << run.output;
    // Each row gives its position, tap name, enabled flag, ID code found and expected, then IR
    // length. The part without an ID code shows zeros.
    for (const char* row :
         {" 0 a95.tap +Y +0x025130dd +0x025130dd +10 ", " 1 noid.tap +Y +0x00000000 .* 8 ",
          " 2 xc6.tap +Y +0x24001093 +0x24001093 +6 ", " 3 a45.tap +Y +0x025120dd +0x025120dd +10 "})
        EXPECT_TRUE(std::regex_search(run.output, std::regex(row))) << row << "\n" << run.output;
    EXPECT_EQ(printed_value(run.output, "A45_IDCODE"), "025120dd") << run.output;
    EXPECT_EQ(printed_value(run.output, "XC6_IDCODE"), "24001093") << run.output;
    EXPECT_EQ(printed_value(run.output, "A95_USERCODE"), "ffffffff") << run.output; // not configured
}

// One chain to program the Arria in, described both as jtagsim, vexlo and OpenOCD take it.
struct ChainCase {
    const char* chain;            // jtagsim serve --chain (index 0 nearest TDI)
    const char* names;            // vexlo --chain: the variant at each position
    int index;                    // the Arria II GX to program
    std::vector<OpenOcdTap> taps; // as OpenOCD declares them, from TDO
};

// A lone Arria, and an Arria in the middle of three parts. In the second, vexlo's names leave the
// other two positions empty, and OpenOCD's taps run from TDO, so in reverse of the chain string.
std::vector<ChainCase> chain_cases() {
    return {
        {"EP2AGX45CU17C4", "EP2AGX45CU17C4", 0, {kArria45}},
        {"XC6SLX9,EP2AGX45CU17C4,ARM_DAP",
         ",EP2AGX45CU17C4,",
         1,
         {{"dap", 4, 0x4BA00477}, kArria45, {"xc6", 6, 0x24001093}}},
    };
}

TEST(OpenOcd, ReadsTheUserCodeOfADeviceThatVexloProgrammed) {
    ScratchFolder folder;
    const std::string rbf = folder.file("design.rbf");
    // jtagsim writes a bitstream carrying the user code 5EC0DE42.
    const ProgramRun written =
        jtagsim({"bitstream", "--device", "EP2AGX45CU17", "--usercode", "5EC0DE42", "--out", rbf});
    ASSERT_EQ(written.status, 0) << written.output;

    for (const ChainCase& c : chain_cases()) {
        SCOPED_TRACE(c.chain);
        JtagsimServer server(c.chain);
        // Before programming, the USERCODE instruction reads all ones.
        const ProgramRun before =
            openocd(server.port(), c.taps, with_init(read_register("arria", 7, "USERCODE")));
        expect_no_errors(before);
        EXPECT_EQ(printed_value(before.output, "USERCODE"), "ffffffff") << before.output;

        // --chain and --index pick the Arria within the chain.
        const ProgramRun programmed = vexlo({"program", rbf, "--no-progress", "--cable", server.address(),
                                             "--chain", c.names, "--index", std::to_string(c.index)});
        ASSERT_EQ(programmed.status, 0) << programmed.output;
        EXPECT_TRUE(contains(programmed.output, "configured (state 2)")) << programmed.output;

        const ProgramRun after =
            openocd(server.port(), c.taps, with_init(read_register("arria", 7, "USERCODE")));
        expect_no_errors(after);
        // After vexlo programs it, OpenOCD reads the bitstream's user code, printed in lowercase.
        EXPECT_EQ(printed_value(after.output, "USERCODE"), "5ec0de42") << after.output;
    }
}

TEST(OpenOcd, ConfiguresADeviceFromTheSvfOfItsBitstream) {
    ScratchFolder folder;
    struct Design {
        const char* device;
        const char* usercode;
        bool accepted; // by an EP2AGX45CU17C4
    };
    // The second bitstream is for another device. Its SVF still has to play without errors, but
    // the EP2AGX45CU17C4 stays unconfigured and its user code reads all ones.
    const Design designs[] = {{"EP2AGX45CU17", "0DDC0FFE", true}, {"EP2AGX95EF29", "0DDC0FFE", false}};
    for (const ChainCase& c : chain_cases()) {
        for (const Design& d : designs) {
            SCOPED_TRACE(std::string(c.chain) + " with a bitstream for " + d.device);
            // The files are named per device, so each chain case writes them again before using
            // them.
            const std::string rbf = folder.file(std::string(d.device) + ".rbf");
            const std::string svf = folder.file(std::string(d.device) + ".svf");
            ASSERT_EQ(
                jtagsim({"bitstream", "--device", d.device, "--usercode", d.usercode, "--out", rbf}).status,
                0);
            const ProgramRun converted = jtagsim({"svf", rbf, "--out", svf});
            ASSERT_EQ(converted.status, 0) << converted.output;

            // A new server is built for each design, so no configuration carries over from the
            // previous one.
            JtagsimServer server(c.chain);
            const ProgramRun played =
                openocd(server.port(), c.taps, {"init", "svf " + svf + " -tap arria.tap -quiet"});
            expect_no_errors(played);
            EXPECT_TRUE(contains(played.output, "svf file programmed successfully")) << played.output;

            // The same cable and chain arguments are used for both the `state` and the `usercode`
            // query.
            const std::vector<std::string> where = {"--cable", server.address(), "--chain",
                                                    c.names,   "--index",        std::to_string(c.index)};
            std::vector<std::string> state = {"state"};
            state.insert(state.end(), where.begin(), where.end());
            const ProgramRun answered = vexlo(state);
            EXPECT_TRUE(contains(answered.output,
                                 d.accepted ? ": configured (state 2)" : ": not configured (state 1)"))
                << answered.output;
            std::vector<std::string> usercode = {"usercode"};
            usercode.insert(usercode.end(), where.begin(), where.end());
            const ProgramRun code = vexlo(usercode);
            EXPECT_TRUE(contains(code.output, d.accepted ? "user code 0x0DDC0FFE" : "user code 0xFFFFFFFF"))
                << code.output;
        }
    }
}

} // namespace
} // namespace peers_test
