// Programming a bitstream through the driver, seen from a recording channel: the instructions and
// clock sequences around the data, the bits on every rising TCK edge and the updates each costs.
#include "driver_fixture.h"
#include "hostkit/device_manager.h"
#include "hostkit/dispatch_client.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/percent_progress.h"
#include "hostkit/tick_counter.h"
#include "platform/files.h"

#include <filesystem>
#include <fstream>

using namespace jtagtest;
namespace fs = std::filesystem;

namespace {

// The TDI and TMS levels at one rising TCK edge. operator== and PrintTo let gtest compare and
// print vectors of edges.
struct Edge {
    bool tdi, tms;
    bool operator==(const Edge&) const = default;
    friend void PrintTo(const Edge& e, std::ostream* os) { *os << "tdi" << e.tdi << "/tms" << e.tms; }
};

class ProgramBitstream : public ::testing::Test {
protected:
    void SetUp() override {
        // The routine waits 1040 ms on the host's tick counter: let the host's clock run fast.
        hostkit::TickCounter::instance().set_speed(1000);
        hostkit::DeviceManager::instance().reset();
        hostkit::PercentProgress::instance().reset();
        hostkit::Host::instance().reset();
        // Each test gets its own folder, named after the process and the test. It is removed first
        // so leftovers from an earlier run don't count.
        folder =
            fs::temp_directory_path() / ("program_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        hostkit::TickCounter::instance().set_speed(1);
        hostkit::DeviceManager::instance().reset();
        hostkit::PercentProgress::instance().reset();
        hostkit::Host::instance().reset();
        fs::remove_all(folder);
    }
    // Writes the bytes to a file in the test folder and answers its path.
    std::string File(const std::vector<uint8_t>& bytes, const std::string& name = "design.rbf") {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // The family record the driver reads its ND_ parameters from; tests set and remove parameters
    // on it.
    hostkit::DeviceFamily& Family() { return hostkit::DeviceManager::instance().family("Arria2GX"); }

    // The (TDI, TMS) levels at every rising TCK edge from entering Shift-DR to leaving it.
    static std::vector<Edge> ShiftEdges(const ChannelLog& log) {
        // Shift-DR is entered at the first "GotoState 5" and left at the first "Clock 1", and both
        // must be present in that order.
        const long enter = log.find("GotoState 5"), leave = log.find("Clock 1");
        EXPECT_GE(enter, 0);
        EXPECT_GT(leave, enter);
        std::vector<Edge> edges;
        // The window runs from the update count recorded at entry to two past the one recorded at
        // "Clock 1", capped at the log's end. An update is a rising edge when TCK is high and the
        // update before it was low.
        const size_t end = std::min(log.callUpdates[size_t(leave)] + 2, log.updates.size());
        for (size_t i = log.callUpdates[size_t(enter)]; i < end; ++i)
            if (log.updates[i].tck && (i == 0 || !log.updates[i - 1].tck))
                edges.push_back({log.updates[i].tdi, log.updates[i].tms});
        return edges;
    }
    // Pin-access updates made in Shift-DR (the channel's own clocks not counted).
    static size_t ShiftFlushes(const ChannelLog& log) {
        // The difference between the update counts recorded at the first "Clock" call and at
        // entering Shift-DR.
        return log.callUpdates[size_t(log.find("Clock"))] - log.callUpdates[size_t(log.find("GotoState 5"))];
    }
    // The expected edges, in order: `cycles` preamble edges with TDI high (none when negative);
    // each byte least significant bit first; 128 trailing ones; `index` low edges; and a final
    // TMS-high edge that leaves Shift-DR. For 0xA5 the bits go 1,0,1,0,0,1,0,1.
    static std::vector<Edge> Expected(int cycles, const std::vector<uint8_t>& sent, int index) {
        std::vector<Edge> e(size_t(std::max(cycles, 0)), Edge{true, false});
        for (uint8_t byte : sent)
            for (int b = 0; b < 8; ++b)
                e.push_back({((byte >> b) & 1) != 0, false});
        e.insert(e.end(), 128, Edge{true, false});
        e.insert(e.end(), size_t(index), Edge{false, false});
        e.push_back({false, true});
        return e;
    }

    fs::path folder;
};

} // namespace

TEST_F(ProgramBitstream, ShiftsPreambleDataLeastSignificantBitFirstAndTrailingOnes) {
    const std::vector<uint8_t> bytes = {0xA5, 0x3C, 0x01};
    ChannelLog log;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    // Three bytes are 24 bits, which Program answers.
    EXPECT_EQ(driver.Program(File(bytes)), 24);

    // 175 preamble edges with the family as SetUp leaves it.
    EXPECT_EQ(ShiftEdges(log), Expected(175, bytes, 0));
    // Two updates per data and trailing bit, one after the preamble, three to close at index 0.
    EXPECT_EQ(ShiftFlushes(log), 2u * 175 + 1 + 2 * 24 + 2 * 128 + 3);

    // The bracket opens with a reset, loads instruction 720 (which
    // ActiveDisengageIsLoadedOnlyWhenTheFamilySaysSo ties to ND_ActiveDisengage), then instruction
    // 2, sets the pins and enters Shift-DR.
    const std::vector<std::string> head = {"Open",          "Reset",      "ParkInState 2", "ScanIR 720 0",
                                           "ParkInState 2", "ScanIR 2 0", "pins:2",        "GotoState 5"};
    ASSERT_GE(log.calls.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(log.calls.begin(), log.calls.begin() + long(head.size())), head);
    // The start-up instruction 3 comes right after the return to state 2 that ends the shift.
    const long startup = log.find("ScanIR 3 0");
    EXPECT_EQ(log.find("GotoState 2"), startup - 1);
    // 400 "Clock 0" calls come after the start-up instruction.
    EXPECT_EQ(log.count("Clock 0"), 400);
    // The bracket ends parked in state 2 and closed, with a single Open in all.
    EXPECT_EQ(log.calls[log.calls.size() - 2], "ParkInState 2");
    EXPECT_EQ(log.calls.back(), "Close");
    EXPECT_EQ(log.count("Open"), 1);

    // The waits: 40 ms after Reset, 1000 ms after PROGRAM, on the host's tick counter.
    EXPECT_GE(log.callTicks[2] - log.callTicks[1], 40u);
    // callTicks[1] and [2] are Reset and the park after it; [5] and [6] are the load of
    // instruction 2 and the pin update after it.
    EXPECT_GE(log.callTicks[6] - log.callTicks[5], 1000u);

    const auto& runs = hostkit::PercentProgress::instance().finished();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].caption, "Programming Device Via JTAG...");
    // Progress total and steps count the file's bytes, 3 here.
    EXPECT_EQ(runs[0].total, 3);
    EXPECT_EQ(runs[0].steps, 3);
}

