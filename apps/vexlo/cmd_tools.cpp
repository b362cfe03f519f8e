// vexlo tools: the vendor tools the host finds, their version and whether it is accepted, and the
// driver's own answers to its vendor-tool questions.
#include "command.h"
#include "flow/toolchain.h"
#include "hostkit/host.h"
#include "hostkit/vendor_tools.h"
#include "output.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"
#include "user_config.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

// folders holds the raw VENDOR=FOLDER texts, which only run_tools splits and checks; save asks for
// the folders to be written after they are applied.
struct Arguments {
    std::vector<std::string> folders;
    bool save = false;
};

// One vendor's findings, read by both output forms. tools pairs each known tool name with the
// manager's path for it, and an empty path prints as "-".
struct VendorReport {
    std::string vendor, descriptor, folder, source, version, version_note;
    bool present = false, accepted = false;
    std::vector<std::pair<std::string, std::string>> tools;
};

// The manager fields are read before the version lookup, so they stay filled even when that lookup
// throws; such a failure only reaches the version note.
VendorReport report_of(const std::string& vendor) {
    auto& manager = hostkit::VendorToolManager::instance();
    VendorReport r;
    r.vendor = vendor;
    r.descriptor = manager.descriptor(vendor);
    r.folder = manager.folder(vendor);
    r.source = manager.folder_source(vendor);
    r.present = manager.tools_present(vendor);
    for (const std::string& tool : hostkit::VendorToolManager::known_tools(vendor))
        r.tools.emplace_back(tool, manager.tool_path(vendor, tool));
    try {
        // Altera's version and its acceptance come from separate calls. The note takes the first
        // reason that applies, in this order: no Quartus_Cmd, then no version, then accepted or
        // not.
        if (vendor == "Altera") {
            r.version = tarsen::QuartusReadMeVersion();
            r.accepted = tarsen::QuartusVersion().Accepted;
            // The version comes from the installation above Quartus_Cmd: without that tool there is none.
            r.version_note = tarsen::FindVendorTool(tarsen::eVendor_Altera, "Quartus_Cmd").empty()
                                 ? "Quartus_Cmd not found"
                             : r.version.empty() ? "no version in the installation's readme.txt"
                             : r.accepted        ? "listed in AlteraVersions.Txt"
                                                 : "not listed in AlteraVersions.Txt";
        } else {
            // Other vendors count as accepted whenever any version is found. Only Actel gets a
            // note here, and an empty note prints nothing.
            r.version = tarsen::VendorToolVersion(vendor);
            r.accepted = !r.version.empty();
            if (vendor == "Actel") r.version_note = r.accepted ? "listed in ACTELVersions.Txt" : "";
        }
    } catch (const std::exception& e) {
        // The exception text becomes the note; version and accepted keep whatever was set before
        // the throw.
        r.version_note = e.what();
    }
    return r;
}

