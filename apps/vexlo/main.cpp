// vexlo: the command-line host. Loads the plug-in as the host platform does and lets a person ask it
// everything it offers.
#include "command.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/vendor_tools.h"
#include "output.h"
#include "platform/files.h"
#include "usage.h"
#include "user_config.h"

#include <algorithm>
#include <filesystem>
#include <fmt/core.h>

namespace vexlo {

hostkit::Plugin& Context::plugin() {
    if (!plugin_) {
        plugin_ = std::make_unique<hostkit::Plugin>(plugin_path.empty() ? hostkit::Plugin::default_path()
                                                                        : plugin_path);
        // As an installed plug-in, its folder is in the host's plug-in registry (where its
        // TarsenConfig.ini is looked for).
        hostkit::Host::instance().plugin_registry().push_back(
            {platform::ExtractFilePath(std::filesystem::absolute(plugin_->path()).string()), false});
    }
    return *plugin_;
}

std::vector<std::pair<int, CommandInstaller>>& command_installers() {
    static std::vector<std::pair<int, CommandInstaller>> installers;
    return installers;
}

CommandRegistration::CommandRegistration(int order, CommandInstaller installer) {
    command_installers().emplace_back(order, std::move(installer));
}

namespace {
std::vector<std::function<void()>>& after_parse_work() {
    static std::vector<std::function<void()>> work;
    return work;
}
} // namespace

void after_parse(std::function<void()> work) {
    after_parse_work().push_back(std::move(work));
}

void run_after_parse() {
    for (auto& work : after_parse_work())
        work();
}

void print_overview(const CLI::App& app, Context& context);

namespace {
// The heading a command is listed under, in `vexlo --help` and the overview, by its registration order.
const char* heading_of(int order) {
    if (order < 50) return "Device data";
    if (order < 60) return "JTAG chain and device";
    if (order < 90) return "Build flow, options and vendor tools";
    if (order < 98) return "Windows";
    return "This command";
}

// The command line in the parser's order (last first). "vexlo run -- PROGRAM ..." is written as other
// tools take a program to start; the parser would hand what follows "--" to vexlo itself, so that
// separator is dropped. Only right after `run`: anywhere else "--" keeps its meaning.
std::vector<std::string> parser_arguments(int argc, char** argv, const CLI::App& app) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::vector<std::string> commands = subcommand_names(&app);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--plugin") { // the one global option with a separate value
            ++i;
            continue;
        }
        if (std::find(commands.begin(), commands.end(), args[i]) == commands.end()) continue;
        if (args[i] == "run" && i + 1 < args.size() && args[i + 1] == "--")
            args.erase(args.begin() + std::ptrdiff_t(i) + 1);
        break;
    }
    std::reverse(args.begin(), args.end());
    return args;
}
} // namespace

} // namespace vexlo

int main(int argc, char** argv) {
    using namespace vexlo;
    Context context;
    CLI::App app{"vexlo - the command-line host of the Arria II GX device-driver plug-in", "vexlo"};
    app.option_defaults()->always_capture_default();
    app.add_option("--plugin", context.plugin_path,
                   "plug-in library to load (default: Device_Arria2GX.TSN beside vexlo)");
    app.add_flag("-j,--json", context.json, "machine-readable output; errors as JSON objects on stderr");
    int verbose = 0, quiet = 0;
    auto* verbose_flag =
        app.add_flag("-v,--verbose", verbose, "say more: where the cable, chain and index came from");
    app.add_flag("-q,--quiet", quiet, "results and errors only: no progress, no remarks")
        ->excludes(verbose_flag);
    app.set_version_flag("--version", "vexlo " VEXLO_VERSION);
    app.fallthrough();

    // The vendor-tool folders a person saved (vexlo tools --save) are theirs, not the build tree's.
    if (const std::string folder = user_config_folder(); !folder.empty())
        hostkit::VendorToolManager::instance().set_user_settings_file(folder + "VendorTools.ini");

    auto& installers = command_installers();
    std::stable_sort(installers.begin(), installers.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, install] : installers) {
        const size_t before = subcommand_names(&app).size();
        install(app, context);
        const auto added = app.get_subcommands([](CLI::App*) { return true; });
        for (size_t i = before; i < added.size(); ++i)
            added[i]->group(heading_of(order));
    }

    try {
        if (run_help_command(app, argc, argv)) return exit_ok;
        // Read before any subcommand runs: the flags may follow the subcommand's name.
        app.parse_complete_callback([&] {
            set_verbosity(quiet ? -1 : verbose ? 1 : 0);
            run_after_parse();
        });
        std::vector<std::string> args = parser_arguments(argc, argv, app);
        app.parse(args); // subcommands run from their callbacks
        if (app.get_subcommands().empty()) print_overview(app, context);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e); // --help, --version
        report_error(context.json, usage_error_text(app, e), exit_usage);
        return exit_usage;
    } catch (const UsageError& e) {
        report_error(context.json, e.what(), exit_usage);
        return exit_usage;
    } catch (const ExitCode& e) {
        return e.code;
    } catch (const std::exception& e) {
        report_error(context.json, e.what(), exit_failed);
        return exit_failed;
    }
    return exit_ok;
}
