// What the flow nodes post to the host: message panel, output view and status bar; and the report files
// they add to the host project.
#include "flow_test_support.h"

#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

namespace flowtest {
namespace {

using hostkit::Workspace;

// Every test posts from a stage named "Map Design". The panel and output view are those of the
// Workspace singleton.
class FlowMessages : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        stage = Stage("Map Design");
    }
    hostkit::MessageManager& panel() { return Workspace::instance().messages(); }
    hostkit::OutputView& output() { return Workspace::instance().output(); }
    com::ComPtr<TestStage> stage;
};

// A pointer to member lets one loop drive all four posting methods with the same arguments. The
// third argument becomes the message details, and the fourth fills CallBackProcess.
TEST_F(FlowMessages, EachKindPostsItsClassAndImageInTheFlowMessageFormat) {
    using Post = void (TTarsenAbstractProcessFlow::*)(const std::string&, int32_t, const std::string&,
                                                      const std::string&);
    struct Case {
        Post post;
        const char* cls;
        int image;
        bool statusBar;
    } cases[] = {
        {&TTarsenAbstractProcessFlow::PostErrorMessage, "ProcessFlowError", 73, false},
        {&TTarsenAbstractProcessFlow::PostWarningMessage, "ProcessFlowWarning", 72, false},
        {&TTarsenAbstractProcessFlow::PostInfoMessage, "ProcessFlowInfo", 71, true},
        {&TTarsenAbstractProcessFlow::PostProgressMessage, "ProcessFlowProgress", 71, true},
    };
    for (const Case& k : cases) {
        // SetUp is called again on each pass so that every case starts with a new stage and sees
        // exactly one panel message.
        SetUp();
        ((*stage.get()).*k.post)("Error (10003): bad pin", 0, "ShowInOutput=3", "WorkspaceManager:View");
        ASSERT_EQ(panel().messages().size(), 1u) << k.cls;
        const hostkit::PanelMessage& m = panel().messages()[0];
        // All four kinds go to the same panel member. Only the Class and ImageIndex fields differ,
        // and info and progress share image 71.
        EXPECT_EQ(m.member, 0x1B8);
        EXPECT_EQ(m.arguments[0], std::string("Class=") + k.cls +
                                      "|Text=Error (10003): bad pin|Source=Map Design|Document=Map Design.in"
                                      "|CallBackProcess=WorkspaceManager:View|ImageIndex=" +
                                      std::to_string(k.image));
        EXPECT_EQ(m.details(), "ShowInOutput=3");
        EXPECT_EQ(output().texts(), Names({"Error (10003): bad pin"}));
        EXPECT_FALSE(output().lines()[0].first_flag || output().lines()[0].second_flag);
        // Only info and progress reach status bar slot 2. Error and warning leave it empty.
        EXPECT_EQ(hostkit::GuiManager::instance().status_bar_text(2),
                  k.statusBar ? "Error (10003): bad pin" : "")
            << k.cls;
    }
}

// Mode 0 appends nothing, 1 appends ReplaceLastMessageIfSameClass=True and 2 appends
// ReplaceLastMessageOfSameClass=True. With no callback given, the CallBackProcess field is still
// present but empty.
TEST_F(FlowMessages, ReplaceModesAppendTheirParameter) {
    stage->PostProgressMessage("step", 0);
    stage->PostProgressMessage("step", 1);
    stage->PostProgressMessage("step", 2);
    ASSERT_EQ(panel().messages().size(), 3u);
    const std::string base = "Class=ProcessFlowProgress|Text=step|Source=Map Design|Document=Map Design.in"
                             "|CallBackProcess=|ImageIndex=71";
    EXPECT_EQ(panel().messages()[0].arguments[0], base);
    EXPECT_EQ(panel().messages()[1].arguments[0], base + "|ReplaceLastMessageIfSameClass=True");
    EXPECT_EQ(panel().messages()[2].arguments[0], base + "|ReplaceLastMessageOfSameClass=True");
    EXPECT_EQ(panel().messages()[2].field("ReplaceLastMessageOfSameClass"), "True");
}

// An empty text posts no panel message and touches no status bar, but the output view still gets a
// "---" line.
TEST_F(FlowMessages, AnEmptyTextOnlyWritesTheDashLine) {
    stage->PostErrorMessage("");
    stage->PostInfoMessage("");
    EXPECT_TRUE(panel().messages().empty());
    EXPECT_EQ(output().texts(), Names({"---", "---"}));
    EXPECT_TRUE(hostkit::GuiManager::instance().status_history().empty());
}

