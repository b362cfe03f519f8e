// Every `vexlo` subcommand lives in a file of its own and registers itself here, so adding one touches
// no shared file.
#pragma once

#include "hostkit/plugin.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexlo {

// Options every command shares, and the plug-in loaded on first use.
struct Context {
    std::string plugin_path;
    bool json = false;
    hostkit::Plugin& plugin();

private:
    std::unique_ptr<hostkit::Plugin> plugin_;
};

using CommandInstaller = std::function<void(CLI::App& app, Context& context)>;

struct CommandRegistration {
    CommandRegistration(int order, CommandInstaller installer);
};

std::vector<std::pair<int, CommandInstaller>>& command_installers();

// Work to do once the whole command line is parsed and before the command runs (options shared by
// several commands that are completed from other sources).
void after_parse(std::function<void()> work);
void run_after_parse();

// A failure a person should read as one line; the command exits with status 1 (exit_failed).
struct UserError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command line that makes no sense (a malformed value, a name that is not there); status 2
// (exit_usage), and nothing was done.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ends the command with this exit status after it printed its own report.
struct ExitCode {
    int code;
};

} // namespace vexlo
