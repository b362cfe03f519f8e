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

using namespace tarsen;

namespace {

std::string PicturePath(const std::string& name) {
    const std::string folder = std::string(TARSEN_BUILD_DIR) + "/tests/pinspanel/pictures";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

class PinPictures : public test_support::PluginSuite, public forms_test::AppFirst {
protected:
    PinPictures() {
        hostkit::register_pin_view_servers();
        hostkit::LibraryManager::instance().reset();
        hostkit::Host::instance().set_client_folder(std::string(TARSEN_BUILD_DIR) + "/");
    }
    ~PinPictures() override {
        panel.reset();
        hostkit::Host::instance().set_client_folder(hostkit::Host::instance().application_folder());
        hostkit::LibraryManager::instance().reset();
    }
    void MakePanel() {
        panel =
            std::make_unique<THardDevicePinsPanel>(ITarsenDevice(com::DispatchPtr(session.host_device(0))),
                                                   IJTagDevice(com::DispatchPtr(session.jtag_device(0))));
        panel->SetState_Controls();
        panel->resize(1400, 800);
        panel->show();
    }
    hostkit::SymbolUnitView* SymbolView(size_t part) { return hostkit::live_symbol_views().at(part); }
    hostkit::FootprintView* Footprint() { return hostkit::live_footprint_views().back(); }

    hostkit::JtagSession session{*plugin, "sim", "EP2AGX45CU17C4"};
    std::unique_ptr<THardDevicePinsPanel> panel;
};

TEST_F(PinPictures, SymbolPartsAndFootprintAreFoundDrawnAndCrossProbed) {
    MakePanel();
    EXPECT_FALSE(panel->Panel_SchNotFound->isVisible());
    EXPECT_FALSE(panel->Panel_PCBNotFound->isVisible());
    auto* tabs = panel->Section_SchSymbol->Content()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Part A");
    EXPECT_EQ(tabs->tabText(2), "Part C");
    ASSERT_EQ(hostkit::live_symbol_views().size(), size_t(tabs->count()));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(SymbolView(size_t(i))->pins().empty()) << "part " << i;
    EXPECT_EQ(Footprint()->footprint().pads.size(), 358u);

    // A pass: the pins at 1 are highlighted in every part and on the footprint.
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    const TScanPinLink* high = nullptr;
    for (const auto& link : panel->Links().UnSorted())
        if (link->ScanPin().GetCurrentValue() == 1) high = link.get();
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(Footprint()->marks().highlighted(high->PinNumber_Numeric()));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(SymbolView(size_t(i))->marks().highlighted(high->PinNumber_Numeric()));

    // A click in a symbol part selects the row and shows the pin selected on the footprint.
    const std::string ball = SymbolView(0)->pins().front().number;
    SymbolView(0)->on_selection("," + ball);
    QTreeWidgetItem* row = panel->RowOf(*panel->Links().FindByDesignator(ball));
    EXPECT_TRUE(row->isSelected());
    EXPECT_TRUE(Footprint()->marks().selected(ball));
    // A click on the footprint selects in the list and every symbol part.
    Footprint()->on_selection(",A1");
    EXPECT_FALSE(row->isSelected() && ball != "A1");
    EXPECT_TRUE(panel->RowOf(*panel->Links().FindByDesignator("A1"))->isSelected());
    EXPECT_TRUE(SymbolView(0)->marks().selected("A1"));

    const QImage image = panel->grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(PicturePath("pins_panel_with_pictures.png"))));
}

TEST_F(PinPictures, MissingLibraryShowsTheNoticesAndAClickRetries) {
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
    hostkit::Host::instance().set_client_folder(std::string(TARSEN_BUILD_DIR) + "/");
    QTest::mouseClick(panel->Panel_SchNotFound, Qt::LeftButton);
    EXPECT_FALSE(panel->Panel_SchNotFound->isVisible());
    EXPECT_FALSE(panel->Panel_PCBNotFound->isVisible());
    EXPECT_EQ(Footprint()->footprint().pads.size(), 358u);
}

} // namespace
