// Every member of the generic driver answers its default through Invoke.
#include "driver/tarsen_driver.h"
#include "hostkit/dispatch_client.h"

#include <gtest/gtest.h>

using namespace com;
using hostkit::call_member;

namespace {

struct DefaultCase {
    DISPID id;
    std::vector<Variant> args;
    Variant expected; // VT_EMPTY for members without a result
};

Variant T(const char* s) {
    return Variant::Text(s);
}
Variant I(int32_t v) {
    return Variant::Int32(v);
}
Variant U(uint32_t v) {
    return Variant::UInt32(v);
}
Variant B(bool v) {
    return Variant::Bool(v);
}
Variant Nil() {
    return Variant::Dispatch(nullptr);
}

std::vector<DefaultCase> Defaults() {
    return {
        {0x7AE53, {}, U(0)},
        {0x7AE54, {}, T("Generic Tarsen Device")},
        {0x7AE55, {}, T("Generic Tarsen Device")},
        {0x7AE56, {}, T("")},
        {0x7AE57, {}, T("")},
        {0x7AE58, {}, T("")},
        {0x7AE59, {}, T("")},
        {0x7AE5A, {}, T("")},
        {0x7AE5B, {}, I(-1)},
        {0x7AE5C, {}, I(-1)},
        {0x7AE5D, {}, T("Generic")},
        {0x7AE5E, {}, T("Generic")},
        {0x7AE5F, {}, T("Un-Classified Packages")},
        {0x7AE60, {}, T("")},
        {0x7AE61, {}, T("")},
        {0x7AE62, {}, T("")},
        {0x7AE63, {}, T("? x ? mm")},
        {0x7AE64, {}, T("")},
        {0x7AE65, {}, T("")},
        {0x7AE66, {}, T("")},
        {0x7AE67, {}, T("")},
        {0x7AE68, {}, T("")},
        {0x7AE69, {}, T("")},
        {0x7AE6A, {}, T("")},
        {0x7AE6B, {}, T("")},
        {0x7AE6C, {}, T("")},
        {0x7AE6D, {}, T("")},
        {0x7AE6E, {}, Nil()},
        {0x7AE6F, {}, T("")},
        {0x7AE70, {}, I(4)},
        {0x7AE71, {}, I(0)},
        {0x7AE72, {}, I(-1)},
        {0x7AE73, {I(0)}, Nil()},
        {0x7AE74, {}, T("")},
        {0x7AE75, {}, I(-1)},
        {0x7AE76, {}, I(-1)},
        {0x7AE77, {}, I(-1)},
        {0x7AE78, {}, B(false)},
        {0x7AE79, {}, I(-1)},
        {0x7AE7A, {}, I(-1)},
        {0x7AE7B, {}, I(-1)},
        {0x7AE7C, {}, I(-1)},
        {0x7AE7D, {}, I(0)},
        {0x7AE7E, {I(0)}, Nil()},
        {0x7AE7F, {}, T("Generic Tarsen Device")},
        {0x7AE80, {T("ProcessorDeviceName")}, T("")},
        {0x7AFC9, {}, Nil()},
        {0x7AFCB, {}, B(false)},
        {0x7AFCC, {}, U(0)},
        {0x7AFCD, {}, B(false)},
        {0x7AFCE, {}, B(false)},
        {0x7AFCF, {}, Variant()},
        {0x7AFD0, {}, Nil()},
        {0x7AFD2, {}, Variant()},
        {0x7AFD3, {}, T("")},
        {0x7AFD4, {}, B(true)},
        {0x7AFD5, {}, B(true)},
        {0x7AFD6, {I(0), Variant::Int64(0x1'0000'0007LL)}, B(false)},
        {0x7AFD7, {I(0)}, U(0)},
        {0x7AFD8, {I(0)}, U(0)},
        {0x7AFD9, {I(0)}, T("")},
        {0x7AFDA, {I(0)}, T("")},
        {0x7AFDB, {}, I(0)},
        {0x7AFDC, {}, I(-1)},
        {0x7AFDD, {}, I(-1)},
        {0x7AFDE, {}, I(1)},
        {0x7AFDF, {I(0)}, U(0)},
        {0x7AFE0, {I(0)}, Variant::Int16(0)},
        {0x7AFE1, {I(0)}, U(1)},
        {0x7AFE2, {I(0)}, T("")},
        {0x7AFE3, {I(0)}, T("")},
        {0x7AFE4, {}, I(0)},
        {0x7AFE5, {}, I(-1)},
        {0x7AFE6, {I(0)}, B(true)},
        {0x7AFE7, {I(0)}, B(true)},
        {0x7AFE8, {}, B(true)},
        {0x7AFE9, {}, B(false)},
        {0x7AFEA, {}, B(false)},
        {0x7AFEB, {}, Variant::Int16(0)},
        {0x7AFEC, {T("design.rbf")}, I(0)},
        {0x7AFED, {}, U(0xFFFFFFFFu)},
        {0x7AFEE, {}, Nil()},
        {0x7AFEF, {}, Nil()},
        {0x7AFF0, {}, T(".CORE")},
        {0x7AFFB, {}, B(false)},
        {0x7AFFC, {}, B(false)},
        {0x7AFFD, {T("flash.bin")}, I(0)},
        {0x7AFFE, {}, Variant()},
        {0x7AFFF, {I(0), T("12")}, B(false)},
        {0x7B000, {I(0)}, T("0")},
        {0x7B000, {I(-5)}, T("0")},
        {0x7B001, {Nil()}, B(false)},
        {0x7B002, {}, B(true)},
        {0x7B003, {}, Variant()},
        {0x7B004, {}, Variant()},
        {0x7B005, {}, B(false)},
        {0x7B006, {I(0)}, Variant()},
        {0x7B008, {T(""), T("design.rbf"), T("")}, B(false)},
        {0x7B009, {}, B(false)},
        {0x7B00A, {I(0)}, I(-1)},
        {0x7B00B, {Nil()}, Variant()},
        {0x7B00C, {}, B(false)},
        {0x7B00D, {}, T("")},
        {0x7C288, {I(0), Variant::Int64(0x1000)}, U(0)},
        {0x7C289, {I(0), Variant::Int64(0x1000), Variant::Int64(7)}, B(false)},
        {0x7C28A, {I(0)}, Variant::Int64(0)},
        {0x7C5C0, {}, Nil()},
        {0x7C5F3, {}, Nil()},
        {0x7C61E, {}, Nil()},
        {0x7C81D, {I(0)}, Nil()},
    };
}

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

TEST(GenericDriver, SetTarsenDeviceWithEmptyDeviceAnswersTrue) {
    tarsen::TTarsenDriver driver(".CORE");
    EXPECT_TRUE(call_member(driver.AsDispatch(), 0x7AFCA, {Nil()}).result.asBool());
    EXPECT_FALSE(driver.HasRackForm());
}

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
    com::SysFreeString(text1);
    com::SysFreeString(text2);
}

TEST(GenericDriver, ControlRegisterPropertiesChangeOnlyTheirBit) {
    tarsen::TTarsenDriver driver(".CORE");
    driver.SetControlBit(tarsen::eCtrl_DebugStep, true);
    driver.SetControlBit(tarsen::eCtrl_DebugStep, true);
    driver.SetControlBit(tarsen::eCtrl_Reset, true);
    driver.SetControlBit(tarsen::eCtrl_DebugStep, false);
    EXPECT_EQ(driver.ControlRegister(), 0x20);
}

} // namespace
