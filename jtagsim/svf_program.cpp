/*
 * Writes an SVF program that resets the TAP, loads PROGRAM (after ACTIVE_DISENGAGE when asked),
 * shifts a whole raw bitstream in one data scan and ends with STARTUP and idle clocks. ProgramScan
 * maps each scan position to its bit without building the scan in memory, and write_program_svf
 * walks it from the last position to the first to print hex digits most significant first.
 * svf_program_scan_bits gives the same length the writer prints, so a caller can size a scan
 * without writing it.
 */
#include "jtagsim/svf_program.h"

#include "jtagsim/arria_device.h"

#include <fmt/format.h>
#include <stdexcept>
#include <string>

namespace jtagsim {

namespace {

// A line of the SDR value is flushed when it holds this many digits, or at the last digit.
constexpr int kHexDigitsPerLine = 64;

// The scan's bits in shifting order, bit 0 first.
class ProgramScan {
public:
    // The file's bits take positions data_begin_ up to data_end_: with a preamble of 175 and 2
    // bytes, positions 175 to 190.
    ProgramScan(std::span<const uint8_t> file, int preamble)
        : file_(file), data_begin_(static_cast<uint64_t>(preamble)),
          data_end_(data_begin_ + uint64_t{8} * file.size()) {}

    bool bit(uint64_t i) const {
        // Positions before the data are the preamble, all 1.
        if (i < data_begin_) return true;
        if (i < data_end_) {
            // k counts from the first file bit; byte k/8 supplies bit k%8, so each byte goes out
            // least significant bit first: k = 10 reads bit 2 of byte 1.
            const uint64_t k = i - data_begin_;
            return ((file_[static_cast<size_t>(k / 8)] >> (k % 8)) & 1) != 0;
        }
        return i < data_end_ + kSvfTrailingOnes; // the trailing ones, then the final 0
    }

private:
    std::span<const uint8_t> file_;
    uint64_t data_begin_;
    uint64_t data_end_;
};

// Zero-padded to three uppercase digits, so a code of 2 prints as 002.
std::string instruction_hex(uint32_t code) {
    return fmt::format("{:03X}", code); // ten bits
}

} // namespace

// A 1000-byte file with the default preamble of 175 gives 175 + 8000 + 128 + 1 = 8304 bits.
uint64_t svf_program_scan_bits(size_t file_bytes, const SvfProgramOptions& options) {
    return static_cast<uint64_t>(options.preamble_ones) + uint64_t{8} * file_bytes + kSvfTrailingOnes + 1;
}

void write_program_svf(std::ostream& out, std::span<const uint8_t> file, const SvfProgramOptions& options) {
    // Checked before anything is written; a negative int would otherwise wrap in the uint64_t cast
    // of svf_program_scan_bits.
    if (options.preamble_ones < 0)
        throw std::invalid_argument(fmt::format("preamble of {} bits", options.preamble_ones));
    const uint64_t bits = svf_program_scan_bits(file.size(), options);
    const ProgramScan scan(file, options.preamble_ones);

    out << fmt::format("! Arria II GX configuration over JTAG: {} ({} bytes)\n",
                       options.source.empty() ? "bitstream" : options.source, file.size());
    // Zero header and trailer bits address only this device, and every scan ends in Run-Test/Idle.
    out << "ENDIR IDLE;\nENDDR IDLE;\nHIR 0;\nTIR 0;\nHDR 0;\nTDR 0;\n";
    out << "STATE RESET;\nRUNTEST IDLE 4.0E-02 SEC;\n";
    if (options.active_disengage)
        out << fmt::format("SIR {} TDI ({});\n", arria::kIrLength, instruction_hex(arria::kActiveDisengage));
    out << fmt::format("SIR {} TDI ({});\n", arria::kIrLength, instruction_hex(arria::kProgram));
    out << "RUNTEST IDLE 1.0E+00 SEC;\n";

    // SVF writes a scan's value most significant digit first: the last bit shifted comes first.
    out << fmt::format("SDR {} TDI (", bits);
    // Rounds up to whole digits: 8304 bits need 2076 digits, 8305 need 2077, whose top digit holds
    // one real bit and three padding zeros.
    const uint64_t digits = (bits + 3) / 4;
    std::string line;
    line.reserve(kHexDigitsPerLine + 1);
    // d counts down from digits-1 to 0, so the first digit printed holds the highest scan
    // positions.
    for (uint64_t d = digits; d-- > 0;) {
        unsigned value = 0;
        // b runs from 3 down to 0, so position d*4+3 becomes the digit's top bit; positions at or
        // past bits pad as 0.
        for (int b = 3; b >= 0; --b) {
            const uint64_t i = d * 4 + static_cast<uint64_t>(b);
            value = value << 1 | (i < bits && scan.bit(i) ? 1u : 0u);
        }
        line += "0123456789ABCDEF"[value];
        // Each group goes on its own line after the SDR header; the last, shorter group is flushed
        // when d reaches 0.
        if (line.size() == kHexDigitsPerLine || d == 0) {
            out << '\n' << line;
            line.clear();
        }
    }
    out << ");\n";

    out << fmt::format("SIR {} TDI ({});\n", arria::kIrLength, instruction_hex(arria::kStartup));
    out << fmt::format("RUNTEST IDLE {} TCK ENDSTATE IDLE;\n", kSvfStartupClocks);
}

} // namespace jtagsim
