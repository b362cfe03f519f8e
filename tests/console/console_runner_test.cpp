// The console runner on real processes: the test tools of tools/, started from an argument vector.
#include "flow/console_app_wrapper.h"
#include "hostkit/message_loop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace {

using tarsen::TConsoleAppWrapper;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// CONSOLE_TOOLS_DIR is a compile-time definition naming the folder that holds the helper tools.
std::string Tool(const std::string& name) {
    return std::string(CONSOLE_TOOLS_DIR) + "/" + name;
}

// Signal 0 only tests whether the process exists, and ESRCH means it does not. A negative number
// asks about a whole process group, as -group does below.
bool ProcessGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// A runner whose lines are recorded, new and updated apart.
struct ToolRun {
    // newLines collects lines the runner reports as new, and updates collects those it reports as
    // updating the line before.
    Lines newLines, updates;
    std::unique_ptr<TConsoleAppWrapper> runner;
    explicit ToolRun(const std::string& program, const std::string& parameters = "",
                     const std::string& env = "", const std::string& workDir = "", bool redirect = true) {
        // The handlers capture this, so a ToolRun must stay where it was built once the runner
        // exists.
        runner = std::make_unique<TConsoleAppWrapper>(
            program, parameters, env, workDir, [this](const std::string& l) { newLines.push_back(l); },
            [this](const std::string& l) { updates.push_back(l); }, redirect, 0, true);
    }
    // When stdOut is not 0 it is a file descriptor that receives the tool's standard output, as
    // the standard-error test shows.
    uint32_t Execute(int32_t timeoutSeconds = 60, int32_t stdOut = 0) {
        return runner->Execute(timeoutSeconds, false, 0, stdOut);
    }
};

class ConsoleRunner : public ::testing::Test {
protected:
    // The message loop is one shared instance, so resetting it around each test drops repeating
    // steps left over from another test.
    void SetUp() override { hostkit::MessageLoop::instance().reset(); }
    void TearDown() override { hostkit::MessageLoop::instance().reset(); }
    // Runs `step` on every pass of the host's message loop until it answers true.
    static void OnEveryPass(std::function<bool()> step) {
        // Execute pumps this loop while it waits, and that is what runs the posted step.
        hostkit::MessageLoop::instance().post_repeating(std::move(step));
    }
};

TEST_F(ConsoleRunner, DeliversAChattyToolsLinesByTheLineRules) {
    ToolRun run(Tool("chatty_tool"));
    EXPECT_EQ(run.Execute(), 0u);
    const Lines expected = {
        "Info: Running Quartus II Analysis & Synthesis",
        "    info: Command: quartus_map --read_settings_files=on",
        "Progress 0%",
        "Warning (10236): Verilog HDL Implicit Net warning",
        "  CRITICAL WARNING: timing not met",
        "  eRRoR (10161): object \"q\" is not declared",
        std::string(513, 'x'),
        "File:: /work/design/top.v",
        "first lf linesecond lf line",
        "Info: Quartus II Analysis & Synthesis was successful",
        "", // the buffer is flushed once more at the end, after the last line feed
    };
    // Each list ends with an empty string from the flush after the last line feed.
    EXPECT_EQ(run.newLines, expected);
    const Lines updates = {"Progress 25%",      "Progress 50%", "Progress 75%", "Progress 100%", "",
                           std::string(87, 'x')};
    EXPECT_EQ(run.updates, updates);
    // Executing is false once Execute has returned.
    EXPECT_FALSE(run.runner->Executing());
}

TEST_F(ConsoleRunner, AnswersTheToolsExitCode) {
    struct Case {
        std::string program, parameters;
        uint32_t code;
    } cases[] = {
        {Tool("quick_tool"), "", 0},
        {Tool("quick_tool"), "7", 7},
        {Tool("output_tool"), "--say dying --crash", 128 + SIGSEGV},
    };
    for (const Case& c : cases) {
        ToolRun run(c.program, c.parameters);
        EXPECT_EQ(run.Execute(), c.code) << c.parameters;
    }
    ToolRun crashed(Tool("output_tool"), "--say dying --crash");
    crashed.Execute();
    // Lines written before the crash still arrive, followed by the empty string from the final
    // flush.
    EXPECT_EQ(crashed.newLines, (Lines{"dying", ""}));
}

