// The pins panel with its real pictures: the family's symbol and footprint found through the host
// kit's integrated library manager (installed by the panel from the build's library folder), drawn by
// the host kit's schematic server and footprint editor, with live highlights and selections going both
// ways; and the not-found notices that retry on a click.
#include "../forms/offscreen_app.h"
#include "../support/plugin_suite.h"
#include "controls/collapse_section.h"
#include "footprint_view.h"
#include "hostkit/host.h"
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/library_manager.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "pin_view_servers.h"
#include "symbol_unit_view.h"
#include "viewer/forms/hard_device_pins_panel.h"
#include "viewer/forms/pcb_footprint_painter.h"
#include "viewer/forms/sch_component_painter.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace tarsen;

namespace {

// Creates the folder on every call; create_directories does nothing when it already exists.
std::string PicturePath(const std::string& name) {
    const std::string folder = std::string(TARSEN_BUILD_DIR) + "/tests/pinspanel/pictures";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

class PinPictures : public test_support::PluginSuite, public forms_test::AppFirst {
protected:
    // The library manager is reset and the client folder set to the build folder, so each test
    // installs the family's libraries afresh from there.
    PinPictures() {
        hostkit::register_pin_view_servers();
        hostkit::LibraryManager::instance().reset();
        hostkit::Host::instance().set_client_folder(std::string(TARSEN_BUILD_DIR) + "/");
    }
    // The panel is destroyed before the client folder and the library manager are restored.
    ~PinPictures() override {
        panel.reset();
        hostkit::Host::instance().set_client_folder(hostkit::Host::instance().application_folder());
        hostkit::LibraryManager::instance().reset();
    }
    // Unlike the design-links suite, no project details are given, so only the pictures and
    // scanned levels are exercised.
    void MakePanel() {
        panel =
            std::make_unique<THardDevicePinsPanel>(ITarsenDevice(com::DispatchPtr(session.host_device(0))),
                                                   IJTagDevice(com::DispatchPtr(session.jtag_device(0))));
        panel->SetState_Controls();
        panel->resize(1400, 800);
        panel->show();
    }
    // at throws when there is no view for that part. Footprint takes the most recently made
    // footprint view.
    hostkit::SymbolUnitView* SymbolView(size_t part) { return hostkit::live_symbol_views().at(part); }
    hostkit::FootprintView* Footprint() { return hostkit::live_footprint_views().back(); }

    hostkit::JtagSession session{*plugin, "sim", "EP2AGX45CU17C4"};
    std::unique_ptr<THardDevicePinsPanel> panel;
};

TEST_F(PinPictures, SymbolPartsAndFootprintAreFoundDrawnAndCrossProbed) {
    MakePanel();
    EXPECT_FALSE(panel->Panel_SchNotFound->isVisible());
    EXPECT_FALSE(panel->Panel_PCBNotFound->isVisible());
    // The symbol's parts are tabs inside the section, one live symbol view for each, so the two
    // counts must agree.
    auto* tabs = panel->Section_SchSymbol->Content()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Part A");
    EXPECT_EQ(tabs->tabText(2), "Part C");
    ASSERT_EQ(hostkit::live_symbol_views().size(), size_t(tabs->count()));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(SymbolView(size_t(i))->pins().empty()) << "part " << i;
    // 358 pads, one for each of the variant's 358 pins.
    EXPECT_EQ(Footprint()->footprint().pads.size(), 358u);

    // A pass: the pins at 1 are highlighted in every part and on the footprint.
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    // The loop keeps the last link scanned at 1, and fails only if no pin is at 1.
    const TScanPinLink* high = nullptr;
    for (const auto& link : panel->Links().UnSorted())
        if (link->ScanPin().GetCurrentValue() == 1) high = link.get();
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(Footprint()->marks().highlighted(high->PinNumber_Numeric()));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(SymbolView(size_t(i))->marks().highlighted(high->PinNumber_Numeric()));

    // A click in a symbol part selects the row and shows the pin selected on the footprint.
    const std::string ball = SymbolView(0)->pins().front().number;
    // A selection string is a comma followed by the designator.
    SymbolView(0)->on_selection("," + ball);
    QTreeWidgetItem* row = panel->RowOf(*panel->Links().FindByDesignator(ball));
    EXPECT_TRUE(row->isSelected());
    EXPECT_TRUE(Footprint()->marks().selected(ball));
    // A click on the footprint selects in the list and every symbol part.
    Footprint()->on_selection(",A1");
    // Selecting A1 on the footprint deselects the symbol's ball unless that ball is A1.
    EXPECT_FALSE(row->isSelected() && ball != "A1");
    EXPECT_TRUE(panel->RowOf(*panel->Links().FindByDesignator("A1"))->isSelected());
    EXPECT_TRUE(SymbolView(0)->marks().selected("A1"));

    const QImage image = panel->grab().toImage();
    // The image is saved under the build folder for people to look at; the test only checks that
    // saving works.
    ASSERT_TRUE(image.save(QString::fromStdString(PicturePath("pins_panel_with_pictures.png"))));
}

TEST_F(PinPictures, MissingLibraryShowsTheNoticesAndAClickRetries) {
    // A folder that does not exist, so no library is found and both notices show.
    hostkit::Host::instance().set_client_folder(std::string(TARSEN_BUILD_DIR) + "/nowhere/");
    MakePanel();
    EXPECT_TRUE(panel->Panel_SchNotFound->isVisible());
    EXPECT_TRUE(panel->Panel_PCBNotFound->isVisible());
    EXPECT_EQ(
        panel->Panel_SchNotFound->text(),
        "Schematic symbol with library reference EP2AGX45CU17C4 cannot be found in installed libraries. "
        "Please install library Altera Arria II GX.IntLib and click here to try again.");
    EXPECT_TRUE(panel->Panel_PCBNotFound->text().startsWith(
        "Footprint model with library reference EP2AGX45CU17C4 "));
    // The folder is restored before the click, so the retry finds the library. One click hides
    // both notices and loads the footprint.
    hostkit::Host::instance().set_client_folder(std::string(TARSEN_BUILD_DIR) + "/");
    QTest::mouseClick(panel->Panel_SchNotFound, Qt::LeftButton);
    EXPECT_FALSE(panel->Panel_SchNotFound->isVisible());
    EXPECT_FALSE(panel->Panel_PCBNotFound->isVisible());
    EXPECT_EQ(Footprint()->footprint().pads.size(), 358u);
}

// A blinking LED: a two-bit counter on the first two output balls, clocked from the fifth.
jtagsim::Netlist Blinker(const jtagsim::ArriaPackage& package, std::vector<std::string>& balls) {
    using namespace jtagsim;
    // Takes the balls of the first three output cells that have a ball (a ball of 0 or more) and
    // appends them to the caller's vector, so the caller passes it empty.
    for (const auto& cell : package.cells)
        if (cell.role == CellRole::Output && cell.ball >= 0 && balls.size() < 3)
            balls.push_back(package.balls[static_cast<size_t>(cell.ball)]);
    Netlist n;
    NetId clk = n.add_net("clk"), q0 = n.add_net("q0"), q1 = n.add_net("q1");
    NetId d0 = n.add_net("d0"), d1 = n.add_net("d1");
    // The same counter as in the design-links test: q0 flips on every edge and q1 every two edges.
    // The clock port is the third, on balls[2].
    n.cells.push_back({GateKind::Not, {q0}, d0, std::nullopt});
    n.cells.push_back({GateKind::Xor, {q1, q0}, d1, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d0, clk}, q0, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d1, clk}, q1, std::nullopt});
    n.ports.push_back({"led[0]", PortDirection::Output, balls[0], q0});
    n.ports.push_back({"led[1]", PortDirection::Output, balls[1], q1});
    n.ports.push_back({"clk", PortDirection::Input, balls[2], clk});
    n.clock_port = 2;
    n.clock_hz = 3'000;
    return n;
}

