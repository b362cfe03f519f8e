// The host kit's workspace as a plug-in reaches it: the exported GetWorkspace, the message manager, the
// output view, the projects, the GUI manager's status bar; and that everything recorded prints.
#include "hostkit/gui_manager.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/project.h"
#include "hostkit/workspace.h"
#include "platform/dispatch_call.h"
#include "platform/host_lookup.h"

#include <gtest/gtest.h>

using namespace com;

namespace {

class HostWorkspace : public ::testing::Test {
protected:
    // Resets the host singletons and the journal, then gets the workspace through the exported
    // lookup and the manager from a workspace member. If either is null, the fatal assertion in
    // SetUp stops the test body from running.
    void SetUp() override {
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::GuiManager::instance().reset();
        hostkit::Journal::instance().clear();
        workspace = platform::GetHostObject(platform::kWorkspaceModule, platform::kWorkspaceEntry);
        ASSERT_TRUE(workspace);
        manager = Call<DispatchPtr>(workspace.get(), 0x7C1D9);
        ASSERT_TRUE(manager);
    }
    // Workspace and projects are reset after each test as well. The GUI manager and the journal
    // are reset only in SetUp.
    void TearDown() override {
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
    }
    // Reads the recorded panel directly from the singleton rather than through dispatch.
    hostkit::MessageManager& panel() { return hostkit::Workspace::instance().messages(); }
    DispatchPtr workspace, manager;
};

// Every lookup returns the same object as the singleton. While the workspace is marked unavailable
// the lookup gives null, and availability is restored before the test ends.
TEST_F(HostWorkspace, TheExportedEntryPointHandsOutTheSameWorkspaceEveryTime) {
    DispatchPtr again = platform::GetHostObject(platform::kWorkspaceModule, platform::kWorkspaceEntry);
    EXPECT_EQ(again.get(), workspace.get());
    EXPECT_EQ(again.get(), static_cast<IDispatch*>(&hostkit::Workspace::instance()));
    hostkit::Workspace::instance().set_available(false);
    EXPECT_FALSE(platform::GetHostObject(platform::kWorkspaceModule, platform::kWorkspaceEntry));
    hostkit::Workspace::instance().set_available(true);
}

// The message call sits between an opening call and a closing call on the manager. All ten
// arguments are kept as strings, with the integer as digits and the boolean as False, and the
// message is flagged as inside the update.
TEST_F(HostWorkspace, TheTenArgumentMessageIsRecordedWithEveryArgumentAndItsUpdateBracket) {
    Call(manager.get(), 0x1BD);
    Call(manager.get(), 0x1B7, std::string("ProcessFlowInfo"), std::string("Downloading via JTAG"),
         std::string(""), std::string(""), std::string(""), std::string(""), int32_t(71), false,
         std::string(""), std::string(""));
    Call(manager.get(), 0x1BE);
    ASSERT_EQ(panel().messages().size(), 1u);
    const hostkit::PanelMessage& m = panel().messages()[0];
    EXPECT_EQ(m.member, 0x1B7);
    EXPECT_EQ(m.message_class(), "ProcessFlowInfo");
    EXPECT_EQ(m.text(), "Downloading via JTAG");
    EXPECT_EQ(m.arguments.size(), 10u);
    EXPECT_EQ(m.arguments[6], "71");
    EXPECT_EQ(m.arguments[7], "False");
    EXPECT_TRUE(m.inside_update);
    EXPECT_EQ(panel().events(), (std::vector<std::string>{
                                    "BeginUpdate",
                                    "AddMessage(\"ProcessFlowInfo\", \"Downloading via JTAG\", \"\", \"\", "
                                    "\"\", \"\", 71, False, \"\", \"\")",
                                    "EndUpdate"}));
    // After the closing call the update depth is back to zero.
    EXPECT_EQ(panel().update_depth(), 0);
}

// The first argument is a pipe-separated list of Key=Value fields. Class and text come from those
// fields, an absent key reads as an empty string, the second argument is kept as details, and with
// no open update the message is not flagged as inside one.
TEST_F(HostWorkspace, AMessageStringIsRecordedWithItsFieldsAndDetails) {
    Call(manager.get(), 0x1B8,
         std::string("Class=ProcessFlowWarning|Text=Warning: x|Source=Fit|Document=top.map.rpt|"
                     "CallBackProcess=WorkspaceManager:View|ImageIndex=72"),
         std::string("ShowInOutput=3"));
    ASSERT_EQ(panel().messages().size(), 1u);
    const hostkit::PanelMessage& m = panel().messages()[0];
    EXPECT_EQ(m.message_class(), "ProcessFlowWarning");
    EXPECT_EQ(m.text(), "Warning: x");
    EXPECT_EQ(m.field("Document"), "top.map.rpt");
    EXPECT_EQ(m.field("ImageIndex"), "72");
    EXPECT_EQ(m.field("Missing"), "");
    EXPECT_EQ(m.details(), "ShowInOutput=3");
    EXPECT_FALSE(m.inside_update);
    EXPECT_EQ(panel().messages_of_class("ProcessFlowWarning").size(), 1u);
    EXPECT_TRUE(panel().messages_of_class("ProcessFlowError").empty());
}

// Closing with no update open throws a dispatch error and leaves the depth at zero instead of
// going negative.
TEST_F(HostWorkspace, EndUpdateWithoutBeginFailsTheCall) {
    EXPECT_THROW(Call(manager.get(), 0x1BE), DispatchError);
    EXPECT_EQ(panel().update_depth(), 0);
}

// Each output line keeps its text and its first flag. The view-number member returns the default
// until another number is set.
TEST_F(HostWorkspace, OutputLinesKeepTheirFlagsAndTheViewHasANumber) {
    Call(workspace.get(), 0x7A6AF, std::string("line one"), false, false);
    Call(workspace.get(), 0x7A6AF, std::string("line two"), true, false);
    const auto& lines = hostkit::Workspace::instance().output().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "line two");
    EXPECT_TRUE(lines[1].first_flag);
    EXPECT_EQ(Call<int32_t>(workspace.get(), 0x7A6C7), hostkit::OutputView::kDefaultViewNumber);
    hostkit::Workspace::instance().output().set_view_number(9);
    EXPECT_EQ(Call<int32_t>(workspace.get(), 0x7A6C7), 9);
}