// At index 2 each data bit costs three updates instead of two, and closing costs two instead of
// three: 350 + 1 + 48 + 256 + 2 = 657. The clocks begin with two "Clock 0" calls, then "Clock 1".
TEST_F(ProgramBitstream, DeviceBehindOthersGetsAnExtraLowUpdatePerBitAndClocksThroughTheirBypass) {
    const std::vector<uint8_t> bytes = {0x80, 0x7F};
    ChannelLog log;
    log.deviceCount = 3;
    PlacedDriver driver(DriverWithBase("EP2AGX95E"), log, 2);
    EXPECT_EQ(driver.Program(File(bytes)), 16);
    EXPECT_EQ(ShiftEdges(log), Expected(175, bytes, 2));
    EXPECT_EQ(ShiftFlushes(log), 2u * 175 + 1 + 3 * 16 + 2 * 128 + 2);
    const long first = log.find("Clock 0");
    EXPECT_EQ(log.calls[size_t(first + 1)], "Clock 0");
    EXPECT_EQ(log.calls[size_t(first + 2)], "Clock 1");
    EXPECT_GE(log.find("ScanIR 3 2"), 0);
}

// An empty file answers 0 bits but still gets the preamble, the trailing ones, instructions 2 and
// 3 and the 400 clocks; progress runs with a total of 0.
TEST_F(ProgramBitstream, EmptyFileStillRunsTheWholeSequence) {
    ChannelLog log;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    EXPECT_EQ(driver.Program(File({})), 0);
    EXPECT_EQ(ShiftEdges(log), Expected(175, {}, 0));
    EXPECT_GE(log.find("ScanIR 2 0"), 0);
    EXPECT_GE(log.find("ScanIR 3 0"), 0);
    EXPECT_EQ(log.count("Clock 0"), 400);
    ASSERT_EQ(hostkit::PercentProgress::instance().finished().size(), 1u);
    EXPECT_EQ(hostkit::PercentProgress::instance().finished()[0].total, 0);
}

