// FPGA pin assignments read from the vendor's Tcl form: what is taken, what replaces what, and what a
// wrong file leaves out with a warning while the rest stays.
#include "hostkit/design/pin_assignments.h"
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hostkit;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Flattens each assignment to "port@ball" so one ElementsAre checks both which ports were read and
// their order; a port that has no ball shows as "name@", e.g. "rst@".
std::vector<std::string> ports_of(const PinAssignments& a) {
    std::vector<std::string> out;
    for (const PinAssignment& p : a.ports)
        out.push_back(p.port + "@" + p.ball);
    return out;
}

// The file is read from the source tree under TARSEN_SOURCE_DIR, so the example's contents fix
// both the set and the order of the seven expected entries.
TEST(PinAssignments, ReadsTheExampleDesignsTclWithItsLoop) {
    const std::string file = std::string(TARSEN_SOURCE_DIR) + "/examples/blinky/blinky_pins.tcl";
    const PinAssignments a = read_pin_assignments(platform::ReadFileText(file), "blinky_pins.tcl");
    EXPECT_THAT(a.warnings, IsEmpty());
    EXPECT_THAT(ports_of(a), ElementsAre("clk@W10", "sw@T9", "led[0]@V13", "led[1]@V14", "led[2]@W13",
                                         "led[3]@W14", "sw_led@U9"));
    for (const PinAssignment& p : a.ports)
        EXPECT_EQ(p.io_standard, "2.5 V") << p.port; // set in a foreach over the ports
}

TEST(PinAssignments, ReadsASettingsFilesInstanceAssignments) {
    // The global DEVICE line goes to a.device rather than to a port, and instance assignments with
    // no location still create a port entry, as rst shows. Ports keep the order in which they are
    // first named: data[1] before rst.
    const PinAssignments a = read_pin_assignments(R"(
set_global_assignment -name DEVICE EP2AGX45CU17C4
set_location_assignment pin_a5 -to {data[1]}
set_instance_assignment -name IO_STANDARD "3.0-V LVTTL" -to data[1]
set_instance_assignment -name SLEW_RATE 2 -to data[1]
set_instance_assignment -name CURRENT_STRENGTH_NEW 8MA -to data[1]
set_instance_assignment -name CURRENT_STRENGTH 4MA -to data[1]
set_instance_assignment -name CURRENT_STRENGTH 12MA -to rst
set_location_assignment PIN_B6 -to data[1]
set_instance_assignment -name WEAK_PULL_UP_RESISTOR ON -to rst
)",
                                                  "top.qsf");
    EXPECT_EQ(a.device, "EP2AGX45CU17C4");
    // rst appears with an empty ball because no location line names it.
    EXPECT_THAT(ports_of(a), ElementsAre("data[1]@B6", "rst@")); // the later location replaces the earlier
    const PinAssignment& data = a.ports[0];
    EXPECT_EQ(data.io_standard, "3.0-V LVTTL");
    EXPECT_EQ(data.slew_rate, "2");
    EXPECT_EQ(data.drive_strength, "8MA"); // the newer name wins whatever the order
    // rst has only the older CURRENT_STRENGTH name, so that value is still taken when the newer
    // name is absent.
    EXPECT_EQ(a.ports[1].drive_strength, "12MA");
    EXPECT_THAT(a.warnings, IsEmpty());
}

// Each case has one good assignment for a, then a fault. Exactly one port and exactly one warning
// must remain, so reading stops at the first fault and nothing after it is kept. In the first
// case, the "-to" with no target gives a warning naming the file, and the PIN_A3 line for c is not
// read. The recursive proc calls itself twice per level with n one lower, so "f 40" would make
// about 2^40 calls and must stop at a limit.
TEST(PinAssignments, KeepsWhatCameBeforeAnErrorOrAnEndlessLoop) {
    struct Case {
        std::string text;
        std::string warning;
    };
    const Case cases[] = {
        {"set_location_assignment PIN_A1 -to a\nset_location_assignment PIN_A2 -to\nset_location_assignment "
         "PIN_A3 -to c\n",
         "top.qsf"},
        {"set_location_assignment PIN_A1 -to a\nwhile 1 {}\n", "invalid command name \"while\""},
        {"set_location_assignment PIN_A1 -to a\nproc f n {if {$n} {f [incr n -1]; f $n}}\nf 40\n",
         "limit exceeded"},
        {"set_location_assignment PIN_A1 -to a\nset_location_assignment PIN_A2 -to b {\n",
         "missing close-brace"},
        {"set_location_assignment PIN_A1 -to a\nopen /etc/passwd\n", "invalid command name \"open\""},
    };
    for (const Case& c : cases) {
        const PinAssignments a = read_pin_assignments(c.text, "top.qsf");
        // This is an ASSERT so that the index reads below never run on an empty vector.
        ASSERT_EQ(a.ports.size(), 1u) << c.text;
        EXPECT_EQ(a.ports[0].port, "a");
        EXPECT_EQ(a.ports[0].ball, "A1");
        EXPECT_THAT(a.warnings, ElementsAre(HasSubstr(c.warning))) << c.text;
    }
}

// Four different faults are shown here. IOBANK_3A is a location but not a pin, so led[3] is
// dropped at read time; its warning comes first because check_balls adds its own warnings
// afterwards. Z99 is not in the ball list, so led[1] stays listed with no ball. PIN_v13 is read as
// V13 and clashes with led[0], which was assigned first. W14 is free, and an unused ball raises no
// warning.
TEST(PinAssignments, LeavesUnplacedABallThePackageLacksOrASecondPortOnABall) {
    PinAssignments a = read_pin_assignments(R"(
set_location_assignment PIN_V13 -to led[0]
set_location_assignment PIN_Z99 -to led[1]
set_location_assignment PIN_v13 -to led[2]
set_location_assignment IOBANK_3A -to led[3]
set_location_assignment PIN_W13 -to led[4]
)",
                                            "pins.tcl");
    check_balls(a, {"V13", "W13", "W14"}, "UBGA-358");
    EXPECT_THAT(ports_of(a), ElementsAre("led[0]@V13", "led[1]@", "led[2]@", "led[4]@W13"));
    EXPECT_THAT(
        a.warnings,
        ElementsAre(HasSubstr("location IOBANK_3A of led[3] is not a pin"),
                    HasSubstr("led[1] is assigned to ball Z99, which the UBGA-358 package does not have"),
                    HasSubstr("ball V13 is assigned to both led[0] and led[2]; led[0] keeps it")));
    // at_ball matches "v13" to the V13 that led[0] kept. The ball Z99 was never placed, so looking
    // it up finds nothing.
    EXPECT_EQ(a.at_ball("v13")->port, "led[0]");
    EXPECT_EQ(a.at_ball("Z99"), nullptr);
}

} // namespace
