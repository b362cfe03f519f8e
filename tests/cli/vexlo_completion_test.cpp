// The completion scripts the build writes beside vexlo, run in the shells they are for: what a person
// gets on Tab after a partial command line.
#include "../support/read_file.h"
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::RunCommand;

const std::string kBuild = TARSEN_BUILD_DIR;

struct TabCase {
    std::string line; // what is typed before Tab, the last word being completed ("" after a space)
    std::string offers;
    std::string never;
};

// Words of `line`, each quoted for the shell.
std::string shell_words(const std::string& line) {
    std::string words, word;
    for (char c : line + (line.empty() || line.back() == ' ' ? "\x01" : " ")) {
        if (c == ' ' || c == '\x01') {
            words += " '" + word + "'";
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

const TabCase kCases[] = {
    {"vexlo pro", "program", "state"},
    {"vexlo state --ca", "--cable", "--captures"},
    {"vexlo state -", "--setup", "--kind"},
    {"vexlo state -", "--json", "--kind"}, // vexlo's own options hold after the command too
    {"vexlo pins 0 --kind ", "gxb", "--kind"},
    {"vexlo options l", "lines", "show"},
    {"vexlo help sta", "state", "program"},
    {"vexlo completion ", "zsh", "bash-completion"},
    {"vexlo --plugin x.so st", "state", "program"}, // an option's value is not a command
};

TEST(VexloCompletion, BashOffersTheCommandsOptionsAndChoicesOfWhatIsTyped) {
    const std::string script = kBuild + "/share/bash-completion/completions/vexlo";
    ASSERT_TRUE(std::filesystem::is_regular_file(script)) << "the build writes " << script;
    for (const TabCase& c : kCases) {
        const CommandRun run =
            RunCommand("bash -c 'source \"$0\"; COMP_WORDS=(\"${@}\"); COMP_CWORD=$(($# - 1)); _vexlo; "
                       "printf \"%s\\n\" \"${COMPREPLY[@]}\"' '" +
                       script + "'" + shell_words(c.line));
        ASSERT_EQ(run.status, 0) << c.line << "\n" << run.output;
        EXPECT_NE(run.output.find(c.offers + "\n"), std::string::npos) << c.line << "\n" << run.output;
        EXPECT_EQ(run.output.find(c.never + "\n"), std::string::npos) << c.line << "\n" << run.output;
    }
}

TEST(VexloCompletion, ZshOffersTheSameWords) {
    if (RunCommand("command -v zsh").status != 0) GTEST_SKIP() << "zsh is not installed";
    const std::string folder = kBuild + "/share/zsh/site-functions";
    ASSERT_TRUE(std::filesystem::is_regular_file(folder + "/_vexlo"));
    for (const TabCase& c : kCases) {
        // compadd and _files stand in for the completion system: they print what would be offered.
        const CommandRun run = RunCommand(
            "zsh -f -c 'compadd() { [[ $1 == -- ]] && shift; printf \"%s\\n\" \"$@\"; }; _files() { echo "
            "FILES; "
            "}; source \"$0/_vexlo\" >/dev/null 2>&1 <&-; words=(\"${@}\"); CURRENT=$#; _vexlo' '" +
            folder + "'" + shell_words(c.line));
        ASSERT_EQ(run.status, 0) << c.line << "\n" << run.output;
        // zsh offers every candidate and filters by the typed prefix itself.
        EXPECT_NE(run.output.find(c.offers + "\n"), std::string::npos) << c.line << "\n" << run.output;
    }
}

TEST(VexloCompletion, AnUnknownShellIsAUsageErrorNamingTheChoices) {
    const CommandRun run = vexlo_test::Vexlo("completion fish");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("bash"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("zsh"), std::string::npos) << run.output;
}

} // namespace
