// Every member of the driver interface, called on a driver of the dlopen'ed plug-in by identifier: the
// family's answer where the family gives one, the generic default everywhere else, and run control
// failing under the guard while no host device is placed.
#include "../support/plugin_suite.h"
#include "hostkit/dispatch_client.h"
#include "hostkit/driver_members.h"
#include "hostkit/plugin.h"
#include "member_answers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace com;
using hostkit::call_member;

namespace {

using namespace memberanswers;

// Kind 0, EP2AGX45CU17C4, without a host device.
std::map<DISPID, Variant> FamilyAnswers() {
    return {
        {0x7AE53, U(0x025120DD)},
        {0x7AE54, T("EP2AGX45CU17C4")},
        {0x7AE55, T("Altera Arria2GX EP2AGX45CU17C4")},
        {0x7AE56, T("Arria2GX")},
        {0x7AE57, T("Arria II GX FPGA")},
        {0x7AE58, T("Altera Arria II GX.IntLib")},
        {0x7AE5A, T("EP2AGX45C")},
        {0x7AE5B, I(42959)},
        {0x7AE5C, I(156)},
        {0x7AE5D, T("U")},
        {0x7AE5E, T("UBGA")},
        {0x7AE5F, T("Ultra FineLine Ball Grid Array (UBGA) - Flip Chip")},
        {0x7AE60, T("U17")},
        {0x7AE61, T("UBGA358")},
        {0x7AE62, T("358-Ball Ultra FineLine Ball Grid Array (UBGA358) - Flip Chip")},
        {0x7AE63, T("17 x 17 mm")},
        {0x7AE64, T("C")},
        {0x7AE65, T("Commercial")},
        {0x7AE66, T("Commercial Grade")},
        {0x7AE67, T("4")},
        {0x7AE68, T("4")},
        {0x7AE69, T("Speed Grade 4")},
        {0x7AE6A, T("None")},
        {0x7AE6B, T("Standard")},
        {0x7AE6C, T("Standard Configuration")},
        {0x7AE6D, T("EP2AGX45CU17.bsd")},
        {0x7AE6F, T("Altera")},
        {0x7AE70, I(10)},
        {0x7AE71, I(358)},
        {0x7AE72, I(160)},
        {0x7AE75, I(232)},
        {0x7AE76, I(4)},
        {0x7AE77, I(3435)},
        {0x7AE78, B(true)},
        {0x7AE79, I(16)},
        {0x7AE7A, I(0)},
        {0x7AE7B, I(65)},
        {0x7AE7C, I(8)},
        {0x7AE7D, I(47)},
        {0x7AE7F, T("EP2AGX45CU17C4")},
        {0x7AFD1, B(true)}, // Supports("FPGA")
        {0x7AFD3, T("Altera Quartus II")},
        // The device operations give their no-hardware answers.
        {0x7AFEB, Variant::Int16(1)},
        {0x7AFF0, T(".VHD")},
    };
}

// Answers that exist but depend on what is installed or built elsewhere: the type is checked, not the
// value (the entity arrives with its own part; the picture needs the host's System folder; the vendor
// tools the vendor's installation).
const std::set<DISPID> kTypeOnly = {0x7AE6E, 0x7AFCC, 0x7AFD4, 0x7AFD5};
// Objects the family hands out where the generic driver has none.
const std::set<DISPID> kFamilyObjects = {0x7AE73, 0x7AE7E, 0x7AFEE, 0x7AFEF};
// Run control and the processor's state go to the debug register behind the host device.
const std::set<DISPID> kNeedsHostDevice = {0x7AFF2, 0x7AFF3, 0x7AFF4, 0x7AFF5, 0x7AFF6,
                                           0x7AFF7, 0x7AFF8, 0x7AFF9, 0x7AFFA};

class FamilyMembers : public test_support::PluginSuite {};

TEST_F(FamilyMembers, EveryMemberAnswersTheFamilysAnswerOrTheDefault) {
    DispatchPtr driver = plugin->driver(0);
    const std::map<DISPID, Variant> family = FamilyAnswers();
    std::set<DISPID> asked;
    for (const DefaultCase& c : Defaults()) {
        asked.insert(c.id);
        const auto out = call_member(driver.get(), c.id, c.args);
        ASSERT_EQ(out.status, S_OK) << std::hex << c.id;
        const auto answer = family.find(c.id);
        const Variant& expected = answer != family.end() ? answer->second : c.expected;
        EXPECT_EQ(out.result.vt, expected.vt) << std::hex << c.id;
        if (kTypeOnly.count(c.id)) continue;
        if (kFamilyObjects.count(c.id)) {
            EXPECT_NE(out.result.pdispVal, nullptr) << std::hex << c.id;
        } else if (expected.vt == VT_DISPATCH) {
            EXPECT_EQ(out.result.pdispVal, nullptr) << std::hex << c.id;
        } else if (expected.vt != VT_EMPTY) {
            EXPECT_EQ(out.result.asText(), expected.asText()) << std::hex << c.id;
        }
    }
    asked.insert(kNeedsHostDevice.begin(), kNeedsHostDevice.end()); // the next test
    const auto folder = call_member(driver.get(), 0x7C580, {});     // the plug-in's folder + "Library/"
    asked.insert(0x7C580);
    EXPECT_TRUE(folder.result.asText().ends_with("/Library/")) << folder.result.asText();
    // A host's list of the interface: nothing on it is left unasked (the by-reference member and the
    // host-device setter have tests of their own).
    for (const hostkit::DriverMember& m : hostkit::driver_members()) {
        if (m.id == 0x7B007 || m.id == 0x7AFCA) continue;
        EXPECT_TRUE(asked.count(m.id)) << m.name << " is not asked";
    }
}

TEST_F(FamilyMembers, RunControlWithoutAHostDeviceFailsUnderTheGuard) {
    DispatchPtr driver = plugin->driver(1);
    for (DISPID id : kNeedsHostDevice) {
        const auto out = call_member(driver.get(), id,
                                     id == 0x7AFF7 ? std::vector<Variant>{I(1)} : std::vector<Variant>{});
        EXPECT_EQ(out.status, DISP_E_EXCEPTION) << std::hex << id;
        EXPECT_EQ(static_cast<uint32_t>(out.scode), 0x8000FFFFu) << std::hex << id;
    }
}

} // namespace
