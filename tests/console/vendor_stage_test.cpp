// The vendor tool stage with the host kit: messages, results, backups, the ignore list, parameters and
// command files, options and constraints; tools are the test tools of tools/.
#include "driver/device_arria2gx_driver.h"
#include "flow/flow_stage_vendor_process.h"
#include "hostkit/flow_runner.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/message_loop.h"
#include "hostkit/project.h"
#include "hostkit/text_files.h"
#include "hostkit/workspace.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace tarsen;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Test tools are found by name in the CONSOLE_TOOLS_DIR folder; the full path is what the stage
// runs and what appears in its "Running [...]" message.
std::string Tool(const std::string& name) {
    return std::string(CONSOLE_TOOLS_DIR) + "/" + name;
}

// Reads in binary mode so CR LF pairs reach the comparisons unchanged; a file that cannot be
// opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// test reads it or runs a tool on it.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A vendor stage whose parameters and macro expansion the test chooses.
class TestVendorStage : public TFlowStage_VendorProcess {
public:
    // These arguments fix what the tests expect: design.in and design.out from the base path, the
    // reports design.rpt and design.summary, and "Test_Tool" in messages and in the options
    // section name.
    TestVendorStage(const std::string& path, com::IDispatch* driver)
        : TFlowStage_VendorProcess(".in", ".out", ".rpt, .summary", "Map", "&Map", "Map the design",
                                   "Test_Tool", path, driver) {}
    // A test that sets Parameters chooses the command line itself; left empty, the base class
    // builds it from the options, which the parameters test relies on.
    std::string ToolParameters() override {
        return Parameters ? Parameters() : TFlowStage_VendorProcess::ToolParameters();
    }
    // Replaces every "$NAME" (5 characters) with "top", searching again from the start each time;
    // the loop ends because "top" cannot form a new "$NAME". "$NAME.cmd" becomes "top.cmd".
    std::string ExpandMacros(const std::string& text) override {
        std::string out = text;
        for (size_t at; (at = out.find("$NAME")) != std::string::npos;)
            out.replace(at, 5, "top");
        return out;
    }
    // Empty unless a test sets DefaultOptions, so most stages start with no option defaults.
    std::string DefaultOptionsFileName() override { return DefaultOptions; }
    std::function<std::string()> Parameters;
    std::string DefaultOptions;
};

class VendorStage : public ::testing::Test {
protected:
    // The folder name carries the process id so concurrent test processes do not share it, and it
    // is removed first so a leftover from an earlier run cannot supply files. A test also calls
    // SetUp again between cases, so every step here must be repeatable.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vendor stage " + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "System");
        hostkit::Host::instance().reset();
        hostkit::Host::instance().set_application_folder(folder.string());
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::Journal::instance().clear();
        hostkit::MessageLoop::instance().reset();
        hostkit::Editors::instance().reset();
        runner = hostkit::make_object<hostkit::FlowRunner>();
        // The design's base path; the stage derives design.in, design.out, design.sdc and
        // design_BUILD.sdc from it.
        base = (folder / "design.qpf").string();
    }
    void TearDown() override {
        // The stage is released before the singletons are reset and the folder is removed.
        stage.reset();
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::Host::instance().reset();
        fs::remove_all(folder);
    }
    // A stage for `path` (program and trailing arguments), on the design's base path.
    TestVendorStage& MakeStage(const std::string& path) {
        stage = TAbstractProcessFlow::Create<TestVendorStage>(path, driver.AsDispatch());
        stage->SetBasePath(base);
        return *stage.get();
    }
    // Runs the stage through the host's flow runner as a run request; the result is compared with
    // the eFlowRun_ values.
    int32_t RunStage() { return runner->run(stage->AsDispatch(), hostkit::FlowRequest::run); }
    std::vector<hostkit::PanelMessage> Messages() {
        return hostkit::Workspace::instance().messages().messages();
    }
    // Each message becomes "class: text", so one comparison checks both.
    Lines Texts() {
        Lines texts;
        for (const auto& m : Messages())
            texts.push_back(m.message_class() + ": " + m.text());
        return texts;
    }
    Lines Output() { return hostkit::Workspace::instance().output().texts(); }

    TDevice_Arria2GXDriver driver{static_cast<TDeviceKind>(0)};
    fs::path folder;
    std::string base;
    com::ComPtr<hostkit::FlowRunner> runner;
    com::ComPtr<TestVendorStage> stage;
};

