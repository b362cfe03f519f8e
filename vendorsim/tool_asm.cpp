// quartus_asm PROJECT [--set=ON_CHIP_BITSTREAM_DECOMPRESSION=ON|OFF]: writes the raw bitstream
// ("<revision>.rbf") that configures the device with the design: its ID code, the JTAG user code the
// project assigns, the gate-level netlist with its pins and clock, and the configuration frames
// (modelled as filler, smaller when the bitstream is compressed).
#include "jtagsim/bitstream.h"
#include "vendorsim/compile.h"
#include "vendorsim/console.h"
#include "vendorsim/report.h"
#include "vendorsim/tools.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <fstream>

namespace vendorsim {

namespace {

constexpr const char* kTitle = "Quartus II Assembler";
// Frames of an uncompressed bitstream: a fixed part and a part that grows with the design. Compression
// leaves about a third of them; the device decompresses on the fly and accepts either.
constexpr size_t kFixedFrameBytes = 64 * 1024;
// Per-cell frame bytes grow the bitstream with the design size on top of the 64 KiB fixed part.
constexpr size_t kFrameBytesPerCell = 16;
// Applied as multiply-then-divide so integer division loses less than one byte.
constexpr size_t kCompressedPercent = 35;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// "0x5EC0DE42", "5EC0DE42": at most eight hexadecimal digits.
std::optional<uint32_t> parse_user_code(std::string text) {
    // The prefix is optional; "5EC0DE42" and "0x5EC0DE42" both give 0x5EC0DE42.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text = text.substr(2);
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // This rejects an empty value such as a bare "0x", more than eight digits, a parse error, and
    // trailing non-hex characters such as "12G".
    if (text.empty() || text.size() > 8 || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The comparison ignores case, so "on" and "On" count; any value other than ON, including a
// misspelling, counts as off.
bool setting_on(const std::string& value) {
    return upper(value) == "ON";
}

} // namespace

int run_assembler(const ToolRun& run) {
    Console console;
    console.banner(kTitle, run.installation.version_line, run.command_line());
    // The two listed options are accepted on the command line.
    const auto args = parse_tool_args(run, console, {"--read_settings_files", "--write_settings_files"});
    if (!args) {
        return console.finish(kTitle);
    }
    // Runs before any check can fail, so the outputs listed here are handled even on the early
    // returns below.
    remove_outputs(*args, {"asm.rpt", "rbf"});
    auto input = load_design(*args, console);
    // The assembler needs an earlier fitter report and then places the design itself; any failure
    // returns before a bitstream exists.
    if (!input || !require_step(input->project, "fit.rpt", "Fitter (quartus_fit)", console) ||
        !place_design(*input, console, true)) {
        return console.finish(kTitle);
    }
    const QuartusProject& project = input->project;
    // All ones when the project assigns no user code; the report shows this same value as the
    // default.
    uint32_t user_code = 0xFFFFFFFF;
    if (const auto assigned = project.global("STRATIX_JTAG_USER_CODE")) {
        const auto parsed = parse_user_code(*assigned);
        // A malformed code stops the run instead of falling back to the default, so the bitstream
        // never carries a value the project did not ask for.
        if (!parsed) {
            console.error(fmt::format("Illegal value ({}) for STRATIX_JTAG_USER_CODE: expected up to eight "
                                      "hexadecimal digits",
                                      *assigned));
            return console.finish(kTitle);
        }
        user_code = *parsed;
    }
    bool compressed = setting_on(project.global("ON_CHIP_BITSTREAM_DECOMPRESSION").value_or("OFF"));
    // The project setting (OFF when absent) comes first, and a command-line setting of the same
    // name overrides it.
    if (const auto set = args->settings.find("ON_CHIP_BITSTREAM_DECOMPRESSION");
        set != args->settings.end()) {
        compressed = setting_on(set->second);
    }
    // Unlike decompression, the raw file is written unless the project explicitly turns it off.
    const bool raw_file = setting_on(project.global("GENERATE_RBF_FILE").value_or("ON"));

    jtagsim::Bitstream bitstream;
    bitstream.idcode = input->device.idcode;
    bitstream.usercode = user_code;
    bitstream.netlist = input->design.netlist;
    // For 100 cells this is 65536 + 1600 = 67136 bytes; compressed it becomes 67136 * 35 / 100 =
    // 23497.
    size_t frames = kFixedFrameBytes + kFrameBytesPerCell * input->design.netlist.cells.size();
    if (compressed) {
        frames = frames * kCompressedPercent / 100;
    }
    bitstream.payload = jtagsim::filler_payload(frames, user_code);
    std::vector<uint8_t> bytes;
    try {
        // Failures while encoding are reported as tool errors rather than escaping from the tool.
        bytes = jtagsim::write_bitstream(bitstream);
    } catch (const std::exception& e) {
        console.error(fmt::format("Can't generate programming files: {}", e.what()));
        return console.finish(kTitle);
    }
    console.progress("Assembler");
    const std::string rbf = project.path("rbf");
    const std::string rbf_name = project.revision() + ".rbf";
    if (raw_file) {
        std::ofstream file(rbf, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream state covers both a failed open and a failed write.
        if (!file) {
            console.error(fmt::format("Can't write programming file {}", rbf_name));
            return console.finish(kTitle);
        }
        console.info(fmt::format("Generated raw binary file {} ({} bytes{})", rbf_name, bytes.size(),
                                 compressed ? ", compressed" : ""));
    } else {
        console.warning("GENERATE_RBF_FILE is OFF: no raw binary file written");
    }
    // The checksum covers the encoded bytes even when GENERATE_RBF_FILE is off and nothing was
    // written.
    const uint32_t checksum = jtagsim::crc32_of(bytes);
    Report report("Assembler", project.revision(), run.installation);
    report.table("Assembler Summary", {}, summary_head("Assembler", *input, run.installation));
    report.table("Assembler Settings", {"Option", "Setting", "Default Value"},
                 {{"Generate Raw Binary File (.rbf)", raw_file ? "On" : "Off", "Off"},
                  {"On-chip bitstream decompression", compressed ? "On" : "Off", "Off"},
                  {"JTAG user code for target device", fmt::format("0x{:08X}", user_code), "0xFFFFFFFF"}});
    // The file tables appear only when a raw binary file was written.
    if (raw_file) {
        report.table("Assembler Generated Files", {"File Name"}, {{rbf}});
        report.table("Assembler Device Options: " + rbf_name, {"Option", "Setting"},
                     {{"Device", input->device.name},
                      {"JTAG usercode", fmt::format("0x{:08X}", user_code)},
                      {"Checksum", fmt::format("0x{:08X}", checksum)},
                      {"Compression", compressed ? "On" : "Off"}});
    }
    // finish runs before messages() is read, so anything finish records also appears in the
    // report's message section.
    const int status = console.finish(kTitle);
    report.text("Assembler Messages", console.messages());
    report.write(project.path("asm.rpt"));
    return status;
}

} // namespace vendorsim