TEST_F(PinPictures, ARunningDesignsLedTogglesInTheListTheSymbolAndTheFootprint) {
    const auto& package = *jtagsim::find_arria_package("EP2AGX45CU17");
    std::vector<std::string> balls;
    jtagsim::Bitstream stream;
    stream.idcode = package.idcode;
    stream.netlist = Blinker(package, balls);
    const auto bytes = jtagsim::write_bitstream(stream);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("pins_panel_blinker_" + std::to_string(::getpid()) + ".rbf"))
                                 .string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const ITarsenDevice device(com::DispatchPtr(session.host_device(0)));
    ASSERT_GT(device.Program(file), 0);
    std::filesystem::remove(file);
    // The device's state must read 2 before the panel is built.
    ASSERT_EQ(device.State(), 2);

    MakePanel();
    // The LED followed is balls[1], which carries q1.
    const TScanPinLink* led = panel->Links().FindByDesignator(balls[1]);
    ASSERT_NE(led, nullptr);
    std::set<QString> shown;
    std::set<bool> onFootprint, onSymbol;
    for (int pass = 0; pass < 24; ++pass) {
        QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
        // The value column's text is gathered each pass; two distinct texts show that the level
        // moved.
        shown.insert(panel->RowOf(*led)->text(ePinsColumn_Value));
        onFootprint.insert(Footprint()->marks().highlighted(balls[1]));
        bool anyPart = false;
        for (hostkit::SymbolUnitView* view : hostkit::live_symbol_views())
            anyPart = anyPart || view->marks().highlighted(balls[1]);
        onSymbol.insert(anyPart);
    }
    EXPECT_GE(shown.size(), 2u) << "the LED's level moves in the list";
    // Both false and true must be seen, so the highlight is drawn and also cleared.
    EXPECT_EQ(onFootprint, (std::set<bool>{false, true}));
    EXPECT_EQ(onSymbol, (std::set<bool>{false, true}));
}

} // namespace