TEST_F(ConsoleRunner, ArgumentsFollowTheCommandLinesQuotingAndReachTheToolUnchanged) {
    // The folder and program names hold blanks, so the runner must quote the program name, as
    // CommandLine shows.
    const fs::path folder = fs::temp_directory_path() / ("runner folder " + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path program = folder / "output tool";
    fs::copy_file(Tool("output_tool"), program, fs::copy_options::overwrite_existing);
    ToolRun run(program.string(), " --args \"two words\" plain \"\" $HOME;`x`");
    // The program name gains quotes and the parameters follow unchanged, their leading blank
    // included, hence the two blanks between them.
    EXPECT_EQ(run.runner->CommandLine(),
              "\"" + program.string() + "\"  --args \"two words\" plain \"\" $HOME;`x`");
    EXPECT_EQ(run.Execute(), 0u);
    // Each argument reaches the tool as one unchanged string: $HOME;`x` comes through unexpanded
    // and the pair of quotes becomes an empty argument.
    EXPECT_EQ(run.newLines, (Lines{"[" + program.string() + "]", "[--args]", "[two words]", "[plain]", "[]",
                                   "[$HOME;`x`]", ""}));
    fs::remove_all(folder);
}

TEST_F(ConsoleRunner, RunsInItsWorkingFolderAndSearchesTheEnvironmentsPath) {
    const std::string folder = fs::temp_directory_path().string();
    // An environment block is a run of NUL-terminated entries ended by an extra NUL. The explicit
    // length 13 ("\0" + "SETTING=on" + "\0\0" = 1 + 10 + 2) keeps the embedded NULs that a plain C
    // string would cut at the first.
    const std::string env = std::string("Path=") + CONSOLE_TOOLS_DIR + std::string("\0SETTING=on\0\0", 13);
    // The program is given by bare name, so it has to be found through the block's Path, and it
    // runs in the temporary folder.
    ToolRun run("output_tool", "--cwd --env SETTING --env HOME", env, folder);
    EXPECT_EQ(run.Execute(), 0u);
    // canonical resolves links in the temporary path to match the folder the tool reports. HOME is
    // unset because a non-empty block replaces the host's environment.
    EXPECT_EQ(run.newLines, (Lines{fs::canonical(folder).string(), "SETTING=on", "HOME=(unset)", ""}));
}

TEST_F(ConsoleRunner, TheHostsEnvironmentIsInheritedWhenTheBlockIsEmpty) {
    // setenv changes this test process's own environment, which the tool inherits because no block
    // is given.
    setenv("TARSEN_RUNNER_TEST", "inherited", 1);
    ToolRun run(Tool("output_tool"), "--env TARSEN_RUNNER_TEST");
    run.Execute();
    EXPECT_EQ(run.newLines, (Lines{"TARSEN_RUNNER_TEST=inherited", ""}));
}

// Each case must throw std::system_error naming the program or working folder that could not be
// used, and leave the runner idle with no lines.
TEST_F(ConsoleRunner, AProgramThatCannotBeStartedIsAClearError) {
    struct Case {
        std::string program, workDir, named;
    } cases[] = {
        {"no_such_tool_anywhere", "", "no_such_tool_anywhere"},
        {"/nonexistent/folder/tool", "", "/nonexistent/folder/tool"},
        {Tool("output_tool"), "/nonexistent/work folder", "/nonexistent/work folder"},
        {"", "", "without a program"},
    };
    for (const Case& c : cases) {
        ToolRun run(c.program, "", "", c.workDir);
        try {
            run.Execute();
            // This is reached only if Execute returned instead of throwing.
            ADD_FAILURE() << "started " << c.program;
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_FALSE(run.runner->Executing());
        // The runner is usable again.
        EXPECT_TRUE(run.newLines.empty());
    }
}

// The tool's bytes reach the handler unchanged, embedded NUL included.
TEST_F(ConsoleRunner, BinaryOutputIsPassedOnByteForByte) {
    ToolRun run(Tool("output_tool"), "--garbage --say after");
    EXPECT_EQ(run.Execute(), 0u);
    // There are three lines: the binary one, "after", and the empty string from the final flush.
    ASSERT_EQ(run.newLines.size(), 3u);
    // The expected string is built with an explicit length of 14 so that its leading NUL is kept.
    EXPECT_EQ(run.newLines[0], std::string("\0\xff\xfe\xc3\x28\x80\x07\x1b[31m\xe2\x82", 14));
    EXPECT_EQ(run.newLines[1], "after");
}

TEST_F(ConsoleRunner, StandardErrorReachesTheLinesWhenStandardOutputGoesElsewhere) {
    // mkstemp replaces the X's with a unique name, creates the file and returns its descriptor.
    char name[] = "/tmp/runner_stdout_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ToolRun run(Tool("output_tool"), "--say to-file --stderr to-lines");
    // Passing the descriptor as stdOut sends standard output to the file, while standard error
    // still goes to the line handler.
    EXPECT_EQ(run.Execute(60, fd), 0u);
    close(fd);
    std::ifstream file(name, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file holds exactly what the tool wrote to standard output, its line ending included.
    EXPECT_EQ(written, "to-file\r\n");
    EXPECT_EQ(run.newLines, (Lines{"to-lines", ""}));
    unlink(name);
}

TEST_F(ConsoleRunner, PumpsTheHostsMessagesWhileWaiting) {
    ToolRun run(Tool("hanging_tool"));
    int passes = 0;
    bool reentered = false;
    OnEveryPass([&] {
        // Two passes go by first, so the step runs while Execute is certainly waiting.
        if (++passes < 3) return false;
        // A host call that arrives during the run: a second Execute answers 0 at once.
        reentered = run.runner->Execute(60, false, 0, 0) == 0;
        run.runner->Abort();
        return true;
    });
    EXPECT_EQ(run.Execute(), TConsoleAppWrapper::ExitCode_Aborted);
    EXPECT_EQ(passes, 3);
    EXPECT_TRUE(reentered);
    EXPECT_EQ(run.newLines, (Lines{"Info: waiting forever", ""}));
}

TEST_F(ConsoleRunner, AbortEndsTheToolAndEveryProcessItStartedLeavingNoZombie) {
    ToolRun run(Tool("stubborn_tool"));
    pid_t group = 0, child = 0;
    bool goneWhenAbortReturned = false;
    OnEveryPass([&] {
        if (run.newLines.empty()) return false; // wait for the tool to say who its child is
        // The first line holds the child's process ID after six leading characters, which
        // substr(6) skips.
        child = std::stoi(run.newLines[0].substr(6));
        // Here ProcessID serves as the group ID, since -group below addresses the whole group.
        group = run.runner->ProcessID();
        run.runner->Abort();
        // This is checked inside the step, right after Abort returns, so it shows Abort waits
        // until the tool and its child are both reaped.
        goneWhenAbortReturned = ProcessGone(-group) && ProcessGone(child);
        return true;
    });
    EXPECT_EQ(run.Execute(), TConsoleAppWrapper::ExitCode_Aborted);
    ASSERT_GT(child, 0);
    // Gone, not merely dead: a zombie would still answer.
    EXPECT_TRUE(goneWhenAbortReturned);
    EXPECT_FALSE(run.runner->Executing());
}

TEST_F(ConsoleRunner, TerminateAsksFirstAndAbortsWhatDoesNotListen) {
    {
        ToolRun run(Tool("hanging_tool"));
        OnEveryPass([&] {
            if (run.newLines.empty()) return false;
            // hanging_tool ends on the termination request within the allowed time, so its exit
            // code is 128 plus SIGTERM.
            run.runner->Terminate(10000);
            return true;
        });
        EXPECT_EQ(run.Execute(), 128u + SIGTERM); // it listened
    }
    {
        ToolRun run(Tool("stubborn_tool"));
        pid_t group = 0;
        OnEveryPass([&] {
            if (run.newLines.empty()) return false;
            group = run.runner->ProcessID();
            // stubborn_tool ignores the request, so after the short wait the run ends as aborted
            // and the whole group is gone.
            run.runner->Terminate(200);
            return true;
        });
        EXPECT_EQ(run.Execute(), TConsoleAppWrapper::ExitCode_Aborted);
        EXPECT_TRUE(ProcessGone(-group));
    }
}

TEST_F(ConsoleRunner, AWaitThatTimesOutEndsTheTool) {
    ToolRun run(Tool("stubborn_tool"));
    // The exit code is taken before the tool is ended: it still ran.
    EXPECT_EQ(run.Execute(1), TConsoleAppWrapper::ExitCode_StillActive);
    // The lines the tool wrote before the timeout are kept.
    ASSERT_EQ(run.newLines.size(), 2u);
    // The tool's whole process group is gone after Execute returns, even though the exit code was
    // StillActive.
    EXPECT_TRUE(ProcessGone(-run.runner->ProcessID()));
}

TEST_F(ConsoleRunner, WithoutRedirectionTheToolIsStartedAndLeftRunning) {
    ToolRun run(Tool("hanging_tool"), "", "", "", false);
    // Without redirection Execute does not wait for the tool to end, so it answers StillActive and
    // Executing is false.
    EXPECT_EQ(run.Execute(), TConsoleAppWrapper::ExitCode_StillActive);
    EXPECT_FALSE(run.runner->Executing());
    const pid_t pid = run.runner->ProcessID();
    // Signal 0 confirms the process still exists; the test then kills it so it does not outlive
    // the test.
    EXPECT_EQ(kill(pid, 0), 0); // still running
    // Nothing reaches the handler but the final flush of an empty buffer.
    EXPECT_EQ(run.newLines, Lines{""});
    kill(pid, SIGKILL);
}

} // namespace
