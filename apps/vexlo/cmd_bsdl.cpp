// vexlo bsdl NAME|INDEX [--export FILE]: a variant's boundary-scan entity as the host reads it through
// the driver's GetBSDLEntity (pins by kind, cells, opcodes, register associations, test-access-port
// balls), the description file a host finds for it in the plug-in's library folder, and, with --export,
// the entity written as a BSDL description. NAME may also be a boundary-scan file or entity name
// ("EP2AGX190FF35"), which picks the first variant with that file.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/bsdl/driver_export.h"
#include "output.h"
#include "platform/files.h"
#include "units.h"

#include <fmt/core.h>
#include <fstream>
#include <map>

namespace vexlo {
namespace {

namespace bsdl = hostkit::bsdl;

// Matches boundary-scan file names only when resolve_driver rejects the text as a device name or
// index. The first driver whose file name matches, ignoring case, is accepted, with or without its
// extension. That driver is resolved again by its index, so the returned DriverRef is built
// exactly as a direct lookup builds it.
DriverRef resolve_bsdl_driver(Context& context, const std::string& which) {
    try {
        return resolve_driver(context, which);
    } catch (const UserError&) {
        hostkit::Plugin& plugin = context.plugin();
        for (int32_t i = 0; i < plugin.driver_count(); ++i) {
            com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
            const std::string file = bsdl::driver_bsdl_file_name(driver.get());
            if (platform::SameTextIgnoringCase(file, which) ||
                platform::SameTextIgnoringCase(platform::ChangeFileExt(file, ""), which))
                return resolve_driver(context, std::to_string(i));
        }
        // Reached only when no driver's file name matches either; the UserError from
        // resolve_driver is replaced by this broader message.
        throw UserError(
            fmt::format("no device or boundary-scan file named \"{}\"; `vexlo devices` lists them", which));
    }
}

// Shows "-" for a test-access-port ball the entity leaves empty, so the text table never shows a
// blank cell.
std::string or_dash(const std::string& text) {
    return text.empty() ? "-" : text;
}

// Puts the separator only between entries, never before the first; an entity with no opcodes gives
// "".
std::string opcode_list(const bsdl::Entity& e, const std::string& separator) {
    std::string text;
    for (const bsdl::Opcode& o : e.opcodes)
        text += (text.empty() ? "" : separator) + o.name + " " + o.pattern;
    return text;
}

// Gives NAME[LENGTH] (INSTR, ...). The bracketed length is left out when it is not positive: a
// register R of length 3 with instructions A and B gives "R[3] (A, B)", and with length 0 gives "R
// (A, B)".
std::string register_text(const bsdl::Register& r) {
    std::string text = r.name + (r.length > 0 ? fmt::format("[{}]", r.length) : "") + " (";
    for (size_t k = 0; k < r.instructions.size(); ++k)
        text += (k ? ", " : "") + r.instructions[k];
    return text + ")";
}

void export_description(const bsdl::DriverBsdl& d, const std::string& path) {
    const std::string text = bsdl::write_driver_bsdl(d);
    write_output_file(path, text);
}

// The export is written before any printing because the JSON branch returns early; this way
// --export works in both output modes.
void run_bsdl(Context& context, const std::string& which, const std::string& export_path) {
    const DriverRef ref = resolve_bsdl_driver(context, which);
    const bsdl::DriverBsdl d = bsdl::read_driver_bsdl(ref.driver.get());
    const bsdl::Entity& e = d.entity;
    if (!export_path.empty()) export_description(d, export_path);

    // std::map keeps pin kinds in key order, so both outputs list them the same way every run.
    // with_cells counts the pins that own at least one boundary cell.
    std::map<bsdl::PinKind, int> by_kind;
    int with_cells = 0;
    for (const bsdl::Pin& p : e.pins) {
        ++by_kind[p.kind];
        if (!p.cells.empty()) ++with_cells;
    }
    // The description is looked for in a Library folder beside the plug-in file. A missing file
    // only sets installed to false; it does not stop the command.
    const std::string library_file =
        bsdl::library_path(platform::ExtractFilePath(context.plugin().path()) + "Library", d);
    const bool installed = platform::FileExistsIgnoringCase(library_file);

    if (context.json) {
        std::string kinds, opcodes, registers;
        // Each JSON list gets a leading ", " only once it has content, so no trailing comma
        // appears. Strings go through json_escape; counts are printed bare.
        for (const auto& [kind, count] : by_kind)
            kinds += fmt::format("{}{}: {}", kinds.empty() ? "" : ", ",
                                 json_escape(bsdl::pin_kind_token(kind)), count);
        for (const bsdl::Opcode& o : e.opcodes)
            opcodes += fmt::format("{}{{\"name\": {}, \"pattern\": {}}}", opcodes.empty() ? "" : ", ",
                                   json_escape(o.name), json_escape(o.pattern));
        for (const bsdl::Register& r : e.registers) {
            std::string instructions;
            for (const std::string& i : r.instructions)
                instructions += (instructions.empty() ? "" : ", ") + json_escape(i);
            registers +=
                fmt::format("{}{{\"name\": {}, \"length\": {}, \"instructions\": [{}]}}",
                            registers.empty() ? "" : ", ", json_escape(r.name), r.length, instructions);
        }
        fmt::print(
            "{{\"index\": {}, \"device\": {}, \"entity\": {}, \"file\": {}, \"library_file\": {}, "
            "\"installed\": {}, \"pins\": {}, \"pins_by_kind\": {{{}}}, \"pins_with_cells\": {}, "
            "\"cells\": {}, \"boundary_length\": {}, \"opcodes\": [{}], \"register_associations\": [{}], "
            "\"tap\": {{\"TDI\": {}, \"TDO\": {}, \"TMS\": {}, \"TCK\": {}, \"TRST\": {}}}, "
            "\"scan_clock_hz\": {}, \"idcode\": {}, \"instruction_length\": {}, \"export\": {}}}\n",
            ref.index, json_escape(ref.name), json_escape(e.name), json_escape(d.file_name),
            json_escape(library_file), installed ? "true" : "false", e.pins.size(), kinds, with_cells,
            e.cells.size(), e.boundary_length, opcodes, registers, json_escape(e.tdi), json_escape(e.tdo),
            json_escape(e.tms), json_escape(e.tck), json_escape(e.trst), e.clock_max_hz, d.idcode,
            d.instruction_length, export_path.empty() ? "null" : json_escape(export_path));
        // Returns before the text table, so JSON mode prints exactly one object.
        return;
    }

    std::string kinds;
    for (const auto& [kind, count] : by_kind)
        kinds += fmt::format("{}{} {}", kinds.empty() ? "" : ", ", bsdl::pin_kind_token(kind), count);
    std::string registers;
    for (const bsdl::Register& r : e.registers)
        registers += (registers.empty() ? "" : ", ") + register_text(r);
    fmt::print("Device {} (index {}): boundary-scan entity {}\n", ref.name, ref.index, e.name);
    // The halt mode shows "-" for any value other than both or low.
    print_table({
        {"file", d.file_name},
        {"library file", library_file + (installed ? "" : " (missing)")},
        {"pins", fmt::format("{} ({}), {} with boundary cells", e.pins.size(), kinds, with_cells)},
        {"cells", fmt::format("{} (boundary length {})", e.cells.size(), e.boundary_length)},
        {"opcodes", fmt::format("{}: {}", e.opcodes.size(), opcode_list(e, ", "))},
        {"register associations", fmt::format("{}: {}", e.registers.size(), registers)},
        {"TAP balls", fmt::format("TDI {}, TDO {}, TMS {}, TCK {}, TRST {}", or_dash(e.tdi), or_dash(e.tdo),
                                  or_dash(e.tms), or_dash(e.tck), or_dash(e.trst))},
        {"scan clock", fmt::format("{}, halts {}", frequency_text(e.clock_max_hz),
                                   e.halt_mode == bsdl::HaltMode::both  ? "high or low"
                                   : e.halt_mode == bsdl::HaltMode::low ? "low"
                                                                        : "-")},
        {"driver", fmt::format("ID code 0x{:08X}, instruction length {}", d.idcode, d.instruction_length)},
    });
    // Printed after the table, although the file was already written before anything was printed.
    if (!export_path.empty()) fmt::print("Wrote the BSDL description to {}\n", export_path);
}

const CommandRegistration registration(26, [](CLI::App& app, Context& context) {
    auto* sub =
        app.add_subcommand("bsdl", "summarise a variant's boundary-scan entity; --export writes it as BSDL");
    // Static so the strings outlive this lambda and are still alive when CLI11 fills them and the
    // callback reads them.
    static std::string which;
    static std::string export_path;
    sub->add_option("device", which, "device name or index, or a boundary-scan file name")->required();
    sub->add_option("-o,--export", export_path, "write the entity as a BSDL description to this file");
    sub->footer("Examples:\n  vexlo bsdl 0\n  vexlo bsdl EP2AGX190FF35 --export EP2AGX190FF35.bsd");
    sub->callback([&context] { run_bsdl(context, which, export_path); });
});

} // namespace
} // namespace vexlo
