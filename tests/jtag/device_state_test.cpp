// Device state, reset and user code through the driver interface, on recording host objects.
#include "driver_fixture.h"
#include "hostkit/dispatch_client.h"

using namespace jtagtest;
using Calls = std::vector<std::string>;

// The device at index 1 of 3 shifts its own status bits plus one bypass bit for the 3 - 1 - 1 = 1
// device on its TDO side, 1391 bits in all. A set first bit with the full count back gives state
// 2.
TEST(DeviceState, QueryShiftsTheDeviceBitsAndOneBypassBitPerDeviceOnTheTdoSide) {
    ChannelLog log;
    log.deviceCount = 3;
    log.chainBits = "1" + std::string(1390, '0');
    PlacedDriver driver(DriverWithBase("EP2AGX95E"), log, 1);
    EXPECT_EQ(driver.State(), 2);
    // The query is one Open/Close bracket: load instruction 4 at index 1, go to state 5, read the
    // device count to size the shift, shift, then return to state 2.
    const Calls expected = {
        "Open",        "ScanIR 4 1", "GotoState 5", "GetDeviceCount", "ShiftChainBits 1 1391 false",
        "GotoState 2", "Close"};
    EXPECT_EQ(log.calls, expected);
}

// The requested length depends on the device and chain, not on what comes back: 1174 bits are
// asked for in every case.
TEST(DeviceState, ConfiguredOnlyWhenTheWholeCountCameBackWithTheStatusBitSet) {
    // One EP2AGX45C alone on the chain: 1173 + 1 - 0 bits.
    const struct {
        std::string bits;
        int16_t state;
    } cases[] = {
        {"1" + std::string(1173, '0'), 2},
        {"1" + std::string(1200, '1'), 2},
        {"0" + std::string(1173, '1'), 1},
        {"1" + std::string(1172, '0'), 1}, // one short
        {"1", 1},
        {"", 1},
    };
    // State 2 needs at least 1174 bits back with the first one set, and extra bits (1201 ones) are
    // ignored. A cleared first bit, 1173 bits, a single bit or none all give state 1.
    for (const auto& c : cases) {
        ChannelLog log;
        log.chainBits = c.bits;
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
        EXPECT_EQ(driver.State(), c.state) << c.bits.size() << " bits";
        // Position 4 follows Open, ScanIR, GotoState and GetDeviceCount.
        EXPECT_EQ(log.find("ShiftChainBits 1 1174 false"), 4);
    }
}

// At index 3 of 4, 4 - 1 - 3 = 0 devices lie past it, so only the device's own bits are requested.
TEST(DeviceState, LastDeviceOfTheChainShiftsNoBypassBits) {
    ChannelLog log;
    log.deviceCount = 4;
    PlacedDriver driver(DriverWithBase("EP2AGX260F"), log, 3);
    EXPECT_EQ(driver.State(), 1);
    EXPECT_GE(log.find("ShiftChainBits 1 1870 false"), 0);
}

// Reset is two brackets. The first loads instruction 2 between two parks in state 2; the second is
// the same query State runs. Reset reports success only when that query finds the device not
// configured.
TEST(DeviceState, ResetLoadsProgramThenRunsAFullStateQuery) {
    ChannelLog log;
    log.deviceCount = 2;
    // 2000 zeros leave the first bit clear, so the device reads as not configured and the reset
    // counts as done.
    log.chainBits = std::string(2000, '0');
    PlacedDriver driver(DriverWithBase("EP2AGX65D"), log, 1);
    EXPECT_TRUE(driver.Reset());
    const Calls expected = {
        "Open",        "ParkInState 2", "ScanIR 2 1",  "ParkInState 2",  "Close",
        "Open",        "ScanIR 4 1",    "GotoState 5", "GetDeviceCount", "ShiftChainBits 1 1174 false",
        "GotoState 2", "Close"};
    EXPECT_EQ(log.calls, expected);

    log.calls.clear();
    // All ones set the status bit, so the device still reads as configured and Reset answers
    // false.
    log.chainBits = std::string(2000, '1'); // still configured: the reset failed
    EXPECT_FALSE(driver.Reset());
}

