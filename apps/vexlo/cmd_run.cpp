// vexlo run [--] TOOL [ARGS...] [--ignore FILE]: runs any program through the console runner the build stages
// use and prints each output line as a vendor stage sorts it, then the exit code; a program that fails
// (exit code other than 0) fails the command. Ctrl-C stops the program and everything it started, as the
// flow's Stop does.
#include "command.h"
#include "flow/console_app_wrapper.h"
#include "flow/output_line_class.h"
#include "hostkit/message_loop.h"
#include "platform/files.h"
#include "usage.h"

#include <csignal>
#include <fmt/core.h>
#include <system_error>

namespace vexlo {
namespace {

struct Arguments {
    std::string ignore_file;
    bool updates = false;
};

volatile std::sig_atomic_t interrupted = 0;

// Control characters would disturb the terminal; they are shown as escapes.
std::string printable(const std::string& line) {
    std::string out;
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out.push_back(char(c));
    }
    return out;
}

const char* class_name(tarsen::TOutputLineClass kind) {
    switch (kind) {
    case tarsen::eOutputLine_Error:
        return "error";
    case tarsen::eOutputLine_Warning:
        return "warning";
    case tarsen::eOutputLine_Info:
        return "info";
    case tarsen::eOutputLine_Plain:
        break;
    }
    return "plain";
}

std::string describe_exit(uint32_t code) {
    if (code == tarsen::TConsoleAppWrapper::ExitCode_Aborted) return "C000013A (stopped)";
    if (code > 128 && code < 128 + 65) return fmt::format("{} (signal {})", code, code - 128);
    return std::to_string(code);
}

void run_tool(std::vector<std::string> args, Arguments a) {
    // "--ignore FILE" may also follow the tool's own arguments.
    if (args.size() >= 3 && args[args.size() - 2] == "--ignore") {
        a.ignore_file = args.back();
        args.resize(args.size() - 2);
    }
    if (args.empty()) throw UsageError("run: name the program to run: vexlo run PROGRAM [ARGUMENTS...]");
    std::vector<std::string> ignore;
    if (!a.ignore_file.empty()) {
        if (!platform::FileExistsIgnoringCase(a.ignore_file))
            throw UserError("run: ignore list \"" + a.ignore_file + "\" not found");
        ignore = tarsen::ReadIgnoreList(platform::ResolveFileIgnoringCase(a.ignore_file));
    }
    // The runner takes a command line; each argument is quoted so that it arrives unchanged.
    std::string parameters;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].find('"') != std::string::npos)
            throw UserError("run: an argument holding a double quote cannot be passed: " + args[i]);
        parameters += " \"" + args[i] + "\"";
    }
    auto show = [&](const std::string& line) {
        const tarsen::TOutputLineClass kind = tarsen::LineHasIgnoredFragment(line, ignore)
                                                  ? tarsen::eOutputLine_Plain
                                                  : tarsen::ClassifyOutputLine(line);
        fmt::print("{:<7} | {}\n", class_name(kind), printable(line));
    };
    auto update = [&](const std::string& line) {
        if (a.updates) fmt::print("{:<7} | {}\n", "update", printable(line));
    };
    tarsen::TConsoleAppWrapper runner(args[0], parameters, "", "", show, update, true, 0, true);

    // Ctrl-C is seen by the host's loop, which the runner pumps, and stops the tool there.
    interrupted = 0;
    struct sigaction action {
    }, previous{};
    action.sa_handler = [](int) { interrupted = 1; };
    sigaction(SIGINT, &action, &previous);
    hostkit::MessageLoop::instance().post_repeating([&runner] {
        if (interrupted) runner.Abort();
        return interrupted || !runner.Executing();
    });
    uint32_t code = 0;
    try {
        code = runner.Execute(2147483647, false, 0, 0);
    } catch (const std::system_error& e) {
        sigaction(SIGINT, &previous, nullptr);
        throw UserError(std::string("run: ") + e.what());
    }
    sigaction(SIGINT, &previous, nullptr);
    hostkit::MessageLoop::instance().reset();
    std::fflush(stdout);
    fmt::print("exit code {}\n", describe_exit(code));
    if (code != 0) throw ExitCode{exit_failed}; // the program failed: so does the command
}

const CommandRegistration registration(70, [](CLI::App& app, Context&) {
    static Arguments a;
    CLI::App* run = app.add_subcommand(
        "run", "run a program through the vendor stages' console runner and show its lines as classified");
    run->add_option("--ignore", a.ignore_file, "FILE: an ignore list (one text fragment per line)");
    run->add_flag("--updates", a.updates, "also show lines that rewrite the previous one (progress)");
    run->prefix_command(); // everything from the program name on belongs to the program
    run->allow_extras();
    run->fallthrough(false); // the program's own options are not vexlo's
    run->callback([run] { run_tool(run->remaining(), a); });
});

} // namespace
} // namespace vexlo
