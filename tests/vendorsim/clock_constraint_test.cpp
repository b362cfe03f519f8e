/*
 * Tests two readers of clock constraints. period_from_requirement turns a frequency or time text
 * into a period in nanoseconds, and read_sdc_clock takes the first create_clock in an SDC text.
 * For example, 50 MHz is 1000 / 50 = 20 ns, a bare 20 is already in ns, 1 kHz is 1e6 ns and 2500
 * ps is 2.5 ns. Zero, negative values, words and unknown units give no value.
 */
#include "vendorsim/clock_constraint.h"

#include <gtest/gtest.h>

namespace vendorsim {
namespace {

TEST(ClockConstraint, RequirementsReadAsPeriodsInNanoseconds) {
    struct Case {
        const char* text;
        std::optional<double> period;
    };
    for (const Case& c :
         {Case{"50 MHz", 20.0}, Case{"50MHz", 20.0}, Case{"20 ns", 20.0}, Case{"20", 20.0},
          Case{"1 kHz", 1e6}, Case{"2500 ps", 2.5}, Case{"0 MHz", std::nullopt}, Case{"-5 ns", std::nullopt},
          Case{"fast", std::nullopt}, Case{"50 furlongs", std::nullopt}, Case{"", std::nullopt}}) {
        const auto period = period_from_requirement(c.text);
        ASSERT_EQ(period.has_value(), c.period.has_value()) << c.text;
        if (period) {
            EXPECT_NEAR(*period, *c.period, 1e-9) << c.text;
        }
    }
}

// The second create_clock and the modelled-away commands are skipped. A clock without -period
// throws invalid_argument, as does exec, and text with no clock gives an empty result.
TEST(ClockConstraint, SdcGivesTheFirstClockAndIgnoresWhatItDoesNotModel) {
    const auto clock = read_sdc_clock("# board clock\n"
                                      "create_clock -name sys -period 8.000 [get_ports {clk}]\n"
                                      "derive_clock_uncertainty\n"
                                      "set_input_delay -clock sys 2 [get_ports sw]\n"
                                      "create_clock -period 40 [get_ports other]\n",
                                      "t.sdc");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->target, "clk");
    EXPECT_DOUBLE_EQ(clock->period_ns, 8.0);
    EXPECT_DOUBLE_EQ(clock->mhz(), 125.0);
    EXPECT_FALSE(read_sdc_clock("derive_clock_uncertainty\n", "t.sdc"));
    EXPECT_THROW(read_sdc_clock("create_clock [get_ports clk]\n", "t.sdc"), std::invalid_argument);
    // Constraints are data: no file or process access.
    EXPECT_THROW(read_sdc_clock("exec rm -rf /tmp/never\n", "t.sdc"), std::invalid_argument);
}

} // namespace
} // namespace vendorsim