TEST_F(ProgramBitstream, IgnoredLeadingBytesCountForProgressAndResultButAreNotShifted) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        const char* skip; // "" : no such parameter
        size_t firstSent;
    } cases[] = {{"4", 4}, {"-3", 0}, {"", 0}, {"four", 0}, {"0", 0}, {"10", 10}, {"99", 10}};
    // ND_ProgramBitsToIgnore counts leading bytes here. "4" skips four; a negative, absent,
    // non-integer or zero value skips none; 10 or more skips all 10 bytes.
    for (const auto& c : cases) {
        // Removed on each pass so a value from the previous case can't carry over.
        Family().remove_parameter("ND_ProgramBitsToIgnore");
        if (*c.skip) Family().set_parameter("ND_ProgramBitsToIgnore", c.skip);
        hostkit::PercentProgress::instance().reset();
        ChannelLog log;
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
        // The result stays 80 bits (10 bytes) and progress 10 steps, however many bytes are
        // skipped.
        EXPECT_EQ(driver.Program(File(bytes)), 80) << c.skip;
        const std::vector<uint8_t> sent(bytes.begin() + long(c.firstSent), bytes.end());
        EXPECT_EQ(ShiftEdges(log), Expected(175, sent, 0)) << c.skip;
        ASSERT_EQ(hostkit::PercentProgress::instance().finished().size(), 1u);
        EXPECT_EQ(hostkit::PercentProgress::instance().finished()[0].steps, 10) << c.skip;
    }
}

TEST_F(ProgramBitstream, ActiveDisengageIsLoadedOnlyWhenTheFamilySaysSo) {
    const struct {
        bool known;        // the host knows the family
        const char* value; // ND_ActiveDisengage ("" absent)
        bool disengage;
    } cases[] = {{true, "True", true},
                 {true, "1", true},
                 {true, "False", false},
                 {true, "", false},
                 {false, "", false}};
    for (const auto& c : cases) {
        // The reset restores the default families before the case's own parameter is applied.
        hostkit::DeviceManager::instance().reset();
        Family().remove_parameter("ND_ActiveDisengage");
        if (*c.value) Family().set_parameter("ND_ActiveDisengage", c.value);
        // The unknown-family case removes Arria2GX outright, so no parameter can be read.
        if (!c.known) hostkit::DeviceManager::instance().remove_family("Arria2GX");
        ChannelLog log;
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 1);
        EXPECT_EQ(driver.Program(File({0xFF})), 8);
        // Only "True" and "1" load instruction 720; "False", an absent value and an unknown family
        // do not.
        EXPECT_EQ(log.count("ScanIR 720 1"), c.disengage ? 1 : 0) << c.value;
        EXPECT_EQ(log.count("ScanIR 2 1"), 1);
        EXPECT_EQ(log.count("ParkInState 2"), c.disengage ? 3 : 2); // and once after the start-up clocks
    }
}

// Cycles in the plug-in folder's TarsenConfig.ini sets the preamble length. Text that is not a
// number reads as -1, and Expected turns -1 and -5 into no preamble edges.
TEST_F(ProgramBitstream, PreambleLengthComesFromTheFamilyConfig) {
    const struct {
        const char* cycles;
        int expected;
    } cases[] = {{"300", 300}, {"0", 0}, {"not a number", -1}, {"-5", -5}};
    for (const auto& c : cases) {
        // The host reset clears the registry entry pushed by the previous case.
        hostkit::Host::instance().reset();
        const fs::path plugin = folder / "plugin";
        fs::create_directories(plugin);
        platform::WriteFileText((plugin / "TarsenConfig.ini").string(),
                                std::string("[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=") +
                                    c.cycles + "\n");
        // Registers the folder so the TarsenConfig.ini in it is the one read.
        hostkit::Host::instance().plugin_registry().push_back({plugin.string(), false});
        ChannelLog log;
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
        EXPECT_EQ(driver.Program(File({0x0F})), 8);
        EXPECT_EQ(ShiftEdges(log), Expected(c.expected, {0x0F}, 0)) << c.cycles;
    }
}

