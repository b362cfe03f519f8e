// The runner's line rules, bytes in and lines out, with no process involved.
#include "flow/console_line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarsen::TConsoleLineSplitter;

// Each delivered line is stored with an N: or U: prefix, so one vector comparison checks both the
// text and the new-line flag the splitter passed.
struct Recorder : TConsoleLineSplitter::TSink {
    std::vector<std::string> lines; // "N:" for a new line, "U:" for an update
    // Counts every Flushed call, including flushes whose line the splitter held back instead of
    // delivering, so it can exceed the number of recorded lines.
    int flushes = 0;
    void DeliverLine(const std::string& line, bool isNew) override {
        lines.push_back((isNew ? "N:" : "U:") + line);
    }
    void Flushed() override { ++flushes; }
};

// Feeds the bytes in pieces of at most chunk bytes; with the default npos the first call takes
// everything, while 10 bytes with chunk 3 go in as 3, 3, 3 and 1. The final Flush is why most
// expected lists end in an empty line.
std::vector<std::string> Split(const std::string& bytes, size_t chunk = std::string::npos) {
    Recorder r;
    TConsoleLineSplitter splitter(r);
    for (size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
    splitter.Flush(); // the end of the output
    return r.lines;
}

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
};

TEST(LineSplitter, DeliversLinesByTheRunnersRules) {
    const Case cases[] = {
        {"CR LF lines; the first is new because the flag starts set; the end flushes once more",
         "one\r\ntwo\r\n",
         {"N:one", "N:two", "N:"}},
        {"a carriage return alone updates the line",
         "10%\r20%\r\nnext\r\n",
         {"N:10%", "U:20%", "N:next", "N:"}},
        {"line feeds alone only mark the next line as new; the text runs together",
         "first\nsecond\nthird",
         {"N:firstsecondthird"}},
        {"empty CR-ended lines are lines", "\r\r", {"N:", "U:", "U:"}},
        {"File: is held and joined to the next line, trimmed",
         "File:\r\n   top.v  \r\n",
         {"N:File:: top.v", "N:"}},
        {"a line ending in 'file Not found' is held too",
         "cfg file Not found\r\n  a.qsf\r\n",
         {"N:cfg file Not found: a.qsf", "N:"}},
        {"a later held line replaces an earlier one",
         "File: a\r\nFile: b\r\nrest\r\n",
         {"N:File: b: rest", "N:"}},
        {"held lines compare with exact case",
         "file:\r\nFILE NOT FOUND\r\n",
         {"N:file:", "N:FILE NOT FOUND", "N:"}},
        {"a held line at the end of the output is never delivered", "ok\r\nFile: x", {"N:ok"}},
        {"a held line keeps the new-line flag for the joined line",
         "a\r\nFile:\rb\r",
         {"N:a", "N:File:: b", "U:"}},
        {"NUL and other bytes are characters like any other",
         std::string("a\0b\x07\xff\r", 6),
         {std::string("N:a\0b\x07\xff", 7), "U:"}},
    };
    // Splitting the same input three ways puts a CR and its LF, or a held "File:" and the line
    // after it, into different Feed calls, so the splitter must carry its state across calls.
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.bytes), c.expected) << c.name;
        // The way the bytes arrive makes no difference.
        EXPECT_EQ(Split(c.bytes, 1), c.expected) << c.name << " (one byte at a time)";
        EXPECT_EQ(Split(c.bytes, 3), c.expected) << c.name << " (three bytes at a time)";
    }
}

// The 600 characters are cut after 513, and the CR LF ends the other 87 as an update of the cut
// line; the LF then marks a new line that the final Flush delivers empty.
TEST(LineSplitter, CutsLinesAt513Characters) {
    const std::string text(600, 'x');
    const Lines lines = Split(text + "\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "N:" + std::string(513, 'x'));
    EXPECT_EQ(lines[1], "U:" + std::string(87, 'x'));
    EXPECT_EQ(lines[2], "N:"); // the output ends after a line feed
    // Exactly 513 characters flush at once; the carriage return that follows ends an empty line.
    EXPECT_EQ(Split(std::string(513, 'y') + "\r"), (Lines{"N:" + std::string(513, 'y'), "U:", "U:"}));
}

// No final Flush here: the first CR flushes "File:", which is held, and the second flushes "x",
// which is joined to it, so two flushes give one line and nothing is left pending.
TEST(LineSplitter, EveryFlushIsReportedHeldOrNot) {
    Recorder r;
    TConsoleLineSplitter splitter(r);
    const std::string bytes = "File:\rx\r";
    splitter.Feed(bytes.data(), bytes.size());
    EXPECT_EQ(r.flushes, 2);
    EXPECT_EQ(r.lines, (Lines{"N:File:: x"}));
    EXPECT_EQ(splitter.Pending(), "");
}

// 13 and 5 are the byte lengths of the two literals. Reset drops both the held "File:" and the
// unfinished "partial", so only "next" arrives, as a new line.
TEST(LineSplitter, ResetStartsOver) {
    Recorder r;
    TConsoleLineSplitter splitter(r);
    splitter.Feed("File:\rpartial", 13);
    splitter.Reset();
    splitter.Feed("next\r", 5);
    EXPECT_EQ(r.lines, (Lines{"N:next"}));
}

} // namespace
