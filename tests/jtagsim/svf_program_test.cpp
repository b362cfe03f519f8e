// The SVF that programs a device as the driver does: the statements in order, the bits of the one data
// scan, and a device that a player of those statements configures.
#include "jtagsim/arria_device.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/pin_master.h"
#include "jtagsim/svf_program.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace jtagsim {
namespace {

// Renders the whole SVF into a string so the tests can parse it.
std::string svf_of(const std::vector<uint8_t>& file, SvfProgramOptions options = {}) {
    std::ostringstream out;
    write_program_svf(out, file, options);
    return out.str();
}

// The statements without comments, blanks collapsed, the data scan's digits left out.
std::vector<std::string> statements(const std::string& svf) {
    std::vector<std::string> result;
    // Each '!' comment is dropped through its newline before splitting, so a ';' inside a comment
    // cannot end a statement.
    std::istringstream in(std::regex_replace(svf, std::regex("![^\n]*\n"), ""));
    std::string statement;
    // Statements end at ';', so a statement spread over several lines comes out as one string.
    while (std::getline(in, statement, ';')) {
        statement = std::regex_replace(statement, std::regex("\\s+"), " ");
        // Once whitespace runs are single spaces, at most one leading and one trailing space
        // remain to strip.
        statement = std::regex_replace(statement, std::regex("^ | $"), "");
        // The data scan's hex becomes "(...)" so the expected list does not depend on the file's
        // bytes.
        statement = std::regex_replace(statement, std::regex("^(SDR \\d+ TDI) \\(.*\\)$"), "$1 (...)");
        if (!statement.empty()) result.push_back(statement);
    }
    return result;
}

// The data scan's bits in shifting order (bit 0 first).
std::vector<bool> data_scan_bits(const std::string& svf) {
    std::smatch m;
    const std::regex sdr("SDR (\\d+) TDI \\(([0-9A-F\\s]*)\\)");
    // Only the first SDR is parsed. An SVF with no SDR gives an empty vector.
    if (!std::regex_search(svf, m, sdr)) return {};
    const size_t count = std::stoul(m[1]);
    std::string hex = std::regex_replace(std::string(m[2]), std::regex("\\s"), "");
    std::vector<bool> bits;
    // SVF hex puts the most significant digit first, so walking the digits from the end, and each
    // digit's bits from low to high, yields bit 0 first.
    for (size_t d = hex.size(); d-- > 0;) {
        const unsigned v = static_cast<unsigned>(std::stoi(std::string(1, hex[d]), nullptr, 16));
        for (int b = 0; b < 4; ++b)
            bits.push_back(((v >> b) & 1) != 0);
    }
    // The digit count must be exactly ceil(count/4), for example 3 digits for 10 bits, and the
    // bits above count in the top digit must be clear.
    EXPECT_EQ(hex.size(), (count + 3) / 4);
    for (size_t i = count; i < bits.size(); ++i)
        EXPECT_FALSE(bits[i]) << "padding digit bit " << i;
    bits.resize(count);
    return bits;
}

TEST(SvfProgram, StatementsFollowTheDriversSequence) {
    const std::vector<std::string> with_disengage = {"ENDIR IDLE",
                                                     "ENDDR IDLE",
                                                     "HIR 0",
                                                     "TIR 0",
                                                     "HDR 0",
                                                     "TDR 0",
                                                     "STATE RESET",
                                                     "RUNTEST IDLE 4.0E-02 SEC",
                                                     "SIR 10 TDI (2D0)",
                                                     "SIR 10 TDI (002)",
                                                     "RUNTEST IDLE 1.0E+00 SEC",
                                                     "SDR 312 TDI (...)",
                                                     "SIR 10 TDI (003)",
                                                     "RUNTEST IDLE 400 TCK ENDSTATE IDLE"};
    // A one-byte file gives a 312-bit data scan, with the ones and the final clear bit included.
    EXPECT_EQ(statements(svf_of({0xA5}, {})), with_disengage);

    std::vector<std::string> without = with_disengage;
    // Index 8 is the SIR loading 2D0, the only statement that active_disengage adds.
    without.erase(without.begin() + 8);
    SvfProgramOptions options;
    options.active_disengage = false;
    EXPECT_EQ(statements(svf_of({0xA5}, options)), without);
}

TEST(SvfProgram, DataScanIsPreambleFileBitsTrailerAndTheExitBit) {
    struct Case {
        std::vector<uint8_t> file;
        int preamble;
    };
    // The empty file checks the ones alone. {0x01, 0x80} with no preamble puts a set bit at both
    // ends of the file bits. Five bytes after three ones check the byte order.
    const Case cases[] = {{{}, 175}, {{0x01, 0x80}, 0}, {{0xA5, 0x00, 0xFF, 0x3C, 0x7E}, 3}};
    for (const Case& c : cases) {
        SvfProgramOptions options;
        options.preamble_ones = c.preamble;
        std::vector<bool> expected(static_cast<size_t>(c.preamble), true);
        // Each byte goes out least significant bit first, so 0x01 gives a 1 followed by seven 0s.
        for (uint8_t byte : c.file)
            for (int b = 0; b < 8; ++b)
                expected.push_back(((byte >> b) & 1) != 0);
        expected.insert(expected.end(), kSvfTrailingOnes, true);
        // One clear bit ends the scan after the trailing ones.
        expected.push_back(false);
        // svf_program_scan_bits must predict the length, for example 0 + 16 + kSvfTrailingOnes + 1
        // for the two-byte case.
        EXPECT_EQ(svf_program_scan_bits(c.file.size(), options), expected.size());
        EXPECT_EQ(data_scan_bits(svf_of(c.file, options)), expected) << c.file.size() << " bytes";
    }
    SvfProgramOptions negative;
    negative.preamble_ones = -1;
    // A negative preamble is rejected with invalid_argument rather than producing a scan.
    EXPECT_THROW(svf_of({}, negative), std::invalid_argument);
}

// Plays the statements this writer uses into a chain of one device.
void play(const std::string& svf, Chain& chain) {
    // Only STATE RESET, SIR, RUNTEST counted in TCK, and SDR are acted on. The header statements
    // and the RUNTEST waits given in seconds match no branch and are skipped.
    PinMaster jtag(chain);
    for (const std::string& s : statements(svf)) {
        std::smatch m;
        if (s == "STATE RESET") {
            jtag.reset();
        } else if (std::regex_match(s, m, std::regex("SIR 10 TDI \\(([0-9A-F]+)\\)"))) {
            // Every SIR here is 10 bits long and goes to device 0, the only device in the chain.
            jtag.load_instruction(0, static_cast<uint32_t>(std::stoul(m[1], nullptr, 16)));
        } else if (std::regex_match(s, m, std::regex("RUNTEST IDLE (\\d+) TCK.*"))) {
            // Each TCK of the wait is one clock with TMS low, which keeps the TAP in
            // Run-Test/Idle.
            for (unsigned long i = 0; i < std::stoul(m[1]); ++i)
                jtag.clock(false);
        } else if (s.starts_with("SDR")) {
            // The data bits are parsed again from the whole text. This works because the writer
            // emits a single SDR.
            jtag.scan_dr(data_scan_bits(svf));
        }
    }
}

TEST(SvfProgram, PlayedIntoTheSimulatedDeviceConfiguresItOnlyWithASoundBitstream) {
    Bitstream stream;
    stream.idcode = 0x025120DD;
    stream.usercode = 0x0BADCAFE;
    stream.payload = filler_payload(500, 7);
    const std::vector<uint8_t> good = write_bitstream(stream);
    std::vector<uint8_t> truncated = good;
    // Dropping the last byte leaves the file one byte short of what write_bitstream produced.
    truncated.pop_back();
    stream.idcode = 0x025130DD;
    // The payload and usercode stay the same, but the ID code belongs to another device.
    const std::vector<uint8_t> other_device = write_bitstream(stream);

    struct Case {
        const char* name;
        // These are references to the vectors above, which outlive the loop.
        const std::vector<uint8_t>& file;
        bool configured;
    };
    for (const Case& c : {Case{"sound", good, true}, Case{"truncated", truncated, false},
                          Case{"for another device", other_device, false}}) {
        // Each case gets a fresh chain, so a configuration from the sound file cannot carry over
        // to the bad ones.
        auto chain = Chain::from_spec("EP2AGX45CU17C4");
        play(svf_of(c.file), *chain);
        // The reference dynamic_cast throws std::bad_cast if the device is not an ArriaDevice.
        auto& device = dynamic_cast<ArriaDevice&>(chain->device(0));
        EXPECT_EQ(device.configured(), c.configured) << c.name << ": " << device.last_configuration_error();
        // A rejected file must leave the unconfigured usercode, not the usercode inside the file.
        EXPECT_EQ(device.usercode(), c.configured ? 0x0BADCAFEu : arria::kUnconfiguredUsercode) << c.name;
    }
}

} // namespace
} // namespace jtagsim