// Applies the --folder assignments before any report is built, so both the report and --save see
// the new folders. It then gathers one report per vendor, asks the plug-in's first driver the same
// questions, and prints JSON or text.
void run_tools(Context& context, const Arguments& a) {
    auto& manager = hostkit::VendorToolManager::instance();
    for (const std::string& assignment : a.folders) {
        // The split is at the first '=', so "Xilinx=/opt/a=b" sets the folder "/opt/a=b"; an empty
        // folder after '=' is passed on as it is.
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            throw UserError("--folder takes VENDOR=FOLDER, got \"" + assignment + "\"");
        const std::string vendor = assignment.substr(0, eq);
        bool known = false;
        // The vendor name is matched ignoring case, but set_folder receives it as typed, e.g.
        // "altera".
        for (const std::string& v : hostkit::VendorToolManager::vendors())
            known = known || platform::SameTextIgnoringCase(v, vendor);
        if (!known) throw UserError("unknown vendor \"" + vendor + "\" (Altera, Xilinx, Actel or Lattice)");
        manager.set_folder(vendor, assignment.substr(eq + 1));
    }
    // Runs only after every assignment passed its checks, because an invalid one throws in the
    // loop above before anything is written.
    if (a.save) {
        const std::string file = manager.save_settings();
        if (!context.json) fmt::print("settings written to {}\n\n", file);
    }

    std::vector<VendorReport> reports;
    for (const std::string& vendor : hostkit::VendorToolManager::vendors())
        reports.push_back(report_of(vendor));

    // The driver's answers, through the plug-in's interface.
    com::DispatchPtr driver = context.plugin().driver(0);
    const std::string device = com::Call<std::string>(driver.get(), 0x7AE54);
    const std::string descriptor = com::Call<std::string>(driver.get(), 0x7AFD3);
    const bool present = com::Call<bool>(driver.get(), 0x7AFD4);
    std::string upToDate, upToDateNote;
    try {
        // Only the up-to-date query is guarded; a failure of the three calls above it propagates
        // unchanged.
        upToDate = com::Call<bool>(driver.get(), 0x7AFD5) ? "true" : "false";
    } catch (const com::DispatchError& e) {
        // The driver raised (a read-me it cannot open); the host sees only the failed call.
        upToDate = "failed";
        // For DISP_E_EXCEPTION the driver's own scode is shown instead of that generic status, as
        // eight hex digits.
        upToDateNote =
            fmt::format(" (failed call, status 0x{:08X})",
                        static_cast<uint32_t>(e.status() == com::DISP_E_EXCEPTION ? e.scode() : e.status()));
    }

    if (context.json) {
        fmt::print("{{\"vendors\": [");
        for (size_t i = 0; i < reports.size(); ++i) {
            const VendorReport& r = reports[i];
            fmt::print(
                "{}{{\"vendor\": {}, \"descriptor\": {}, \"folder\": {}, \"present\": {}, \"version\": {}, "
                "\"accepted\": {}, \"tools\": {{",
                i ? ",\n " : "\n ", json_escape(r.vendor), json_escape(r.descriptor), json_escape(r.folder),
                r.present ? "true" : "false", json_escape(r.version), r.accepted ? "true" : "false");
            for (size_t k = 0; k < r.tools.size(); ++k)
                fmt::print("{}{}: {}", k ? ", " : "", json_escape(r.tools[k].first),
                           json_escape(r.tools[k].second));
            fmt::print("}}}}");
        }
        // A failed up-to-date call is written as JSON null rather than the word "failed".
        fmt::print(
            "],\n \"driver\": {{\"device\": {}, \"VendorToolsDescriptor\": {}, \"VendorToolsPresent\": {}, "
            "\"VendorToolsUpToDate\": {}}}}}\n",
            json_escape(device), json_escape(descriptor), present ? "true" : "false",
            upToDate == "failed" ? "null" : upToDate);
        // JSON ends here; the "settings written" line is also skipped in JSON mode, which keeps
        // stdout a single JSON value.
        return;
    }
    for (const VendorReport& r : reports) {
        fmt::print("{} ({})\n", r.vendor, r.descriptor);
        // The bracketed source appears only when the manager names one.
        fmt::print("  folder   {}{}\n", r.folder.empty() ? "(none; PATH only)" : r.folder,
                   r.source.empty() ? "" : "  [" + r.source + "]");
        fmt::print("  present  {}\n", r.present ? "yes" : "no");
        // "accepted" or "not accepted" is shown only when a version was found.
        fmt::print("  version  {}{}{}\n", r.version.empty() ? "(none)" : r.version,
                   r.version.empty() ? "" : (r.accepted ? "  accepted" : "  not accepted"),
                   r.version_note.empty() ? "" : "  (" + r.version_note + ")");
        for (const auto& [tool, path] : r.tools)
            fmt::print("  {:<12} {}\n", tool, path.empty() ? "-" : path);
    }
    fmt::print("\ndriver {}: VendorToolsDescriptor \"{}\", VendorToolsPresent {}, VendorToolsUpToDate {}{}\n",
               device, descriptor, present ? "true" : "false", upToDate, upToDateNote);
}

const CommandRegistration registration(65, [](CLI::App& app, Context& context) {
    static Arguments a;
    CLI::App* tools =
        app.add_subcommand("tools", "vendor tools found, their version and whether it is accepted");
    tools->add_option("--folder", a.folders, "VENDOR=FOLDER: look for that vendor's tools in FOLDER");
    // The help names the folder user_config_folder gives, or ~/.config/vexlo/ when that is empty.
    tools->add_flag(
        "--save", a.save,
        "keep the folders for later runs, in VendorTools.ini of the user's config folder (" +
            (user_config_folder().empty() ? std::string("~/.config/vexlo/") : user_config_folder()) + ")");
    tools->callback([&context] { run_tools(context, a); });
});

} // namespace
} // namespace vexlo