// Through the dispatch interface, Reset's true arrives as VT_BOOL holding VARIANT_TRUE, the
// all-bits-set value, not as 1.
TEST(DeviceState, ResetAnswersAllBitsSetForTrue) {
    ChannelLog log;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    const hostkit::CallOutcome outcome = hostkit::call_member(driver.get(), 0x7AFEA, {});
    ASSERT_EQ(outcome.status, com::S_OK);
    EXPECT_EQ(outcome.result.vt, com::VT_BOOL);
    EXPECT_EQ(outcome.result.boolVal, com::VARIANT_TRUE);
}

// The user code is read by loading instruction 7, then a 32-bit data scan of zeros. The scanned
// int32 0xDEADBEEF comes back unchanged as the unsigned 0xDEADBEEF.
TEST(DeviceState, UserCodeScansThirtyTwoZeroBitsAfterUsercode) {
    ChannelLog log;
    log.scanValue = int32_t(0xDEADBEEF);
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 2);
    EXPECT_EQ(driver.UserCode(), 0xDEADBEEFu);
    EXPECT_EQ(log.calls, (Calls{"Open", "ParkInState 2", "ScanIR 7 2", "ScanDR 0 32 2", "Close"}));
}

// With no channel, each routine answers a fixed value: state 1, reset failed, user code all ones
// and 0 bits programmed. The log stays empty.
TEST(DeviceState, WithoutChannelTheNoHardwareAnswersTouchNothing) {
    ChannelLog log;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0, false);
    EXPECT_EQ(driver.State(), 1);
    EXPECT_FALSE(driver.Reset());
    EXPECT_EQ(driver.UserCode(), 0xFFFFFFFFu);
    EXPECT_EQ(driver.Program(TARSEN_PLUGIN_PATH), 0);
    EXPECT_TRUE(log.calls.empty());
}

// The state query raises before Open, with scode 0x8000FFFF. The user code, read through scans
// only, still works and answers the log's scan value, here 0.
TEST(DeviceState, AChannelWithoutPinAccessFailsTheStateQueryBeforeOpening) {
    ChannelLog log;
    log.withPinAccess = false;
    PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
    const hostkit::CallOutcome outcome = hostkit::call_member(driver.get(), 0x7AFEB, {});
    EXPECT_EQ(outcome.status, com::DISP_E_EXCEPTION);
    EXPECT_EQ(outcome.scode, com::HRESULT(0x8000FFFF));
    EXPECT_TRUE(log.calls.empty());
    // The user code needs no pin access.
    EXPECT_EQ(driver.UserCode(), 0u);
}

// A channel error reaches the host as an error status; every routine closes its bracket on the way.
TEST(DeviceState, ChannelErrorsCloseTheBracketAndReachTheHostAsErrors) {
    // Each case pairs the channel member made to fail with the dispatch member whose routine
    // reaches it: 0x7AFED user code, 0x7AFEB state, 0x7AFEA reset, as PlacedDriver maps them.
    const struct {
        const char* failing;
        com::DISPID member;
    } cases[] = {{"ScanDR", 0x7AFED},        {"ScanIR", 0x7AFED},         {"ShiftChainBits", 0x7AFEB},
                 {"GotoState", 0x7AFEB},     {"GetDeviceCount", 0x7AFEB}, {"ParkInState", 0x7AFEA},
                 {"ShiftChainBits", 0x7AFEA}};
    for (const auto& c : cases) {
        ChannelLog log;
        log.failMember = c.failing;
        PlacedDriver driver(DriverWithBase("EP2AGX45C"), log, 0);
        EXPECT_EQ(hostkit::call_member(driver.get(), c.member, {}).status, com::DISP_E_EXCEPTION)
            << c.failing;
        // An openDepth back at 0 and Close as the last call show the bracket was closed even
        // though the routine failed inside it.
        EXPECT_EQ(log.openDepth, 0) << c.failing;
        EXPECT_EQ(log.calls.back(), "Close") << c.failing;
    }
}

// A driver never placed on a device answers user code all ones and state 1 without raising.
TEST(DeviceState, ReadUserCodeWithoutHostDeviceAnswersAllBitsSet) {
    com::DispatchPtr driver = DriverWithBase("EP2AGX45C");
    EXPECT_EQ(com::Call<uint32_t>(driver.get(), 0x7AFED), 0xFFFFFFFFu);
    EXPECT_EQ(com::Call<int16_t>(driver.get(), 0x7AFEB), 1);
}
