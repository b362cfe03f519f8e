// The pins panel's design links through the real panel: the example design's pins tied to its ports and
// to the example board's nets, the LED nets lit and dark while the design runs, and the links rebuilt
// when the host switches the board.
#include "../forms/offscreen_app.h"
#include "../support/plugin_suite.h"
#include "controls/banded_tree_list.h"
#include "footprint_view.h"
#include "hostkit/design/notifications.h"
#include "hostkit/design/project_design.h"
#include "hostkit/host.h"
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/library_manager.h"
#include "hostkit/project.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "pin_view_servers.h"
#include "viewer/forms/hard_device_pins_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace tarsen;

namespace {

// Both paths are built from TARSEN_SOURCE_DIR, so the tests read the example files from the source
// tree.
const std::string kProject = std::string(TARSEN_SOURCE_DIR) + "/examples/blinky/blinky.PrjFpg";
const std::string kBoard = std::string(TARSEN_SOURCE_DIR) + "/examples/blinky_board/blinky_board.net";

// What a host's view does with a notification: hands it to the panel.
class PanelView : public hostkit::TableObject<PanelView> {
public:
    // The view keeps only a reference to the panel, so it must not hand on notifications after the
    // panel is gone.
    explicit PanelView(THardDevicePinsPanel& panel) : TableObject("PanelView"), panel_(panel) {}
    // The table has a single member, so a notification is the only call the host can make on this
    // view.
    static const com::DispatchTable<PanelView>& members() {
        static const com::DispatchTable<PanelView> table = {{0x7AF97, com::Member<&PanelView::notification>}};
        return table;
    }
    void notification(com::DispatchPtr n) { panel_.ReceiveNotification(std::move(n)); }

private:
    THardDevicePinsPanel& panel_;
};

class DesignLinksPanel : public test_support::PluginSuite, public forms_test::AppFirst {
protected:
    // The singletons are reset before anything is opened, so no project, board or subscriber left
    // by an earlier test is seen. The project is opened before the board, and the board is kept so
    // tests can reach its live objects or close it.
    DesignLinksPanel() {
        hostkit::register_pin_view_servers();
        hostkit::Host::instance().set_client_folder(std::string(TARSEN_BUILD_DIR) + "/");
        hostkit::Projects::instance().reset();
        hostkit::Notifications::instance().reset();
        hostkit::Projects::instance().open(kProject);
        board = hostkit::Projects::instance().open_board(kBoard);
    }
    // Notifications are reset before the panel is destroyed, so the subscribed view, which refers
    // to the panel, drops out before the panel goes away.
    ~DesignLinksPanel() override {
        hostkit::Notifications::instance().reset();
        panel.reset();
        hostkit::Projects::instance().reset();
        // Puts the client folder back to the application folder, undoing the constructor.
        hostkit::Host::instance().set_client_folder(hostkit::Host::instance().application_folder());
    }
    // The panel reads the session's first host and JTAG devices. The view is subscribed only once
    // the panel exists, and the project details come last, with the normalized project path and
    // the variant.
    void MakePanel() {
        panel =
            std::make_unique<THardDevicePinsPanel>(ITarsenDevice(com::DispatchPtr(session.host_device(0))),
                                                   IJTagDevice(com::DispatchPtr(session.jtag_device(0))));
        panel->resize(1400, 800);
        panel->show();
        view = hostkit::make_object<PanelView>(*panel);
        hostkit::Notifications::instance().subscribe(com::DispatchPtr(view.get()));
        panel->SetProjectDetails(hostkit::Projects::normalize(kProject), "EP2AGX45CU17C4");
    }
    // Throws instead of returning null, so a missing ball fails with its name rather than crashing
    // on a dereference.
    const TScanPinLink& Link(const std::string& ball) {
        const TScanPinLink* link = panel->Links().FindByDesignator(ball);
        if (!link) throw std::runtime_error("no scan pin " + ball);
        return *link;
    }
    hostkit::LiveObject& Live(const com::ComPtr<hostkit::Project>& project, const std::string& id) {
        hostkit::LiveObject* object = project->design().model().find(id);
        if (!object) throw std::runtime_error("no live object " + id);
        return *object;
    }