// "plain" starts with no message word, so it reaches the output panel but not the message list;
// the first and last progress messages replace the last message of their class.
TEST_F(VendorStage, ASuccessfulRunPostsTheToolsMessagesAndCompletes) {
    MakeStage(Tool("output_tool")).Parameters = [] {
        return " --say \"Info: starting\" --say \"  Warning: slow\" --say plain --write design.out";
    };
    // The working folder is recorded so the test can show it is restored after the tool ran in the
    // design's folder.
    char before[4096];
    ASSERT_TRUE(getcwd(before, sizeof before));
    EXPECT_EQ(RunStage(), eFlowRun_Success);
    EXPECT_EQ(Texts(), (Lines{"ProcessFlowProgress: Running [" + Tool("output_tool") + "]...",
                              "ProcessFlowInfo: Info: starting", "ProcessFlowWarning:   Warning: slow",
                              "ProcessFlowProgress: Test_Tool - Completed Successfully"}));
    const auto messages = Messages();
    EXPECT_EQ(messages[0].field("ReplaceLastMessageOfSameClass"), "True");
    EXPECT_EQ(messages[1].details(),
              "ShowInOutput=" + std::to_string(hostkit::Workspace::instance().output_view_number()));
    EXPECT_EQ(messages[1].field("CallBackProcess"), "WorkspaceManager:View");
    EXPECT_EQ(messages[1].field("Document"), "design.in");
    EXPECT_EQ(messages[3].field("ReplaceLastMessageOfSameClass"), "True");
    const Lines output = Output();
    ASSERT_GE(output.size(), 4u);
    EXPECT_EQ(output[1], "    Parameters:  --say \"Info: starting\" --say \"  Warning: slow\" --say plain "
                         "--write design.out");
    EXPECT_NE(std::find(output.begin(), output.end(), "plain"), output.end());
    EXPECT_EQ(output.back(), "---------------------");
    // The tool ran in the design's folder; the host's folder and cursor are back.
    EXPECT_TRUE(fs::exists(folder / "design.out"));
    char after[4096];
    ASSERT_TRUE(getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
    // The cursor is set once when the run starts and restored when it ends, which leaves the host
    // cursor at 0.
    EXPECT_EQ(hostkit::Journal::instance().lines("cursor"), (Lines{"set -11", "restore"}));
    EXPECT_EQ(hostkit::Host::instance().cursor(), 0);
}

TEST_F(VendorStage, ResultsFollowTheOutputFileAndTheErrorsSeen) {
    struct Case {
        const char* name;
        std::string parameters;
        TFlowRunResult result;
        const char* last;
    } cases[] = {
        {"errors fail the stage even with an output", " --say \"   error: bad\" --write design.out",
         eFlowRun_Failure, "ProcessFlowInfo: Test_Tool - Errors Occurred"},
        {"warnings never fail it", " --say \"Critical Warning: late\" --write design.out", eFlowRun_Success,
         "ProcessFlowProgress: Test_Tool - Completed Successfully"},
        {"no output file", " --say \"Info: nothing written\"", eFlowRun_Failure,
         "ProcessFlowInfo: Test_Tool - Failed To Generate File : design.out"},
        {"a crash without output", " --crash", eFlowRun_Failure,
         "ProcessFlowInfo: Test_Tool - Failed To Generate File : design.out"},
    };
    for (const Case& c : cases) {
        // SetUp gives each case a fresh folder, so a design.out left by an earlier case cannot let
        // the "no output file" case pass.
        SetUp();
        MakeStage(Tool("output_tool")).Parameters = [&] { return c.parameters; };
        EXPECT_EQ(RunStage(), c.result) << c.name;
        ASSERT_FALSE(Texts().empty()) << c.name;
        EXPECT_EQ(Texts().back(), c.last) << c.name;
        EXPECT_EQ(Output().back(), "---------------------") << c.name;
        // The error flag is expected only for the failing case whose name begins with "errors";
        // renaming that case changes what this line checks.
        EXPECT_EQ(stage->ErrorsOccured,
                  c.result == eFlowRun_Failure && std::string(c.name).find("errors") == 0)
            << c.name;
    }
}

// The backup name puts "~." before the output extension. The first run replaces the older backup
// with the previous output "first" before the tool writes the new one.
TEST_F(VendorStage, TheOldOutputIsKeptAsItsBackup) {
    WriteAll(folder / "design.out", "first");
    WriteAll(folder / "design.~.out", "older");
    MakeStage(Tool("output_tool")).Parameters = [] { return std::string(" --write design.out"); };
    EXPECT_EQ(RunStage(), eFlowRun_Success);
    EXPECT_EQ(ReadAll(folder / "design.~.out"), "first");
    EXPECT_EQ(ReadAll(folder / "design.out"), "output\n");
    // A run that writes nothing leaves the previous output only under its backup name.
    stage->Parameters = [] { return std::string(); };
    // With no --write the previous output ends up only under the backup name, so design.out is
    // gone and the stage fails.
    EXPECT_EQ(RunStage(), eFlowRun_Failure);
    EXPECT_FALSE(fs::exists(folder / "design.out"));
    EXPECT_EQ(ReadAll(folder / "design.~.out"), "output\n");
    // Without an output there is nothing to back up.
    EXPECT_EQ(RunStage(), eFlowRun_Failure);
    EXPECT_EQ(ReadAll(folder / "design.~.out"), "output\n");
}

// An empty path fails without starting anything: the reason goes only to the output panel, the
// message list gets just the failure line, and the cursor is still set and restored.
TEST_F(VendorStage, AnEmptyToolPathIsReportedAndFails) {
    MakeStage("");
    EXPECT_EQ(RunStage(), eFlowRun_Failure);
    const Lines output = Output();
    EXPECT_NE(std::find(output.begin(), output.end(), "Could not find executabe for Test_Tool"),
              output.end());
    EXPECT_EQ(Texts(), Lines{"ProcessFlowInfo: Test_Tool - Failed To Generate File : design.out"});
    EXPECT_EQ(hostkit::Journal::instance().lines("cursor"), (Lines{"set -11", "restore"}));
}

TEST_F(VendorStage, AToolThatCannotBeStartedFailsTheRequestAndLeavesTheHostAsItWas) {
    char before[4096];
    ASSERT_TRUE(getcwd(before, sizeof before));
    MakeStage((folder / "missing_tool").string());
    // Unlike the empty path, a tool that cannot be started makes the run request throw instead of
    // returning a result; the exec wrapper, cursor and working folder must all be as before.
    EXPECT_THROW(RunStage(), std::runtime_error); // the request reports a failed call
    ASSERT_FALSE(Texts().empty());
    EXPECT_NE(Texts().back().find("Test_Tool: cannot start"), std::string::npos) << Texts().back();
    EXPECT_EQ(stage->ExecWrapper, nullptr);
    EXPECT_EQ(hostkit::Host::instance().cursor(), 0);
    char after[4096];
    ASSERT_TRUE(getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
    // The stage runs again once the tool is there.
    fs::copy_file(Tool("quick_tool"), folder / "missing_tool");
    EXPECT_EQ(RunStage(), eFlowRun_Failure); // it writes no output
}

TEST_F(VendorStage, StopEndsTheRunningToolAndItsChildrenAndCancels) {
    MakeStage(Tool("stubborn_tool"));
    pid_t child = 0;
    bool gone = false;
    // The callback runs repeatedly on the message loop during the run; it returns false until the
    // tool's "child N" line has reached the output, then stops the stage and returns true.
    hostkit::MessageLoop::instance().post_repeating([&] {
        const Lines output = Output();
        auto line = std::find_if(output.begin(), output.end(),
                                 [](const std::string& l) { return l.rfind("child ", 0) == 0; });
        if (line == output.end()) return false;
        // 6 is the length of "child ", so the rest of the line is the child's process id.
        child = std::stoi(line->substr(6));
        stage->AsProcessFlow().Stop(); // as the host's flow panel does
        // Signal 0 only tests whether the process exists, and ESRCH means it does not. Both
        // stubborn processes ignore SIGTERM, the child through the disposition it inherits across
        // fork, so ending them takes more than that signal.
        gone = kill(child, 0) != 0 && errno == ESRCH;
        return true;
    });
    EXPECT_EQ(RunStage(), eFlowRun_Cancelled);
    EXPECT_GT(child, 0);
    EXPECT_TRUE(gone);
    // Cancelled: no completion message and no separator.
    EXPECT_EQ(Texts(), Lines{"ProcessFlowProgress: Running [" + Tool("stubborn_tool") + "]..."});
    EXPECT_NE(Output().back(), "---------------------");
}

TEST_F(VendorStage, LinesAreClassifiedAfterTrimmingAndIgnoringCase) {
    // The leading CR LF yields an empty first entry, which the list keeps; the cases below show
    // that this empty entry does not suppress every line.
    WriteAll(folder / "System" / "FPGAMessagesToIgnore.txt", "\r\nnot licensed\r\nIgnored Assignments\r\n");
    MakeStage(Tool("output_tool"));
    EXPECT_EQ(stage->LinesToIgnore, (Lines{"", "not licensed", "Ignored Assignments"}));
    struct Case {
        const char* line;
        int32_t kind;
        const char* cls;
    } cases[] = {
        {"Error (10161): object not declared", 3, "ProcessFlowError"},
        {"   eRROR: leading blanks", 3, "ProcessFlowError"},
        {"Errors: 0", 3, "ProcessFlowError"}, // the word only has to begin the line
        {"Warning: x", 2, "ProcessFlowWarning"},
        {"critical warning: y", 2, "ProcessFlowWarning"},
        {"Info: z", 1, "ProcessFlowInfo"},
        {"information", 1, "ProcessFlowInfo"},
        {"Error: parallel compilation NOT LICENSED", 0, nullptr},
        {"Warning: ignored assignments for entity", 0, nullptr},
        {"the error is in the middle", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        hostkit::Workspace::instance().reset();
        // A line is classified by its first word after leading blanks, without regard to case; a
        // line containing an ignore entry, also compared without case, posts no message and
        // returns kind 0.
        EXPECT_EQ(stage->HandleOutputLine(c.line), c.kind) << c.line;
        if (c.cls) {
            ASSERT_EQ(Messages().size(), 1u) << c.line;
            EXPECT_EQ(Messages()[0].message_class(), c.cls) << c.line;
        } else {
            EXPECT_TRUE(Messages().empty()) << c.line;
        }
        // Every line, classified or not, reaches the output panel; an empty one is shown as "---".
        EXPECT_EQ(Output(), Lines{*c.line ? c.line : "---"}) << c.line;
    }
    // An ignored error does not fail the stage.
    stage->ErrorsOccured = false;
    // "not licensed" matches an ignore entry, so this error neither posts a message nor sets
    // ErrorsOccured.
    stage->HandleOutputLine("Error: not licensed");
    EXPECT_FALSE(stage->ErrorsOccured);
}

// With no workspace the line is dropped entirely: kind 0, no error flag, and nothing waiting for
// when the workspace is back.
TEST_F(VendorStage, WithoutAWorkspaceLinesAreDropped) {
    MakeStage(Tool("output_tool"));
    hostkit::Workspace::instance().set_available(false);
    EXPECT_EQ(stage->HandleOutputLine("Error: lost"), 0);
    EXPECT_FALSE(stage->ErrorsOccured);
    hostkit::Workspace::instance().set_available(true);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(VendorStage, ParametersComeFromTheScriptLinesAndCommandsGoToTheirFile) {
    MakeStage(Tool("output_tool"));
    EXPECT_EQ(stage->ToolParameters(), ""); // no options, no parameters
    stage->Options->CustomUser_Scr = "--read $NAME.v\r\n   --top   x  ";
    stage->Options->CustomUser_Cmd = "set_global_assignment -name TOP $NAME\r\n  second  ";
    stage->Options->Commands_Filename = "$NAME.cmd";
    // Script lines are macro-expanded and trimmed, then each is appended after one space, giving "
    // --read top.v --top   x" with inner spaces kept. Command lines go untrimmed into the expanded
    // file name, each ended by CR LF.
    EXPECT_EQ(stage->ToolParameters(), " --read top.v --top   x");
    EXPECT_EQ(ReadAll(folder / "top.cmd"), "set_global_assignment -name TOP top\r\n  second  \r\n");
    // Without macro replacement the lines are trimmed instead.
    Lines cmd, scr;
    bool readOnly = false;
    // The last argument turns macro expansion off; readOnly is set by the call.
    EXPECT_TRUE(stage->BuildCommandLines(&cmd, &scr, readOnly, false));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(cmd, (Lines{"set_global_assignment -name TOP $NAME", "second"}));
    EXPECT_EQ(scr, (Lines{"--read $NAME.v", "--top   x"}));
    // Either list may be absent.
    EXPECT_TRUE(stage->BuildCommandLines(nullptr, &scr, readOnly, true));
    stage->Options->CustomUser_Scr.clear();
    stage->Options->CustomUser_Cmd.clear();
    // With both script and command lines empty the call returns false.
    EXPECT_FALSE(stage->BuildCommandLines(&cmd, &scr, readOnly, true));
}

TEST_F(VendorStage, TheHostRefusesToWriteACommandFileThatAnotherProcessHolds) {
    MakeStage(Tool("output_tool"));
    stage->Options->CustomUser_Cmd = "new";
    stage->Options->Commands_Filename = "held.cmd";
    const fs::path held = folder / "held.cmd";
    WriteAll(held, "old");
    const int fd = open(held.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // Another process holds the lock (our own open file would not count as another holder).
    const pid_t holder = fork();
    if (holder == 0) {
        for (;;)
            pause();
    }
    close(fd); // the child's copy keeps the lock
    // The write is refused: the file keeps "old" and the host shows one message box naming it as
    // in use.
    stage->ToolParameters();
    EXPECT_EQ(ReadAll(held), "old");
    const Lines boxes = hostkit::Host::instance().message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Error: The file \"" + held.string() + "\" is in use"), std::string::npos)
        << boxes[0];
    kill(holder, SIGKILL);
    // Reaping the killed child closes its descriptor, which releases the lock.
    waitpid(holder, nullptr, 0);
    // Free again: written, and an editor that shows the file is told and shows the new text.
    hostkit::Editors::instance().open(held.string());
    stage->ToolParameters();
    EXPECT_EQ(ReadAll(held), "new\r\n");
    EXPECT_EQ(hostkit::Editors::instance().text(held.string()), "new\r\n");
    EXPECT_EQ(hostkit::Journal::instance().lines("editor"),
              (Lines{"before write " + held.string(), "reloaded " + held.string()}));
}

// Documents are chosen by extension without regard to case (b.SDC counts, top.v does not) and
// merged in project order, b before the added a, with the _BUILD file appended last; every merged
// line ends in CR LF, including a1, which had only LF.
TEST_F(VendorStage, ConstraintsOfTheProjectsDocumentsAreMergedInProjectOrder) {
    MakeStage(Tool("output_tool"));
    stage->FConstraintsExt = ".sdc";
    WriteAll(folder / "b.SDC", "b1\r\nb2\r\n");
    WriteAll(folder / "a.sdc", "a1\n");
    WriteAll(folder / "top.v", "module top;");
    WriteAll(folder / "design_BUILD.sdc", "build\r\n");
    // The project file lists two documents (relative to its folder); a third is added while it is open.
    WriteAll(folder / "design.prj", "; Vexlo project\n[Documents]\nConstraints=b.SDC\nSource=top.v\n");
    auto project = hostkit::Projects::instance().open((folder / "design.prj").string());
    project->add_document((folder / "a.sdc").string());
    EXPECT_EQ(project->documents(),
              (std::vector<std::string>{(folder / "b.SDC").string(), (folder / "top.v").string(),
                                        (folder / "a.sdc").string()}));
    stage->ProjectChanged(project->path());
    // Works on the project set by ProjectChanged; after ProjectChanged("") there is no project and
    // no merged file is written.
    stage->MergeConstraints();
    EXPECT_EQ(stage->ConstraintsFileName(), (folder / "design.sdc").string());
    EXPECT_EQ(ReadAll(folder / "design.sdc"), "b1\r\nb2\r\na1\r\nbuild\r\n");
    // Without a project nothing happens.
    fs::remove(folder / "design.sdc");
    stage->ProjectChanged("");
    stage->MergeConstraints();
    EXPECT_FALSE(fs::exists(folder / "design.sdc"));
}

TEST_F(VendorStage, OptionsLoadFromTheDefaultsAndTheProjectAndTheDialogDecidesWhatIsStored) {
    // The defaults file is copied into the System folder of the application folder chosen in
    // SetUp.
    fs::copy_file(fs::path(TARSEN_BUILD_DIR) / "System" / "DefaultOptions_Quartus.xml",
                  folder / "System" / "DefaultOptions_Quartus.xml");
    MakeStage(Tool("output_tool"));
    // Nothing can be edited until options have been loaded.
    EXPECT_FALSE(stage->CanEditProperties());
    stage->DefaultOptions = "defaultoptions_quartus.XML"; // found without regard to case
    auto project = hostkit::Projects::instance().open((folder / "design.prj").string());
    stage->ProjectChanged(project->path());
    ASSERT_GT(stage->Options->GetOptionCount(), 0);
    EXPECT_TRUE(stage->CanEditProperties());
    // The section is the stage name "Map" followed by the tool name "Test_Tool".
    EXPECT_EQ(stage->OptionsSection(), "MapTest_Tool");
    // A value stored in the project wins over the default.
    TFPGAOption_Abstract* option = nullptr;
    // Looks for a string option that accepts any text: it sets "probe", keeps the option if that
    // value reads back, and restores the old value either way.
    for (int32_t i = 0; i < stage->Options->GetOptionCount() && !option; ++i) {
        auto* candidate = dynamic_cast<TFPGAOption_String*>(stage->Options->GetOptionAt(i));
        if (!candidate) continue;
        const std::string value = candidate->GetValue();
        candidate->SetValue("probe"); // an option that takes any text
        if (candidate->GetValue() == "probe") option = candidate;
        candidate->SetValue(value);
    }
    ASSERT_NE(option, nullptr);
    const std::string name = option->Name;
    project->write_option("MapTest_Tool", name, "stored-value");
    stage->ReloadOptions(); // the defaults again (new option objects), then the project's values
    EXPECT_EQ(stage->Options->GetOption(name)->GetValue(), "stored-value");
    // This process has no windows (and no forms library beside it): the dialog cannot be shown, which is
    // an error, and the project keeps what it had.
    stage->Options->GetOption(name)->SetValue("edited");
    // The dialog cannot open here, so EditProperties throws; the project keeps "stored-value" and
    // the in-memory option, edited to "edited", is back to that value.
    EXPECT_THROW(stage->EditProperties(), std::runtime_error);
    EXPECT_EQ(project->read_option("MapTest_Tool", name), "stored-value");
    EXPECT_EQ(stage->Options->GetOption(name)->GetValue(), "stored-value"); // loaded before the dialog
}

TEST_F(VendorStage, FileNamesReportsAndTheOwningProject) {
    MakeStage(Tool("output_tool"));
    stage->FConstraintsExt = ".sdc";
    EXPECT_EQ(stage->InputDescription(), "design.in");
    EXPECT_EQ(stage->OutputDescription(), "design.out");
    EXPECT_EQ(stage->BuildConstraintsFileName(), (folder / "design_BUILD.sdc").string());
    // Two reports come from ".rpt, .summary"; ReportPath gives an empty string for any index
    // outside 0 and 1.
    EXPECT_EQ(stage->ReportCount(), 2);
    EXPECT_EQ(stage->ReportPath(0), (folder / "design.rpt").string());
    EXPECT_EQ(stage->ReportPath(1), (folder / "design.summary").string());
    EXPECT_EQ(stage->ReportPath(2), "");
    EXPECT_EQ(stage->ReportPath(-1), "");
    EXPECT_EQ(stage->FFamilyName, driver.GetFamilyName());
    // FindProject returns the stage's own project until that project is given an owner, and the
    // owner after that.
    auto owner = hostkit::Projects::instance().open((folder / "board.prj").string());
    auto project = hostkit::Projects::instance().open((folder / "design.prj").string());
    stage->ProjectChanged(project->path());
    EXPECT_EQ(stage->FindProject().FullPath(), project->path());
    project->set_owner(com::DispatchPtr(owner.get()));
    EXPECT_EQ(stage->FindProject().FullPath(), owner->path());
}

} // namespace
