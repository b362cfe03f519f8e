// vexlo inspect FILE: what a bitstream says about itself (the device it is made for, its user code,
// its design, its sizes), read the way `vexlo program` reads it before a device is given it. Exit
// status 1 when the file is not a whole bitstream.
#include "bitstream_file.h"
#include "command.h"
#include "hostkit/jtag/variant_catalog.h"
#include "output.h"
#include "usage.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

// Three matches give "A and 2 more variants of the same die"; two give "A and 1 more variant…",
// without the plural s.
std::string variants_text(const std::vector<const hostkit::Variant*>& variants) {
    if (variants.empty()) return "no variant of this plug-in";
    if (variants.size() == 1) return variants.front()->name;
    return fmt::format("{} and {} more variant{} of the same die", variants.front()->name,
                       variants.size() - 1, variants.size() == 2 ? "" : "s");
}

// The version a file of this content has: the writer picks it from whether a netlist is carried.
uint32_t format_version(const jtagsim::Bitstream& b) {
    // The version depends only on whether a netlist is present.
    return b.netlist ? jtagsim::kBitstreamVersionNetlist : jtagsim::kBitstreamVersionPins;
}

std::string netlist_text(const jtagsim::Bitstream& b) {
    if (!b.netlist) return "(none)";
    const jtagsim::Netlist& n = *b.netlist;
    std::string clock = "no clock";
    // clock_port is an index into ports, and the clock is named by that port.
    if (n.clock_port) clock = fmt::format("clock {} at {} Hz", n.ports[*n.clock_port].name, n.clock_hz);
    return fmt::format("{} cells, {} nets, {} ports, {}", n.cells.size(), n.nets.size(), n.ports.size(),
                       clock);
}

// Reads and checks the file once. A file that is not a whole bitstream is reported with its
// reason, and ExitCode{exit_failed} is thrown after the output. Otherwise the variants matching
// the ID code are looked up in the plug-in and the header fields are printed.
void run_inspect(Context& context, const std::string& path) {
    const BitstreamFile file = read_bitstream_file(path);
    // For an empty file the reason is replaced with a fixed message, whatever check.error holds.
    const std::string refusal = file.size == 0 ? "the file is empty" : file.check.error;
    if (!file.check.bitstream) {
        if (context.json)
            fmt::print("{{\"file\": {}, \"bytes\": {}, \"bitstream\": false, \"reason\": {}}}\n",
                       json_escape(path), file.size, json_escape(refusal));
        else
            fmt::print("{}: {} bytes, not a whole bitstream: {}\n", path, file.size, refusal);
        throw ExitCode{exit_failed};
    }
    const jtagsim::Bitstream& b = *file.check.bitstream;
    const hostkit::VariantCatalog catalog(context.plugin());
    // There may be no match, in which case the JSON variants list is [] and the text says no
    // variant of this plug-in.
    const auto variants = catalog.matching(b.idcode);
    if (context.json) {
        std::string names;
        for (const hostkit::Variant* v : variants)
            names += (names.empty() ? "" : ", ") + json_escape(v->name);
        const std::string netlist =
            b.netlist ? fmt::format("{{\"cells\": {}, \"nets\": {}, \"ports\": {}, \"clock_hz\": {}}}",
                                    b.netlist->cells.size(), b.netlist->nets.size(), b.netlist->ports.size(),
                                    b.netlist->clock_hz)
                      : "null";
        // The crc field is printed as "ok" on every path that reaches here, that is, whenever the
        // check produced a bitstream.
        fmt::print("{{\"file\": {}, \"bytes\": {}, \"bitstream\": true, \"version\": {}, \"idcode\": \"{}\", "
                   "\"variants\": [{}], \"usercode\": \"0x{:08X}\", \"design\": {}, \"netlist\": {}, "
                   "\"payload_bytes\": {}, \"crc\": \"ok\"}}\n",
                   json_escape(path), file.size, format_version(b), fmt::format("0x{:08X}", b.idcode), names,
                   b.usercode, json_escape(b.design), netlist, file.check.payload_bytes);
        return;
    }
    fmt::print("{}: {} bytes, a bitstream of format version {}\n", path, file.size, format_version(b));
    print_table({{"made for", fmt::format("ID code 0x{:08X} ({})", b.idcode, variants_text(variants))},
                 {"user code", fmt::format("0x{:08X}", b.usercode)},
                 {"design", b.design.empty() ? "(none: the pins keep their unconfigured levels)" : b.design},
                 {"netlist", netlist_text(b)},
                 {"payload", fmt::format("{} bytes", file.check.payload_bytes)},
                 {"CRC-32", "matches"}});
}

const CommandRegistration registration(55, [](CLI::App& app, Context& context) {
    // Static so that the option binding outlives the registration lambda.
    static std::string path;
    auto* sub = app.add_subcommand("inspect", "what a bitstream file says about itself");
    sub->add_option("file", path, "the bitstream file (.rbf)")->required();
    sub->footer("Examples:\n  vexlo inspect design.rbf\n  vexlo --json inspect design.rbf");
    sub->callback([&context] { run_inspect(context, path); });
});

} // namespace
} // namespace vexlo
