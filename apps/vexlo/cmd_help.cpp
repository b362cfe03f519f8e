// vexlo help [COMMAND...]: the help of vexlo or of one command ("vexlo help options lines").
#include "command.h"
#include "usage.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

void run_help(CLI::App& app, const std::vector<std::string>& path) {
    CLI::App* command = &app;
    std::string walked, usage = app.get_name();
    for (const std::string& name : path) {
        CLI::App* sub = nullptr;
        try {
            sub = command->get_subcommand(name);
        } catch (const CLI::OptionNotFound&) {
            const std::string near = nearest_word(name, subcommand_names(command));
            throw UsageError(fmt::format("help: no command \"{}{}\"{}", walked, name,
                                         near.empty()
                                             ? " (vexlo help lists them)"
                                             : fmt::format("; did you mean \"{}{}\"?", walked, near)));
        }
        command = sub;
        walked += name + " ";
        usage += " " + name;
    }
    // Straight from the formatter: App::help() would show the help command's own help, it being the
    // subcommand parsed.
    fmt::print("{}", command->get_formatter()->make_help(command, usage, CLI::AppFormatMode::Normal));
}

// Listed with the commands; run_help_command answers it before the parse.
const CommandRegistration registration(99, [](CLI::App& app, Context&) {
    static std::vector<std::string> path;
    auto* sub = app.add_subcommand("help", "the help of vexlo or of one command: vexlo help [COMMAND...]");
    sub->add_option("command", path, "the command (and its subcommand) to explain");
    sub->callback([&app] { run_help(app, path); });
});

} // namespace

bool run_help_command(CLI::App& app, int argc, char** argv) {
    int i = 1;
    // Past the options every command shares: --plugin takes a value.
    while (i < argc && argv[i][0] == '-')
        i += std::string(argv[i]) == "--plugin" ? 2 : 1;
    if (i >= argc || std::string(argv[i]) != "help") return false;
    run_help(app, std::vector<std::string>(argv + i + 1, argv + argc));
    return true;
}
} // namespace vexlo
