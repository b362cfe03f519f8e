// The bar `vexlo program` draws from the host's progress display, and the figures with their units.
#include "transfer_progress.h"
#include "units.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using vexlo::TransferProgress;

// What a progress drawn on a temporary file wrote.
std::string Drawn(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    return text;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

hostkit::ProgressState State(int64_t steps, bool running) {
    hostkit::ProgressState s;
    s.caption = "Programming Device Via JTAG...";
    s.total = 200;
    s.steps = steps;
    s.running = running;
    return s;
}

// The display is told at the begin, at each new whole percent (sometimes twice for one) and at the end,
// which repeats the last percent: each percent is drawn once, and the line is closed once.
TEST(TransferProgress, EachPercentDrawnOnceAndOneLineEnded) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TransferProgress progress(true, file);
    for (int64_t steps = 0; steps <= 200; ++steps)
        progress.show(State(steps, true));
    progress.show(State(200, false));
    progress.finish(); // nothing left open: adds nothing
    const std::string text = Drawn(file);
    std::fclose(file);
    EXPECT_EQ(Occurrences(text, "100%"), 1u) << text;
    EXPECT_EQ(Occurrences(text, " 50%"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "\r"), 101u) << text; // 0 to 100
    EXPECT_EQ(Occurrences(text, "\n"), 1u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_TRUE(progress.streaming_seconds().has_value());
}

// A transfer cut short leaves its bar open until the command closes it; nothing is drawn when not asked,
// and the clock of a display that never ended gives no streaming time.
TEST(TransferProgress, ACutTransferIsClosedAndAQuietOneDrawsNothing) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TransferProgress drawn(true, file), quiet(false, file);
    drawn.show(State(20, true));
    quiet.show(State(20, true));
    EXPECT_FALSE(drawn.streaming_seconds().has_value());
    drawn.finish();
    quiet.finish();
    const std::string text = Drawn(file);
    std::fclose(file);
    EXPECT_EQ(Occurrences(text, " 10%"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "\n"), 1u) << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST(TransferProgress, TimeLeftOnceItCanBeTold) {
    struct Case {
        double elapsed;
        int percent;
        std::string left;
    } cases[] = {
        {1.5, 50, ""},            // too early to tell
        {10, 0, ""},              // nothing done yet
        {10, 100, ""},            // done
        {4, 50, "4 s"},           // as long again
        {3, 25, "9 s"},           // three times as long again
        {30, 20, "2 min 0 s"},    // 120 s
        {10, 8, "1 min 55 s"},    // 115 s
        {2, 99, "0 s"},           // under a second left
        {3600, 1, "5940 min 0 s"} // hours stay in minutes
    };
    for (const Case& c : cases)
        EXPECT_EQ(vexlo::time_left_text(c.elapsed, c.percent), c.left) << c.elapsed << " s, " << c.percent;
}

TEST(Units, RateInMegabitsPerSecond) {
    EXPECT_EQ(vexlo::rate_text(1'000'000, 1.0), "8.00 Mbit/s");
    EXPECT_EQ(vexlo::rate_text(4188, 0.5), "0.07 Mbit/s");
    EXPECT_EQ(vexlo::rate_text(3'000'000, 0.75), "32.00 Mbit/s");
    EXPECT_EQ(vexlo::rate_text(100, 0), "-"); // no time measured: no rate
}

TEST(Units, FrequencyInTheLargestFittingUnit) {
    struct Case {
        double hertz;
        std::string text;
    } cases[] = {
        {10e6, "10 MHz"},  {2.5e6, "2.5 MHz"},     {500e3, "500 kHz"}, {1e9, "1 GHz"},   {20, "20 Hz"},
        {999999, "1 MHz"}, {12345678, "12.3 MHz"}, {0.5, "0.5 Hz"},    {0, "not given"}, {-3, "not given"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vexlo::frequency_text(c.hertz), c.text) << c.hertz;
}

} // namespace
