// A command line that makes no sense ends with one line on stderr, prefixed "vexlo:", exit status 2,
// and whatever can help: the nearest command or option, the allowed values.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexlo_test::Count;
using vexlo_test::Vexlo;

// arguments is the whole command line given to vexlo; says is a substring the single error line
// must contain.
struct UsageCase {
    const char* arguments;
    const char* says;
};

TEST(VexloUsage, MistakesAreOneLineWithExitStatusTwoAndAHint) {
    const UsageCase cases[] = {
        {"progam x.rbf", "unknown command \"progam\"; did you mean \"program\"?"},
        {"porgram", "did you mean \"program\"?"},
        {"frobnicate", "unknown command \"frobnicate\" (see vexlo help)"},
        {"state --indx 1", "state: unknown option --indx; did you mean --index?"},
        {"--jsn devices", "unknown option --jsn; did you mean --json?"},
        {"pins 0 --kind foo", "pins: --kind: foo not in {all,io,clock,diff,gxb,special,other}"},
        {"program", "program: file is required"},
        {"state --index x", "state: "},
        {"state --index -1", "state: --index"},
        {"chain extra", "chain: unexpected argument \"extra\""},
        {"options lnies", "did you mean \"lines\"?"},
        {"help progam", "help: no command \"progam\"; did you mean \"program\"?"},
    };
    for (const UsageCase& c : cases) {
        const auto run = Vexlo(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        // Calling rfind with position 0 can only match at the start, so this checks that the
        // output begins with "vexlo: ".
        EXPECT_EQ(run.output.rfind("vexlo: ", 0), 0u) << c.arguments << "\n" << run.output;
        // Exactly one newline means the message is a single line ending in its line break.
        EXPECT_EQ(Count(run.output, "\n"), 1u) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST(VexloUsage, UnderJsonTheErrorIsAJsonObjectOnStderr) {
    const auto run = Vexlo("--json progam x.rbf"); // prints nothing on stdout
    EXPECT_EQ(run.status, 2) << run.output;
    // The escaped quotes show the command name is JSON-escaped inside the error string, and the
    // object must be at the very start of the output.
    EXPECT_EQ(run.output.rfind("{\"error\": \"unknown command \\\"progam\\\"", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\"exit_status\": 2}"), std::string::npos) << run.output;
}

TEST(VexloUsage, HelpAndVersionSucceed) {
    const auto version = Vexlo("--version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output.rfind("vexlo ", 0), 0u) << version.output;

    const auto all = Vexlo("help");
    EXPECT_EQ(all.status, 0) << all.output;
    EXPECT_NE(all.output.find("program"), std::string::npos) << all.output;
    EXPECT_NE(all.output.find("inspect"), std::string::npos) << all.output;

    const auto one = Vexlo("help program");
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_NE(one.output.find("--force"), std::string::npos) << one.output;
    // help program and program --help must print exactly the same text.
    EXPECT_EQ(one.output, Vexlo("program --help").output);

    // help follows a path of subcommands, so options lines shows the help of that nested command,
    // whose options include --defaults.
    const auto nested = Vexlo("help options lines");
    EXPECT_EQ(nested.status, 0) << nested.output;
    EXPECT_NE(nested.output.find("--defaults"), std::string::npos) << nested.output;
}

} // namespace
