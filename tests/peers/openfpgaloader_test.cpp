// openFPGALoader, over its XVC client cable, against `jtagsim serve --xvc`: it reads the chain's ID
// codes as it reads them from hardware.
#include "jtagsim_process.h"
#include "peer_tools.h"

#include <gtest/gtest.h>
#include <regex>

namespace peers_test {
namespace {

using hostjtag_test::JtagsimServer;

ProgramRun detect(int port, bool verbose) {
    const std::string program = require_peer("openFPGALoader");
    if (program.empty()) return {};
    std::vector<std::string> argv = {program,     "-c",     "xvc-client",         "--ip",
                                     "127.0.0.1", "--port", std::to_string(port), "--detect"};
    if (verbose) argv.insert(argv.end(), {"--verbose-level", "2"});
    return run_program(argv, std::chrono::seconds(60));
}

// "- 0 -> 0x24001093": every ID code read, in the order they leave TDO.
std::vector<std::string> raw_idcodes(const std::string& output) {
    std::vector<std::string> codes;
    const std::regex line("- \\d+ -> (0x[0-9a-f]{8})");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        codes.push_back((*it)[1]);
    return codes;
}

// Both parts are in its device list: it names them, index 0 nearest TDI as in our chains.
TEST(OpenFpgaLoader, DetectsAChainOfPartsItKnows) {
    JtagsimServer server("XC6SLX9,ARM_DAP", 120, true);
    const ProgramRun run = detect(server.xvc_port(), false);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "detected xvcServer version v1.0")) << run.output;
    // It keeps the ID code without the version nibble for Xilinx parts.
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("index 0:\\s+idcode 0x4001093\\s+manufacturer xilinx\\s+"
                                                 "family spartan6\\s+model\\s+xc6slx9\\s+irlength 6")))
        << run.output;
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("index 1:\\s+idcode\\s+0x4ba00477\\s+type\\s+ARM cortex "
                                                 "A9\\s+irlength 4")))
        << run.output;
}

// Every ID code comes over right. Where its device list has no entry for the Arria II GX (v0.10.0 has
// none), openFPGALoader stops at that part and names its ID code; that refusal is the only failure
// accepted.
TEST(OpenFpgaLoader, ReadsTheIdCodesOfAChainWithArriaParts) {
    struct Case {
        const char* chain;
        std::vector<std::string> idcodes; // from the TDO end
        const char* first_arria;
    };
    const Case cases[] = {
        {"EP2AGX45CU17C4,XC6SLX9,ARM_DAP", {"0x4ba00477", "0x24001093", "0x025120dd"}, "0x025120dd"},
        {"EP2AGX95EF29C5", {"0x025130dd"}, "0x025130dd"},
    };
    for (const Case& c : cases) {
        JtagsimServer server(c.chain, 120, true);
        const ProgramRun run = detect(server.xvc_port(), true);
        EXPECT_FALSE(run.timed_out) << run.output;
        EXPECT_EQ(raw_idcodes(run.output), c.idcodes) << c.chain << "\n" << run.output;
        if (run.status != 0) {
            EXPECT_TRUE(contains(run.output, std::string("Unknown device with IDCODE: ") + c.first_arria))
                << c.chain << "\n"
                << run.output;
        }
    }
}

} // namespace
} // namespace peers_test
