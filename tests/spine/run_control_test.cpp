// Run control of a processor's debug control register, seen from a recording host device.
#include "hostkit/dispatch_client.h"
#include "hostkit/host_object.h"
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"

#include <gtest/gtest.h>

using namespace com;

namespace {

// The channel and the device both share this one record by reference. Because calls holds every
// member in the order it ran, a test can check how Open and Close brackets nest by comparing a
// single list.
struct Recorder {
    std::vector<std::string> calls;
    int32_t registerValue = 0; // the register: reads answer it, writes replace it
    // Only the values written, so a test can check bit patterns without parsing the text in calls.
    std::vector<int32_t> writes;
};

// Open always reports success, so the driver goes on with its bracket. Close and ScanIR only
// record that they ran.
class RecordingChannel : public hostkit::TableObject<RecordingChannel> {
public:
    explicit RecordingChannel(Recorder& r) : TableObject("Channel"), r_(r) {}
    static const DispatchTable<RecordingChannel>& members() {
        static const DispatchTable<RecordingChannel> table = {
            {0x7AE81, Member<&RecordingChannel::Open>},
            {0x7AE82, Member<&RecordingChannel::Close>},
            {0x7AF31, Member<&RecordingChannel::ScanIR>},
        };
        return table;
    }
    bool Open() {
        r_.calls.push_back("Open");
        return true;
    }
    void Close() { r_.calls.push_back("Close"); }
    void ScanIR(int32_t instruction, int32_t index) {
        r_.calls.push_back("ScanIR " + std::to_string(instruction) + " " + std::to_string(index));
    }

private:
    Recorder& r_;
};

class RecordingDevice : public hostkit::TableObject<RecordingDevice> {
public:
    // The channel is made once with the device. Every Channel() call then hands out the same
    // object, and all the Open and Close pairs land in one log.
    explicit RecordingDevice(Recorder& r)
        : TableObject("Device"), r_(r), channel_(hostkit::make_object<RecordingChannel>(r)) {}
    static const DispatchTable<RecordingDevice>& members() {
        static const DispatchTable<RecordingDevice> table = {
            {0x7AF4D, Member<&RecordingDevice::ChainIndex>},
            {0x7AF4E, Member<&RecordingDevice::Channel>},
            {0x7AF72, Member<&RecordingDevice::RegisterRead>},
            {0x7AF73, Member<&RecordingDevice::RegisterWrite>},
        };
        return table;
    }
    // A fixed chain index of 2, which shows up again in the ScanIR that the reset scan records.
    int32_t ChainIndex() { return 2; }
    DispatchPtr Channel() { return DispatchPtr(channel_.get()); }
    int32_t RegisterRead(int32_t address, int32_t width) {
        r_.calls.push_back("Read " + std::to_string(address) + " " + std::to_string(width));
        return r_.registerValue;
    }
    // Replacing registerValue means a read after a write sees the value just written. For example,
    // the read that follows a pause returns the 84 written before it.
    void RegisterWrite(int32_t address, int32_t width, int32_t value) {
        r_.calls.push_back("Write " + std::to_string(address) + " " + std::to_string(width) + " " +
                           std::to_string(value));
        r_.writes.push_back(value);
        r_.registerValue = value;
    }

private:
    Recorder& r_;
    ComPtr<RecordingChannel> channel_;
};

class RunControl : public ::testing::Test {
protected:
    void SetUp() override {
        // The static plug-in is loaded by the first SetUp and kept for all tests of the fixture,
        // while the recorder and the device are new for each test. Placing the device through
        // 0x7AFCA must succeed first, because run control fails without a host device.
        static hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
        driver = plugin.driver(0);
        device = hostkit::make_object<RecordingDevice>(recorder);
        ASSERT_TRUE(Call<bool>(driver.get(), 0x7AFCA, static_cast<IDispatch*>(device.get())));
    }
    // Takes the device back out with a null pointer before the fixture destroys the recorder and
    // the device.
    void TearDown() override { Call<bool>(driver.get(), 0x7AFCA, static_cast<IDispatch*>(nullptr)); }
    Recorder recorder;
    DispatchPtr driver;
    ComPtr<RecordingDevice> device;
};

constexpr int32_t kDebugStep = 0x02;

// The register starts at 0xFF, where the step bit is already set, so the test shows the driver
// clears that bit instead of passing it through.
TEST_F(RunControl, RunStepsWithZeroWritesTwiceAndNeverSteps) {
    recorder.registerValue = 0xFF;
    Call(driver.get(), 0x7AFF7, int32_t(0));
    ASSERT_EQ(recorder.writes.size(), 2u);
    for (int32_t w : recorder.writes)
        EXPECT_EQ(w & kDebugStep, 0) << w;
}

TEST_F(RunControl, RunStepsWritesTheStepOnceForEachCount) {
    Call(driver.get(), 0x7AFF7, int32_t(3));
    // With a count of 3 there are 2 + 3 = 5 writes. The register starts at 0, so writes 2 to 4
    // hold exactly 0x16.
    ASSERT_EQ(recorder.writes.size(), 5u);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(recorder.writes[i], 0x10 | 0x04 | kDebugStep);
}

TEST_F(RunControl, PauseClearsFiveBitsAndRequestsDebugInsideABracket) {
    recorder.registerValue = 0xFF;
    Call(driver.get(), 0x7AFF5);
    // One Open and Close pair surrounds a read, the write and a second read. The second read
    // returns the written 84 because writes replace the register.
    const std::vector<std::string> expected = {"Open", "Read 64 8", "Write 64 8 84", "Read 64 8", "Close"};
    EXPECT_EQ(recorder.calls, expected); // 0xFF less bits 7,5,3,1,0 = 0x54
}

TEST_F(RunControl, ContinueRequestsThenReleasesDebug) {
    recorder.registerValue = 0xFF;
    Call(driver.get(), 0x7AFF6);
    // From 0xFF the first write is 0x54 with 0x04 set, and the second write, 0x50, drops only that
    // bit.
    EXPECT_EQ(recorder.writes, (std::vector<int32_t>{0x14 | 0x40, 0x10 | 0x40})); // unused bit 6 is kept
}

TEST_F(RunControl, RunningIsAskedWithoutPauseWhenInReset) {
    recorder.registerValue = 0x20;
    EXPECT_FALSE(Call<bool>(driver.get(), 0x7AFFA));
    // With 0x20 set the answer is false after one read and no write, so no pause bracket is
    // entered.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Open", "Read 64 8", "Close"}));
    recorder.calls.clear();
    recorder.registerValue = 0x18; // DebugEnable and DebugAcknowledge: paused
    EXPECT_FALSE(Call<bool>(driver.get(), 0x7AFFA));
    recorder.registerValue = 0x10;
    // With 0x10 alone the processor counts as running.
    EXPECT_TRUE(Call<bool>(driver.get(), 0x7AFFA));
}

TEST_F(RunControl, ResetTarsenRegistersScansProgramInstructionAtTheChainIndex) {
    Call(driver.get(), 0x7AFF1);
    // One scan inside one Open and Close, at the chain index 2 that ChainIndex returns.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Open", "ScanIR 2 2", "Close"}));
}

TEST_F(RunControl, SingleStepNestsThePauseBracket) {
    Call(driver.get(), 0x7AFF2);
    // The register starts at 0, so each pause writes 20 (0x14). A whole pause bracket runs inside
    // the outer Open, and its Close does not end the outer bracket. Then come a read, 0x14 again,
    // 22 (0x14 with the step bit), a read and the outer Close.
    const std::vector<std::string> expected = {"Open",          "Open",      "Read 64 8", "Write 64 8 20",
                                               "Read 64 8",     "Close",     "Read 64 8", "Write 64 8 20",
                                               "Write 64 8 22", "Read 64 8", "Close"};
    EXPECT_EQ(recorder.calls, expected);
}

} // namespace
