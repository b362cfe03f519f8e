// The throughput line of a download, including a transfer faster than the tick counter can tell.
#include "jtag/download_via_jtag.h"

#include <gtest/gtest.h>

namespace {

TEST(ThroughputText, TwoDecimalsAndAZeroTimeCountsAsOneTick) {
    struct Case {
        int32_t bits;
        uint32_t ticks;
        const char* text;
    };
    const Case cases[] = {
        {8000, 1000, "Downloading via JTAG Completed in 1.00 Seconds at 8.00 K Bits/Sec"},
        {33504, 1047, "Downloading via JTAG Completed in 1.05 Seconds at 32.00 K Bits/Sec"},
        {8000, 0, "Downloading via JTAG Completed in 0.00 Seconds at 8000.00 K Bits/Sec"},
        {0, 0, "Downloading via JTAG Completed in 0.00 Seconds at 0.00 K Bits/Sec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarsen::DownloadThroughputText(c.bits, c.ticks), c.text) << c.bits << " bits, " << c.ticks;
}

} // namespace
