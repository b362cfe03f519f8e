// The pins panel in the hard device viewer as a host gets it: the driver's rack viewer on a simulated
// device, the strip's "JTAG Viewer Panel" button showing the panel, the panel's view registered with
// the host client under the panel's name and drawn from there; dropping the device forgets the view.
#include "../forms/offscreen_app.h"
#include "hostkit/gui_manager.h"
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "hostkit/server_modules.h"
#include "platform/dispatch_call.h"
#include "server_view_picture.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using com::Call;
using com::DispatchPtr;

constexpr const char* kPanelPrefix = "HardDeviceViewer_PinPanels_";

std::vector<std::string> PanelViews() {
    std::vector<std::string> names;
    for (const std::string& name : hostkit::server_view_names())
        if (name.rfind(kPanelPrefix, 0) == 0) names.push_back(name);
    return names;
}

class PinsPanelInViewer : public ::testing::Test, public forms_test::AppFirst {};

TEST_F(PinsPanelInViewer, TheStripsButtonShowsThePanelWhoseViewTheHostCanDraw) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    hostkit::JtagSession session(plugin, "sim", "EP2AGX45CU17C4");
    com::IDispatch* driver = session.host_device(0)->driver().get();
    Call(driver, 0x7AFCF);
    DispatchPtr view = Call<DispatchPtr>(driver, 0x7AFD0);
    ASSERT_TRUE(view);
    QWidget* strip = QWidget::find(WId(Call<int32_t>(view.get(), 0x7AF8E)));
    ASSERT_NE(strip, nullptr);

    const std::vector<std::string> names = PanelViews();
    ASSERT_EQ(names.size(), 1u) << "the panel's view is registered when the strip is made";
    const std::string& name = names[0];
    EXPECT_GT(hostkit::GuiManager::instance().panel_size(name).first, 0);
    QWidget* panel = QWidget::find(WId(Call<int32_t>(hostkit::find_server_view(name).get(), 0x7AF8E)));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());

    QPushButton* button = nullptr;
    for (QPushButton* b : strip->findChildren<QPushButton*>())
        if (b->text() == "JTAG Viewer Panel") button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(hostkit::GuiManager::instance().panel_visible(name));
    EXPECT_EQ(panel->windowTitle(), "EP2AGX45CU17C4 Pin States on JTAG 0");

    const std::string png =
        std::string(TARSEN_BUILD_DIR) + "/tests/pinspanel/pictures/pins_panel_from_viewer.png";
    std::filesystem::create_directories(std::filesystem::path(png).parent_path());
    ASSERT_TRUE(hostkit::save_server_view_png(kPanelPrefix, png));
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());

    Call(driver, 0x7AFCA, static_cast<com::IDispatch*>(nullptr)); // SetTarsenDevice(empty)
    view.reset();
    EXPECT_TRUE(PanelViews().empty()) << "the destroyed panel's view is forgotten";
    EXPECT_FALSE(hostkit::save_server_view_png(kPanelPrefix, png));
}

} // namespace