// A missing file, an empty path and a driver without a channel all answer 0 with no channel call
// and no progress. One log is shared, so all three are checked at once.
TEST_F(ProgramBitstream, MissingFileOrNoChannelDoesNothing) {
    ChannelLog log;
    {
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
        EXPECT_EQ(driver.Program((folder / "missing.rbf").string()), 0);
        EXPECT_EQ(driver.Program(""), 0);
    }
    {
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0, false);
        EXPECT_EQ(driver.Program(File({1, 2})), 0);
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(hostkit::PercentProgress::instance().begun(), 0);
}

// Written as Design.RBF, requested as design.rbf.
TEST_F(ProgramBitstream, FileNameMatchesWithoutRegardToCase) {
    ChannelLog log;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    File({1, 2, 3}, "Design.RBF");
    EXPECT_EQ(driver.Program((folder / "design.rbf").string()), 24);
}

// Program raises before Open when the channel lacks pin access.
TEST_F(ProgramBitstream, ChannelWithoutPinAccessFailsBeforeOpening) {
    ChannelLog log;
    log.withPinAccess = false;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    EXPECT_EQ(hostkit::call_member(driver.get(), 0x7AFEC, {com::Variant::Text(File({1}))}).status,
              com::DISP_E_EXCEPTION);
    EXPECT_TRUE(log.calls.empty());
}

// A file far larger than any bitstream of the family is refused before a byte is read or the channel is
// opened: the host sees an error status, quickly and without the memory the file would take.
TEST_F(ProgramBitstream, AFileFarLargerThanABitstreamIsRefusedBeforeOpening) {
    ChannelLog log;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    const std::string path = File({1, 2, 3});
    // 300 << 20 is 314,572,800 bytes.
    fs::resize_file(path, 300u << 20); // sparse: no disk space taken
    EXPECT_EQ(hostkit::call_member(driver.get(), 0x7AFEC, {com::Variant::Text(path)}).status,
              com::DISP_E_EXCEPTION);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(hostkit::PercentProgress::instance().begun(), 0);
}

// A failure on the way (a pin update refused, a channel call raising) reaches the host as an error
// status; the bracket is closed and the progress display ended first, and the next programming works.
TEST_F(ProgramBitstream, FailureMidwayClosesTheBracketEndsProgressAndLeavesTheHostUsable) {
    // 64 bytes, so 512 bits when programming succeeds.
    const std::vector<uint8_t> bytes(64, 0x5A);
    const struct {
        int64_t failFlush;
        const char* failMember;
        bool progressBegun;
    } cases[] = {
        {2 * 175 + 1 + 2 * 100, "", true}, // in the middle of the data
        {0, "", false},                    // the very first update
        {-1, "Clock", true},               // leaving Shift-DR
        {-1, "ScanIR", false},             // loading an instruction
        {-1, "Reset", false},
    };
    // failFlush counts pin updates: 2*175 + 1 + 2*100 = 551 falls after 100 of the 512 data bits.
    // Update 0 fails before progress begins; a failing Clock comes after progress began, and a
    // failing ScanIR or Reset comes before it.
    for (const auto& c : cases) {
        hostkit::PercentProgress::instance().reset();
        ChannelLog log;
        log.failFlush = c.failFlush;
        log.failMember = c.failMember;
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
        const hostkit::CallOutcome outcome =
            hostkit::call_member(driver.get(), 0x7AFEC, {com::Variant::Text(File(bytes))});
        EXPECT_EQ(outcome.status, com::DISP_E_EXCEPTION) << c.failFlush << c.failMember;
        EXPECT_EQ(log.calls.back(), "Close") << c.failFlush << c.failMember;
        EXPECT_EQ(log.openDepth, 0);
        const hostkit::PercentProgress& progress = hostkit::PercentProgress::instance();
        EXPECT_FALSE(progress.state().running);
        // begun and finished agree: a progress display that began was also ended.
        EXPECT_EQ(progress.begun(), c.progressBegun ? 1 : 0);
        EXPECT_EQ(progress.finished().size(), c.progressBegun ? 1u : 0u);

        // With the failures cleared, the same driver programs all 512 bits and finishes its
        // progress at 64 steps, so the failure left nothing open.
        log.failFlush = -1;
        log.failMember.clear();
        log.calls.clear();
        EXPECT_EQ(driver.Program(File(bytes)), 512);
        EXPECT_EQ(log.calls.back(), "Close");
        EXPECT_EQ(progress.finished().back().steps, 64);
    }
}
