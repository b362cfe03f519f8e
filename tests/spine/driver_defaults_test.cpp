// Every member of the generic driver answers its default through Invoke.
#include "driver/tarsen_driver.h"
#include "hostkit/dispatch_client.h"
#include "member_answers.h"

#include <gtest/gtest.h>

using namespace com;
using hostkit::call_member;

namespace {

using namespace memberanswers;

// Defaults() pairs each member identifier with its arguments and expected variant. A dispatch
// result must be null, an expected VT_EMPTY checks the type only, and every other result is
// compared as text.
TEST(GenericDriver, EveryMemberAnswersItsDefault) {
    tarsen::TTarsenDriver driver(".CORE");
    for (const DefaultCase& c : Defaults()) {
        const auto out = call_member(driver.AsDispatch(), c.id, c.args);
        ASSERT_EQ(out.status, S_OK) << std::hex << c.id;
        EXPECT_EQ(out.result.vt, c.expected.vt) << std::hex << c.id;
        if (c.expected.vt == VT_DISPATCH) {
            EXPECT_EQ(out.result.pdispVal, nullptr) << std::hex << c.id;
        } else if (c.expected.vt != VT_EMPTY) {
            EXPECT_EQ(out.result.asText(), c.expected.asText()) << std::hex << c.id;
        }
    }
}

// Passing an empty value to 0x7AFCA answers true and leaves the driver without a rack form.
TEST(GenericDriver, SetTarsenDeviceWithEmptyDeviceAnswersTrue) {
    tarsen::TTarsenDriver driver(".CORE");
    EXPECT_TRUE(call_member(driver.AsDispatch(), 0x7AFCA, {Nil()}).result.asBool());
    EXPECT_FALSE(driver.HasRackForm());
}

// args[0] is 3, followed by three by-reference booleans and two by-reference texts, all preset.
// The member writes VARIANT_FALSE into the first and third flags only and leaves the second flag
// and both texts as they were.
TEST(GenericDriver, CustomActionGetStateSetsOnlyTheFirstAndThirdFlags) {
    tarsen::TTarsenDriver driver(".CORE");
    VARIANT_BOOL first = VARIANT_TRUE, second = VARIANT_TRUE, third = VARIANT_TRUE;
    BSTR text1 = com::BStrFromUtf8("one"), text2 = com::BStrFromUtf8("two");
    std::vector<Variant> args(6);
    args[0] = I(3);
    args[1].vt = VT_BYREF | VT_BOOL, args[1].pboolVal = &first;
    args[2].vt = VT_BYREF | VT_BOOL, args[2].pboolVal = &second;
    args[3].vt = VT_BYREF | VT_BOOL, args[3].pboolVal = &third;
    args[4].vt = VT_BYREF | VT_BSTR, args[4].pbstrVal = &text1;
    args[5].vt = VT_BYREF | VT_BSTR, args[5].pbstrVal = &text2;
    EXPECT_EQ(call_member(driver.AsDispatch(), 0x7B007, args).status, S_OK);
    EXPECT_EQ(first, VARIANT_FALSE);
    EXPECT_EQ(second, VARIANT_TRUE);
    EXPECT_EQ(third, VARIANT_FALSE);
    EXPECT_EQ(com::BStrToUtf8(text1), "one");
    EXPECT_EQ(com::BStrToUtf8(text2), "two");
    for (auto& a : args)
        a.vt = VT_EMPTY; // by-reference slots are not owned by the variants
    // The texts were allocated by the test, and their slots were cleared above, so they are freed
    // here exactly once.
    com::SysFreeString(text1);
    com::SysFreeString(text2);
}

// Setting DebugStep twice has no further effect, and clearing it leaves Reset alone, so the
// register reads 0x20.
TEST(GenericDriver, ControlRegisterPropertiesChangeOnlyTheirBit) {
    tarsen::TTarsenDriver driver(".CORE");
    driver.SetControlBit(tarsen::eCtrl_DebugStep, true);
    driver.SetControlBit(tarsen::eCtrl_DebugStep, true);
    driver.SetControlBit(tarsen::eCtrl_Reset, true);
    driver.SetControlBit(tarsen::eCtrl_DebugStep, false);
    EXPECT_EQ(driver.ControlRegister(), 0x20);
}

} // namespace