// An empty output line is also written as "---", while the separator is a longer run of dashes.
// Neither goes to the panel.
TEST_F(FlowMessages, OutputLinesAndTheSeparator) {
    stage->WriteOutputLine("    Parameters:  top");
    stage->WriteOutputLine("");
    stage->WriteSeparatorLine();
    EXPECT_EQ(output().texts(), Names({"    Parameters:  top", "---", "---------------------"}));
    EXPECT_TRUE(panel().messages().empty());
}

// Calls made while the workspace is unavailable are dropped, not held back. After availability
// returns, nothing appears.
TEST_F(FlowMessages, WithoutAWorkspaceNothingIsPostedOrWritten) {
    Workspace::instance().set_available(false);
    stage->PostErrorMessage("lost");
    stage->PostInfoMessage("lost");
    stage->WriteOutputLine("lost");
    stage->WriteSeparatorLine();
    Workspace::instance().set_available(true);
    EXPECT_TRUE(panel().messages().empty());
    EXPECT_TRUE(output().lines().empty());
    EXPECT_TRUE(hostkit::GuiManager::instance().status_history().empty());
}

// A category's Document field is its input description, "Build inputs", not the name plus ".in"
// that a stage uses.
TEST_F(FlowMessages, ACategoryNamesItsInputDescriptionAsTheDocument) {
    auto build = Category("Build");
    build->PostWarningMessage("careful");
    ASSERT_EQ(panel().messages().size(), 1u);
    EXPECT_EQ(panel().messages()[0].field("Source"), "Build");
    EXPECT_EQ(panel().messages()[0].field("Document"), "Build inputs");
}

class FlowReports : public FlowTest {
protected:
    // The folder holds two rpt files, one xml file and a txt file, plus a directory whose name
    // ends in .rpt. The base path points into this folder, and reports are looked for there.
    void SetUp() override {
        FlowTest::SetUp();
        char pattern[] = "/tmp/flow_reports_XXXXXX";
        folder = std::string(mkdtemp(pattern)) + "/";
        for (const char* name : {"top.RPT", "a.xml", "notes.txt", "top.fit.rpt"})
            platform::WriteFileText(folder + name, "x");
        std::filesystem::create_directory(folder + "sub.rpt");
        stage = Stage("Fit");
        Flow(stage).SetBasePath(folder + "top.vhd");
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        FlowTest::TearDown();
    }
    std::string folder;
    com::ComPtr<TestStage> stage;
};

TEST_F(FlowReports, AfterItsWorkAStageAddsTheReportFilesBesideTheDesignSorted) {
    auto project = hostkit::Projects::instance().open(folder + "Design.PrjFpg");
    Flow(stage).ProjectChanged(platform::ToUpperAscii(folder) + "design.prjfpg");
    EXPECT_EQ(Request(stage, hostkit::FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(project->generated_files(),
              (std::vector<std::string>{folder + "a.xml", folder + "top.fit.rpt", folder + "top.RPT"}));
    EXPECT_EQ(std::vector<std::string>(stage->ReportFiles().begin(), stage->ReportFiles().end()),
              Names({"*.rpt", "*.xml"}));
}

// The stage names Design.PrjFpg, which is not open, so the open Other project gets nothing.
TEST_F(FlowReports, WithoutAProjectNothingIsAdded) {
    auto other = hostkit::Projects::instance().open(folder + "Other.PrjFpg");
    Flow(stage).ProjectChanged(folder + "Design.PrjFpg");
    EXPECT_EQ(Request(stage, hostkit::FlowRequest::run), eFlowRun_Success);
    EXPECT_TRUE(other->generated_files().empty());
}

// A base path with no folder part gives no place to search, so nothing is added.
TEST_F(FlowReports, ABasePathWithoutAFolderAddsNothing) {
    auto project = hostkit::Projects::instance().open(folder + "Design.PrjFpg");
    Flow(stage).ProjectChanged(folder + "Design.PrjFpg");
    Flow(stage).SetBasePath("top.vhd");
    EXPECT_EQ(Request(stage, hostkit::FlowRequest::run), eFlowRun_Success);
    EXPECT_TRUE(project->generated_files().empty());
}

} // namespace
} // namespace flowtest
