/*
 * Turns CLI11 parse errors into one-line messages and prints errors for people or as JSON. An
 * error message starts from the deepest subcommand the parse reached, whose space-separated path
 * gives both the prefix and the help hint. When words are left over, the first one is compared by
 * edit distance with the option spellings or subcommand names valid there, to offer a "did you
 * mean".
 */
#include "usage.h"

#include "output.h"

#include <algorithm>
#include <fmt/core.h>

namespace vexlo {
namespace {

// Edit distance with adjacent transpositions ("porgram" is one slip from "program").
size_t edit_distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b; row and
    // column zero count whole deletions or insertions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            // Substitutions ignore case, so "Program" is at distance 0 from "program"; the
            // transposition test below compares characters exactly.
            const size_t cost = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                                        std::tolower(static_cast<unsigned char>(b[j - 1]))
                                    ? 0
                                    : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of two neighbouring characters costs 1, taken from two rows and two columns
            // back.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The subcommand the parse reached ("vexlo options lines" -> lines).
const CLI::App* deepest_parsed(const CLI::App& app) {
    const CLI::App* at = &app;
    // Follows the last parsed subcommand at each level until none is parsed below it.
    for (auto subs = at->get_subcommands(); !subs.empty(); subs = at->get_subcommands())
        at = subs.back();
    return at;
}

// "options lines"; "" at the top.
std::string command_path(const CLI::App* command) {
    std::string path;
    // Stops before the root app, so the program's own name never appears in the path.
    for (const CLI::App* at = command; at && at->get_parent(); at = at->get_parent())
        path = at->get_name() + (path.empty() ? "" : " " + path);
    return path;
}

std::string prefix(const std::string& path) {
    return path.empty() ? "" : path + ": ";
}

std::string help_hint(const std::string& path) {
    return path.empty() ? " (see vexlo help)" : " (see vexlo help " + path + ")";
}

// Every spelling of every option valid where the parse stopped, the global ones included.
std::vector<std::string> option_spellings(const CLI::App* command) {
    std::vector<std::string> names;
    for (const CLI::App* at = command; at; at = at->get_parent())
        for (const CLI::Option* option : at->get_options()) {
            for (const std::string& n : option->get_lnames())
                names.push_back("--" + n);
            for (const std::string& n : option->get_snames())
                names.push_back("-" + n);
        }
    return names;
}

std::string one_line(std::string text) {
    // Trailing newlines and blanks go first, so the message never ends in "; ".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "; ");
    return text;
}

std::string unexpected_text(const CLI::App& app, const CLI::App* command) {
    const std::vector<std::string> extras = app.remaining(true);
    if (extras.empty()) return "unexpected arguments";
    const std::string& first = extras.front();
    const std::string path = command_path(command);
    if (first.size() > 1 && first[0] == '-') {
        // An option is matched without its "=value": "--cabel=x" is looked up as "--cabel".
        const std::string name = first.substr(0, first.find('='));
        const std::string near = nearest_word(name, option_spellings(command));
        return fmt::format("{}unknown option {}{}", prefix(path), name,
                           near.empty() ? help_hint(path) : "; did you mean " + near + "?");
    }
    // A word is taken for a mistyped command at the top level or where subcommands exist; anywhere
    // else it is a surplus argument.
    if (command == &app || !subcommand_names(command).empty()) {
        const std::string near = nearest_word(first, subcommand_names(command));
        return fmt::format("{}unknown command \"{}\"{}", prefix(path), first,
                           near.empty() ? help_hint(path) : fmt::format("; did you mean \"{}\"?", near));
    }
    return fmt::format("{}unexpected argument \"{}\"{}", prefix(path), first, help_hint(path));
}

} // namespace

std::vector<std::string> subcommand_names(const CLI::App* command) {
    std::vector<std::string> names;
    // The always-true filter lists every registered subcommand, not only those the parse used.
    for (const CLI::App* sub : command->get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(sub->get_name());
    return names;
}

std::string nearest_word(const std::string& word, const std::vector<std::string>& candidates) {
    // A slip of a key or two; a longer word may carry one more before the guess stops being useful.
    const size_t allowed = word.size() <= 3 ? 1 : word.size() <= 8 ? 2 : 3;
    std::string best;
    // Starting one past the limit means a candidate farther away is never chosen; the strict <
    // keeps the first of equally near candidates.
    size_t best_distance = allowed + 1;
    for (const std::string& c : candidates) {
        const size_t d = edit_distance(word, c);
        if (d < best_distance) {
            best = c;
            best_distance = d;
        }
    }
    return best;
}

std::vector<std::string> nearest_words(const std::string& word, const std::vector<std::string>& candidates,
                                       size_t count) {
    std::vector<std::pair<size_t, size_t>> ranked; // distance, position
    for (size_t i = 0; i < candidates.size(); ++i)
        ranked.emplace_back(edit_distance(word, candidates[i]), i);
    // Pairs order by distance and then by position, so ties keep the candidates' order.
    std::stable_sort(ranked.begin(), ranked.end());
    std::vector<std::string> nearest;
    for (size_t i = 0; i < ranked.size() && i < count; ++i)
        nearest.push_back(candidates[ranked[i].second]);
    return nearest;
}

std::string usage_error_text(const CLI::App& app, const CLI::ParseError& error) {
    const CLI::App* command = deepest_parsed(app);
    // A word left over is the cause even when CLI11 first noticed something else (a subcommand missing
    // because its name was mistyped).
    if (dynamic_cast<const CLI::ExtrasError*>(&error) || !app.remaining(true).empty())
        return unexpected_text(app, command);
    const std::string path = command_path(command);
    // Any other error keeps CLI11's own message, flattened to one line.
    return prefix(path) + one_line(error.what()) + help_hint(path);
}

void report_error(bool json, const std::string& message, int status) {
    // The format adds no quotes, so json_escape's result is the whole JSON value.
    if (json)
        fmt::print(stderr, "{{\"error\": {}, \"exit_status\": {}}}\n", json_escape(message), status);
    else
        fmt::print(stderr, "vexlo: {}\n", message);
}

} // namespace vexlo