TEST_F(HostWorkspace, OpenProjectsAreFoundByPathIgnoringCaseAndByIndex) {
    // Projects are files; opening one writes nothing until it changes.
    auto first = hostkit::Projects::instance().open("/tmp/flow-ws/First.PrjFpg");
    auto second = hostkit::Projects::instance().open("/tmp/flow-ws/Second.PrjPcb");
    // A path matches an open project regardless of case, while unknown and empty paths give null.
    // Index 1 is the second project opened, and index 2, one past the end, throws.
    EXPECT_EQ(Call<DispatchPtr>(workspace.get(), 0x7A6A5, std::string("/tmp/flow-ws/First.PrjFpg")).get(),
              static_cast<IDispatch*>(first.get()));
    EXPECT_EQ(Call<DispatchPtr>(workspace.get(), 0x7A6A5, std::string("/TMP/FLOW-WS/first.prjfpg")).get(),
              static_cast<IDispatch*>(first.get()));
    EXPECT_FALSE(Call<DispatchPtr>(workspace.get(), 0x7A6A5, std::string("/tmp/flow-ws/None.PrjFpg")));
    EXPECT_FALSE(Call<DispatchPtr>(workspace.get(), 0x7A6A5, std::string("")));
    EXPECT_EQ(Call<int32_t>(workspace.get(), 0x7A69C), 2);
    EXPECT_EQ(Call<DispatchPtr>(workspace.get(), 0x7A69A, int32_t(1)).get(),
              static_cast<IDispatch*>(second.get()));
    EXPECT_THROW(Call<DispatchPtr>(workspace.get(), 0x7A69A, int32_t(2)), DispatchError);
    // Closing one project drops the count to one.
    hostkit::Projects::instance().close("/tmp/flow-ws/First.PrjFpg");
    EXPECT_EQ(Call<int32_t>(workspace.get(), 0x7A69C), 1);
}