    // Declared before the other members, so it is destroyed after the board, panel and view.
    hostkit::JtagSession session{*plugin, "sim", "EP2AGX45CU17C4"};
    com::ComPtr<hostkit::Project> board;
    std::unique_ptr<THardDevicePinsPanel> panel;
    com::ComPtr<PanelView> view;
};

TEST_F(DesignLinksPanel, EveryAssignedPinIsLinkedToItsPortAndItsBoardNet) {
    MakePanel();
    // The caption names the project the pins are linked to.
    EXPECT_EQ(panel->TreeList_Pins->BandCaption(2), "To Project: blinky");
    EXPECT_EQ(panel->Edit_TopLevelDocument->text(), "blinky.v");
    EXPECT_EQ(panel->ComboBox_PCBComponent->currentText(), "blinky_board.PrjPcb / U1");
    EXPECT_TRUE(panel->ComboBox_PCBComponent->isEnabled());
    // netLinks is 3 for each assigned pin: the port, plus the board's schematic net and its PCB
    // net.
    struct Case {
        std::string ball, port, direction, standard, board;
        size_t netLinks; // the port (a bus bit or a wire), the board's schematic and PCB nets
    };
    // A1 has no assignment at all. A19 carries the board's GND net name but gets no links.
    const Case cases[] = {
        {"V13", "led(0)", "Output", "2.5 V", "/LED0", 3},
        {"W14", "led(3)", "Output", "2.5 V", "/LED3", 3},
        {"W10", "clk", "Input", "2.5 V", "/CLK50", 3},
        {"T9", "sw", "Input", "2.5 V", "/SW", 3},
        {"A1", "", "", "", "", 0},
        {"A19", "", "", "", "GND", 0}, // ground: no links
    };
    for (const Case& c : cases) {
        const TScanPinLink& link = Link(c.ball);
        EXPECT_EQ(link.NetName_FPGA, c.port) << c.ball;
        EXPECT_EQ(link.PortDirection, c.direction) << c.ball;
        EXPECT_EQ(link.IOStandard, c.standard) << c.ball;
        EXPECT_EQ(link.NetName_PCB, c.board) << c.ball;
        EXPECT_EQ(link.NetLinks.size(), c.netLinks) << c.ball;
        // RowOf may give null, so the row columns are checked only for pins the list shows.
        if (QTreeWidgetItem* row = panel->RowOf(link)) {
            EXPECT_EQ(row->text(ePinsColumn_PortName).toStdString(), c.port);
            EXPECT_EQ(row->text(ePinsColumn_PortDirection).toStdString(), c.direction);
        }
    }
    // One document link each for blinky.v, the board's schematic and its PCB.
    EXPECT_EQ(panel->DesignLinks().DocumentLinks.size(), 3u); // blinky.v, the board's schematic and PCB
}

// A two-bit counter on the LED balls V14 (bit 0) and V13 (bit 1), clocked from W10.
jtagsim::Netlist Counter() {
    using namespace jtagsim;
    Netlist n;
    // Each clock edge sets q0 to its inverse and q1 to q1 xor q0. Starting from (q1,q0) = (0,0),
    // the states run (0,1), (1,0), (1,1), (0,0), so q1 on V13 holds each level for two clocks.
    NetId clk = n.add_net("clk"), q0 = n.add_net("q0"), q1 = n.add_net("q1");
    NetId d0 = n.add_net("d0"), d1 = n.add_net("d1");
    n.cells.push_back({GateKind::Not, {q0}, d0, std::nullopt});
    n.cells.push_back({GateKind::Xor, {q1, q0}, d1, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d0, clk}, q0, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d1, clk}, q1, std::nullopt});
    n.ports.push_back({"led[1]", PortDirection::Output, "V14", q0});
    n.ports.push_back({"led[0]", PortDirection::Output, "V13", q1});
    n.ports.push_back({"clk", PortDirection::Input, "W10", clk});
    // Index 2 is the third port, clk.
    n.clock_port = 2;
    n.clock_hz = 3'000;
    return n;
}

