/*
 * Quotes program names that hold a blank, and splits a command line at blanks and tabs outside
 * double quotes.
 */
#include "platform/command_line.h"

namespace platform {

std::string QuoteNameWithBlanks(const std::string& name) {
    if (name.find(' ') == std::string::npos) return name;
    std::string quoted = name;
    if (quoted.front() != '"') quoted.insert(quoted.begin(), '"');
    if (quoted.size() < 2 || quoted.back() != '"') quoted.push_back('"');
    return quoted;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> args;
    std::string current;
    bool inToken = false, quoted = false;
    for (char c : commandLine) {
        // A quote marks a token as started, so `""` yields an empty argument and `a"b c"d` yields
        // one argument, "ab cd".
        if (c == '"') {
            quoted = !quoted;
            inToken = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inToken) args.push_back(current);
            current.clear();
            inToken = false;
        } else {
            current.push_back(c);
            inToken = true;
        }
    }
    if (inToken) args.push_back(current);
    return args;
}

} // namespace platform
