// Command lines: quoting a program name, reading arguments back, and splitting arguments off a tool path.
#include "flow/flow_stage_vendor_process.h"
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Quotes go around a name with a blank only where they are missing. A name quoted at one end only
// is completed, one quoted at both ends is kept as it is, and a name without blanks or an empty
// one is unchanged.
TEST(CommandLine, QuotesANameWithABlankWhereQuotesAreMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/bin/quartus_map", "/opt/bin/quartus_map"}, {"/opt/my tools/q", "\"/opt/my tools/q\""},
        {"\"/opt/my tools/q\"", "\"/opt/my tools/q\""},   {"\"/opt/my tools/q", "\"/opt/my tools/q\""},
        {"/opt/my tools/q\"", "\"/opt/my tools/q\""},     {"", ""},
    };
    for (const auto& [name, quoted] : cases)
        EXPECT_EQ(platform::QuoteNameWithBlanks(name), quoted) << name;
}

// Blanks and tabs separate arguments and runs of them count as one. A quoted part may sit inside a
// word, so a"b c"d gives "ab cd". A pair of quotes yields an empty argument, and an unclosed quote
// runs to the end of the line.
TEST(CommandLine, ArgumentsAreReadBackByTheSameQuotingRules) {
    const std::pair<const char*, Args> cases[] = {
        {"tool ", {"tool"}},
        {"tool  a   b", {"tool", "a", "b"}},
        {"\"/opt/my tools/q\" --read x", {"/opt/my tools/q", "--read", "x"}},
        {"tool \"\" b", {"tool", "", "b"}},
        {"tool a\"b c\"d", {"tool", "ab cd"}},
        {"tool \"unclosed arg", {"tool", "unclosed arg"}},
        {"tool\tx", {"tool", "x"}},
        {"", {}},
    };
    for (const auto& [line, args] : cases)
        EXPECT_EQ(platform::SplitCommandLine(line), args) << line;
}

// The returned program part has any trailing arguments cut off, and those arguments are moved to
// the front of parameters with a single blank between. For example "--64bit" and " --read x"
// become "--64bit --read x". When nothing is split off, parameters stays as given, leading blank
// included.
TEST(ToolPath, TrailingArgumentsGoInFrontOfTheParameters) {
    struct Case {
        const char* path;
        const char* parameters;
        const char* program;
        const char* joined;
    } cases[] = {
        {"/opt/q/bin/quartus_map --64bit", " --read x", "/opt/q/bin/quartus_map", "--64bit --read x"},
        {"/opt/q/bin/quartus_map --64bit", "--read x", "/opt/q/bin/quartus_map", "--64bit --read x"},
        {"/opt/q/bin/quartus_map --64bit", "", "/opt/q/bin/quartus_map", "--64bit"},
        {"/opt/q/bin/quartus_map -a -b", "", "/opt/q/bin/quartus_map", "-a -b"},
        {"/opt/my tools/quartus_map", " p", "/opt/my tools/quartus_map", " p"},
        {"/opt/my tools/quartus_map --64bit", "", "/opt/my tools/quartus_map", "--64bit"},
        {"\"/opt/my tools/quartus_map\"", " p", "\"/opt/my tools/quartus_map\"", " p"},
        {"\"/opt/my tools/q\" --64bit", "", "\"/opt/my tools/q\"", "--64bit"},
        {"C:\\q\\quartus_map.exe --64bit", "", "C:\\q\\quartus_map.exe", "--64bit"},
        {"quartus_map --64bit", "", "quartus_map", "--64bit"},
        {"a b", "", "a", "b"},
        {" b", "", " b", ""}, // two characters or fewer: nothing is split
        {"", " p", "", " p"},
        {"/opt/q/tool --dir=/tmp", "", "/opt/q/tool --dir=/tmp", ""}, // the scan stops at the '/' first
        {"/opt/q/tool\"", " p", "/opt/q/tool\"", " p"},               // ends with a quote: left whole
    };
    for (const Case& c : cases) {
        // A copy is needed because SplitToolPathArguments rewrites parameters in place.
        std::string parameters = c.parameters;
        EXPECT_EQ(tarsen::SplitToolPathArguments(c.path, parameters), c.program) << c.path;
        EXPECT_EQ(parameters, c.joined) << c.path;
    }
}

} // namespace