TEST_F(DesignLinksPanel, TheLedNetsLightAndGoDarkAsTheDesignToggles) {
    const auto& package = *jtagsim::find_arria_package("EP2AGX45CU17");
    jtagsim::Bitstream stream;
    stream.idcode = package.idcode;
    stream.netlist = Counter();
    // The bitstream carries the package's idcode, and the file name includes the process id so
    // parallel runs don't share a file.
    const auto bytes = jtagsim::write_bitstream(stream);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("design_links_" + std::to_string(::getpid()) + ".rbf"))
            .string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const ITarsenDevice device(com::DispatchPtr(session.host_device(0)));
    // Programming has to succeed before the panel is made, and the file is no longer needed
    // afterwards.
    ASSERT_GT(device.Program(file), 0);
    std::filesystem::remove(file);

    MakePanel();
    const auto fpga = hostkit::Projects::instance().find(kProject);
    // Live update has to be on, or Update would leave the board's live objects untouched.
    QTest::mouseClick(panel->CheckBox_LiveUpdate, Qt::LeftButton);
    ASSERT_TRUE(panel->CheckBox_LiveUpdate->isChecked());
    std::set<int32_t> highlights;
    std::set<std::string> labels, buses;
    // Twenty-four passes are run so that, with the counter running, V13 is expected to be sampled
    // at both levels.
    for (int pass = 0; pass < 24; ++pass) {
        QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
        const int32_t value = Link("V13").ScanPin().GetCurrentValue();
        const int32_t highlight = Live(board, "pcb-net:/LED0").highlight();
        // A lit net reads 2 and a dark one 1; 0 appears only once live update is off.
        EXPECT_EQ(highlight, value == 1 ? 2 : 1) << "pass " << pass;
        EXPECT_EQ(Live(board, "label:/LED0").text(), std::to_string(value));
        // The footprint view draws the board's lit net on the device's pad.
        const auto& lit = hostkit::live_footprint_views().back()->lit_pads();
        // A pad missing from the map counts as 0, so it matches a highlight of 0 and nothing else.
        EXPECT_EQ(lit.contains("V13") ? lit.at("V13") : 0, highlight) << "pass " << pass;
        EXPECT_FALSE(lit.contains("A19")) << "a ground ball is not linked";
        highlights.insert(highlight);
        labels.insert(Live(board, "label:/LED0").text());
        buses.insert(Live(fpga, "port:led").text());
    }
    EXPECT_TRUE(highlights.contains(2) && highlights.contains(1)) << "LED0 lit and dark";
    EXPECT_TRUE(labels.contains("1"));
    // The bus shows the LED bits in hexadecimal (bit 0 on V13): something other than all off.
    EXPECT_GE(buses.size(), 2u);
    for (const std::string& bus : buses)
        EXPECT_EQ(bus.size(), 4u) << bus;

    // A second click clears the check.
    QTest::mouseClick(panel->CheckBox_LiveUpdate, Qt::LeftButton); // off: everything back to no value
    EXPECT_EQ(Live(board, "pcb-net:/LED0").highlight(), 0);
    EXPECT_EQ(Live(board, "label:/LED0").text(), "");
    EXPECT_EQ(Live(fpga, "port:led").text(), "");
    EXPECT_TRUE(hostkit::live_footprint_views().back()->lit_pads().empty());
}

TEST_F(DesignLinksPanel, SwitchingTheBoardRebuildsTheLinksAndOtherEventsChangeNothing) {
    MakePanel();
    ASSERT_EQ(Link("V13").NetName_PCB, "/LED0");
    // An event of this kind for the FPGA project must not ask for a rebuild.
    hostkit::Notifications::instance().document_event(15, hostkit::Projects::normalize(kProject),
                                                      "FPGAPROJECT");
    EXPECT_FALSE(panel->IsRebuildRequired());

    // The host closes the board and opens another whose LED net has another name.
    const std::filesystem::path other =
        std::filesystem::temp_directory_path() / ("other_board_" + std::to_string(::getpid()) + ".net");
    std::ifstream in(kBoard);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length 7 is that of the quoted "/LED0" with its two quotes. If the board had no such
    // net, find would give npos and replace would throw std::out_of_range.
    text.replace(text.find("\"/LED0\""), 7, "\"/GREEN\"");
    std::ofstream(other) << text;
    // Closing the board asks for a rebuild and empties V13's board links at once.
    hostkit::Projects::instance().close(board->path());
    EXPECT_TRUE(panel->IsRebuildRequired());
    EXPECT_TRUE(Link("V13").NetLinks.empty());
    // The file is removed straight after opening, so the open must have read all it needs.
    board = hostkit::Projects::instance().open_board(other.string());
    std::filesystem::remove(other);
    EXPECT_FALSE(panel->IsRebuildRequired());
    // The component box now names the new board by the temporary file's stem.
    EXPECT_EQ(panel->ComboBox_PCBComponent->currentText().toStdString(),
              other.stem().string() + ".PrjPcb / U1");
    EXPECT_EQ(Link("V13").NetName_PCB, "/GREEN");
    EXPECT_EQ(Link("V13").NetLinks.size(), 3u);
    // The FPGA side of the link is unchanged by the board switch.
    EXPECT_EQ(Link("V13").NetName_FPGA, "led(0)");
}

} // namespace