TEST_F(HostWorkspace, AProjectRecordsItsGeneratedFilesOnceAndNamesItsOwner) {
    auto fpga = hostkit::Projects::instance().open("/tmp/flow-ws/Fpga.PrjFpg");
    auto board = hostkit::Projects::instance().open("/tmp/flow-ws/Board.PrjPcb");
    IDispatch* project = fpga.get();
    Call(project, 0x7A158, std::string("/tmp/flow-ws/top.fit.rpt"));
    Call(project, 0x7A158, std::string("/tmp/flow-ws/top.map.rpt"));
    // A path that differs only in case from one already recorded is not added again, and an empty
    // path throws.
    Call(project, 0x7A158, std::string("/tmp/flow-ws/TOP.FIT.RPT")); // the same file
    EXPECT_EQ(fpga->generated_files(),
              (std::vector<std::string>{"/tmp/flow-ws/top.fit.rpt", "/tmp/flow-ws/top.map.rpt"}));
    EXPECT_THROW(Call(project, 0x7A158, std::string("")), DispatchError);

    // The owner member returns null until set_owner gives the project an owner.
    EXPECT_FALSE(Call<DispatchPtr>(project, 0x7A1A6));
    fpga->set_owner(DispatchPtr(board.get()));
    EXPECT_EQ(Call<DispatchPtr>(project, 0x7A1A6).get(), static_cast<IDispatch*>(board.get()));
    fpga->set_owner({});

    // The printout lists the project's path followed by each generated file on its own indented
    // line.
    const std::string printed = hostkit::Workspace::instance().print();
    EXPECT_NE(printed.find("/tmp/flow-ws/Fpga.PrjFpg\n  generated: /tmp/flow-ws/top.fit.rpt\n"
                           "  generated: /tmp/flow-ws/top.map.rpt\n"),
              std::string::npos)
        << printed;
}

TEST_F(HostWorkspace, TheStatusBarIsReachedThroughTheClientsGuiManager) {
    // The GUI manager is reached through the host client object. Each status write replaces the
    // text at index 2 and is also kept in the history, so the last text wins and the history holds
    // two entries.
    DispatchPtr gui = Call<DispatchPtr>(hostkit::Host::instance().client().get(), 0x1EA);
    ASSERT_TRUE(gui);
    Call(gui.get(), 0xAA, int32_t(2), std::string("Running [quartus_map]..."));
    Call(gui.get(), 0xAA, int32_t(2), std::string("Quartus_Map - Completed Successfully"));
    Call(gui.get(), 0xA7, std::string("Pin States"), true);
    EXPECT_EQ(hostkit::GuiManager::instance().status_bar_text(2), "Quartus_Map - Completed Successfully");
    EXPECT_EQ(hostkit::GuiManager::instance().status_history().size(), 2u);
    EXPECT_TRUE(hostkit::GuiManager::instance().panel_visible("Pin States"));
    // A negative status bar index throws a dispatch error.
    EXPECT_THROW(Call(gui.get(), 0xAA, int32_t(-1), std::string("x")), DispatchError);
}

// A panel message and an output line both appear in the workspace printout and in the journal,
// tagged there as [message] and [output].
TEST_F(HostWorkspace, EverythingRecordedPrints) {
    Call(manager.get(), 0x1B8, std::string("Class=ProcessFlowError|Text=boom"), std::string(""));
    Call(workspace.get(), 0x7A6AF, std::string("boom"), false, false);
    const std::string printed = hostkit::Workspace::instance().print();
    EXPECT_NE(printed.find("AddMessageString(\"Class=ProcessFlowError|Text=boom\", \"\")"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Output (view 3):\nboom\n"), std::string::npos) << printed;
    const std::string journal = hostkit::Journal::instance().print();
    EXPECT_NE(journal.find("[message] AddMessageString("), std::string::npos) << journal;
    EXPECT_NE(journal.find("[output] boom"), std::string::npos) << journal;
}

} // namespace
