// How `vexlo` ends: the exit statuses every command shares and the one-line report of an error, for
// people on stderr ("vexlo: ...") or, under --json, as a JSON object there. Command-line mistakes are
// turned into that line here too, with "did you mean" and the allowed values, so a new subcommand gets
// the same treatment by registering itself and nothing else.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace vexlo {

enum ExitStatus : int {
    exit_ok = 0,
    exit_failed = 1, // the operation was tried and did not succeed (or could not be tried)
    exit_usage = 2,  // the command line itself is wrong; nothing was done
};

// The names of a command's subcommands, in the order they were added: the one list "did you mean", help
// and the overview read.
std::vector<std::string> subcommand_names(const CLI::App* command);

// The candidate nearest to `word` by edit distance, when it is near enough to be a typo; "" otherwise.
std::string nearest_word(const std::string& word, const std::vector<std::string>& candidates);

// Up to `count` candidates nearest to `word`, nearest first (ties in the candidates' order).
std::vector<std::string> nearest_words(const std::string& word, const std::vector<std::string>& candidates,
                                       size_t count);

// One line (without the "vexlo: " prefix) for a CLI11 parse error of `app`.
std::string usage_error_text(const CLI::App& app, const CLI::ParseError& error);

// `vexlo help [COMMAND...]`, answered before the parse: CLI11 would take a command name after "help" for
// the command to run. False when the command line is not a help request.
bool run_help_command(CLI::App& app, int argc, char** argv);

// "vexlo: MESSAGE" on stderr, or {"error": ..., "exit_status": N} under --json.
void report_error(bool json, const std::string& message, int status);

} // namespace vexlo
