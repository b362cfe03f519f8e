// The pins panel on a device of the family on the simulated chain, through the loaded plug-in and the
// host kit's JTAG objects, as a host shows it: every scan pin in a row with its driver pin, a pass of
// real captures, and a picture left in the build folder to be looked at.
#include "../forms/offscreen_app.h"
#include "../support/plugin_suite.h"
#include "controls/banded_tree_list.h"
#include "hostkit/jtag/jtag_session.h"
#include "viewer/forms/hard_device_pins_panel.h"

#include <QImage>
#include <QPushButton>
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

class PinsPanelOnDevice : public test_support::PluginSuite, public forms_test::AppFirst {};

TEST_F(PinsPanelOnDevice, ShowsEveryScanPinWithItsBallDataAndCapturedLevels) {
    hostkit::JtagSession session(*plugin, "sim", "EP2AGX45CU17C4");
    THardDevicePinsPanel panel(ITarsenDevice(com::DispatchPtr(session.host_device(0))),
                               IJTagDevice(com::DispatchPtr(session.jtag_device(0))));
    panel.SetState_Controls();
    panel.resize(1200, 700);
    panel.show();
    QTreeWidget* tree = panel.TreeList_Pins->Tree();

    const IBSDLEntity entity(com::Call<com::DispatchPtr>(session.jtag_device(0), 0x7AEFE));
    ASSERT_TRUE(entity.Assigned());
    ASSERT_EQ(tree->topLevelItemCount(), entity.GetPinCount());
    EXPECT_EQ(panel.windowTitle(), "EP2AGX45CU17C4 Pin States on JTAG 0");
    // Ball numbers do not all begin with "P": every number is full, and each ball finds its driver pin.
    int withBank = 0, withCells = 0;
    for (const auto& link : panel.Links().UnSorted()) {
        EXPECT_EQ(link->PinNumber_Numeric(), link->PinNumber_Full());
        EXPECT_TRUE(link->DevicePin().Assigned()) << link->PinNumber_Full();
        QTreeWidgetItem* row = panel.RowOf(*link);
        if (!row->text(ePinsColumn_IOBank).isEmpty()) ++withBank;
        if (row->childCount() > 0) ++withCells;
    }
    EXPECT_GT(withBank, 100);
    EXPECT_GT(withCells, 100);

    const uint64_t before = session.jtag_device(0)->captures();
    QTest::mouseClick(panel.Button_Update, Qt::LeftButton);
    EXPECT_EQ(session.jtag_device(0)->captures(), before + 1);
    int levels = 0;
    for (const auto& link : panel.Links().UnSorted()) {
        const QString value = panel.RowOf(*link)->text(ePinsColumn_Value);
        if (link->ScanPin().GetBoundaryCellCount() == 0) continue;
        EXPECT_TRUE(value == "0" || value == "1") << link->PinNumber_Full() << " " << value.toStdString();
        ++levels;
    }
    EXPECT_EQ(levels, withCells);

    tree->expandItem(tree->topLevelItem(0));
    const QImage image = panel.grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(PicturePath("pins_panel_EP2AGX45CU17C4.png"))));
    EXPECT_EQ(image.width(), panel.width());
}

} // namespace
