// `vexlo pinspanel`: the driver's rack viewer made on the simulated chain and its pins panel drawn into
// a picture; a device without the plug-in's driver is refused with one line.
#include "../support/vexlo_run.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using vexlo_test::Vexlo;

TEST(VexloPinsPanel, DrawsThePanelOfTheSimulatedDevice) {
    const std::string png = std::string(TARSEN_BUILD_DIR) + "/tests/pinspanel/pictures/vexlo_pinspanel.png";
    std::filesystem::create_directories(std::filesystem::path(png).parent_path());
    std::filesystem::remove(png);
    const auto run = Vexlo("pinspanel --png '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("EP2AGX45CU17C4: pins panel drawn into"), std::string::npos) << run.output;
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1000);
}

TEST(VexloPinsPanel, APositionWithoutTheFamilysDeviceIsRefused) {
    const auto run = Vexlo("pinspanel --chain XC6SLX9 --index 0 --png /tmp/never.png");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

} // namespace
