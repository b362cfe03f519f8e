// Which device a command acts on when the person names none: the first device of this plug-in on the
// chain; and which variant, when several share its ID code: the first of them for operations that are
// the same on every package of a die, while pin data still asks, naming the candidates.
#include "../support/vexlo_run.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Has;
using vexlo_test::Vexlo;

// Another maker's part sits nearest TDI; the Arria II GX behind it comes in 28 variants of one ID code.
class VexloDeviceChoice : public ::testing::Test {
protected:
    VexloDeviceChoice() : server_("XC6SLX9,EP2AGX45DF25C5") {}
    std::string At() const { return " --cable " + server_.address(); }

    hostjtag_test::JtagsimServer server_;
};

TEST_F(VexloDeviceChoice, PackageFreeOperationsTakeTheFirstVariantOfTheFirstPluginDeviceAndSayWhich) {
    for (const char* command : {"state", "usercode", "reset"}) {
        const CommandRun run = Vexlo(std::string(command) + At());
        EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, "EP2AGX45CU17C4 at chain index 1")) << command << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, "ID code 0x025120DD fits 28 variants; taking EP2AGX45CU17C4"))
            << command << "\n"
            << run.output;
    }
}

TEST_F(VexloDeviceChoice, PinStatesAskForThePackageNamingTheCandidates) {
    const CommandRun ask = Vexlo("pinstates" + At());
    EXPECT_EQ(ask.status, 1) << ask.output;
    EXPECT_TRUE(Has(ask.output, "chain index 1: ID code 0x025120DD fits 28 variants (EP2AGX45CU17C4, "))
        << ask.output;
    EXPECT_TRUE(Has(ask.output, "name one with --chain")) << ask.output;

    // A package is enough: its speed grades share every ball.
    const CommandRun named = Vexlo("pinstates" + At() + " --chain ,EP2AGX45DF25");
    EXPECT_EQ(named.status, 0) << named.output;
    EXPECT_TRUE(Has(named.output, "EP2AGX45DF25C4 at chain index 1")) << named.output;
}

TEST_F(VexloDeviceChoice, AnExplicitIndexStillWins) {
    const CommandRun other = Vexlo("state --index 0" + At());
    EXPECT_EQ(other.status, 1) << other.output;
    EXPECT_TRUE(Has(other.output, "chain index 0 (0x")) << other.output;
    EXPECT_TRUE(Has(other.output, "is not a device of this plug-in")) << other.output;
}

TEST(VexloDeviceChoiceWithout, AChainWithoutADeviceOfThePluginSaysSo) {
    hostjtag_test::JtagsimServer server("XC6SLX9");
    const CommandRun run = Vexlo("state --cable " + server.address());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "vexlo: no device of this plug-in on the chain (1 device: 0x")) << run.output;
}

} // namespace
