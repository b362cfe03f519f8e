// The plug-in seen only through the binary contract: dlopen, the two exports, dispatch by identifier.
#include "../support/plugin_suite.h"
#include "hostkit/dispatch_client.h"
#include "hostkit/plugin.h"
#include "platform/bstr.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

#include <gtest/gtest.h>

using namespace com;
using hostkit::call_member;

namespace {

// The fixture supplies `plugin`, which holds the loaded library's two exported entries, and the
// Driver helper that the tests below call.
class PluginContract : public test_support::PluginSuite {};

// The count entry writes the number of drivers through its out pointer and returns S_OK.
TEST_F(PluginContract, CountsOneHundredFiftySixDrivers) {
    int32_t count = 0;
    EXPECT_EQ(plugin->count_entry()(&count), S_OK);
    EXPECT_EQ(count, 156);
}

// 4294967295 is the largest uint32. The out pointer is preset to 0x1, so the test proves that the
// entry writes null rather than leaving the pointer untouched.
TEST_F(PluginContract, IndexAtOrAboveCountGivesEmptyInterfaceAndStatusZero) {
    for (uint32_t index : {156u, 157u, 4294967295u}) {
        IDispatch* driver = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(plugin->driver_entry()(index, &driver), S_OK) << index;
        EXPECT_EQ(driver, nullptr) << index;
    }
    EXPECT_EQ(plugin->driver_entry()(0, nullptr), S_OK); // no out location: nothing stored, no crash
}

// Each call to the driver entry builds a new object, even when the index is the same.
TEST_F(PluginContract, EachCallCreatesADistinctDriver) {
    DispatchPtr a = Driver(3), b = Driver(3);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}

// The driver answers S_OK with a non-null object for the four listed interfaces. It answers
// E_NOINTERFACE for the channel interface, clearing the preset 0x1 to null, and E_POINTER when no
// out location is given.
TEST_F(PluginContract, QueriesTheFourInterfacesAndRefusesOthers) {
    DispatchPtr driver = Driver();
    for (const GUID& iid : {IID_IUnknown, IID_IDispatch, IID_ISupportService, IID_IMemoryAccess}) {
        void* object = nullptr;
        EXPECT_EQ(driver->QueryInterface(iid, &object), S_OK) << GuidToString(iid);
        EXPECT_NE(object, nullptr);
    }
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(driver->QueryInterface(IID_IDispJTagChannel, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(driver->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
}

// Reference counts are not kept: AddRef and Release answer 0xFFFFFFFF on the driver and on both
// queried interfaces. Ten extra Releases still leave a driver that answers the call that follows.
TEST_F(PluginContract, AddRefAndReleaseAnswerMinusOneOnEveryInterface) {
    DispatchPtr driver = Driver();
    auto support = driver.query<ISupportService>(IID_ISupportService);
    auto memory = driver.query<IMemoryAccess>(IID_IMemoryAccess);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(driver->AddRef(), 0xFFFFFFFFu);
        EXPECT_EQ(driver->Release(), 0xFFFFFFFFu);
        EXPECT_EQ(support->Release(), 0xFFFFFFFFu);
        EXPECT_EQ(memory->Release(), 0xFFFFFFFFu);
    }
    // Releasing far more often than referenced leaves the driver alive.
    for (int i = 0; i < 10; ++i)
        driver->Release();
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7AE56), "Arria2GX");
}

// The count is preset to 7, but only the E_NOTIMPL status is checked, not whether the count was
// written.
TEST_F(PluginContract, TypeInformationAndNamesAreNotImplemented) {
    DispatchPtr driver = Driver();
    uint32_t count = 7;
    EXPECT_EQ(driver->GetTypeInfoCount(&count), E_NOTIMPL);
    void* info = nullptr;
    EXPECT_EQ(driver->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    char16_t name[] = u"GetDeviceName";
    char16_t* names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(driver->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
}

// Identifier 0x3FF with a text argument and ISupportService::SupportsService give the same answer,
// and both match the name without case. The answer is preset to 5, so the test shows it is always
// written as VARIANT_TRUE or VARIANT_FALSE.
TEST_F(PluginContract, SupportsServiceThroughIdentifier3FFAndTheInterface) {
    DispatchPtr driver = Driver();
    struct Case {
        const char* name;
        bool expected;
    };
    for (const Case& c :
         {Case{"tarsendriver", true}, Case{"TarsenDriver", true}, Case{"DeviceInformation", true},
          Case{"DEVICEINFORMATION", true}, Case{"DevicePin", false}, Case{"", false}}) {
        EXPECT_EQ(Call<bool>(driver.get(), 0x3FF, std::string(c.name)), c.expected) << c.name;
        auto support = driver.query<ISupportService>(IID_ISupportService);
        BStr name(c.name);
        VARIANT_BOOL answer = 5;
        EXPECT_EQ(support->SupportsService(name.get(), &answer), S_OK);
        EXPECT_EQ(answer, c.expected ? VARIANT_TRUE : VARIANT_FALSE) << c.name;
    }
}

// Both members return S_OK whatever their five arguments are and write zero over the preset 99.
TEST_F(PluginContract, MemoryAccessMembersAnswerZero) {
    auto memory = Driver().query<IMemoryAccess>(IID_IMemoryAccess);
    uint32_t result = 99;
    EXPECT_EQ(memory->MemoryRead(1, 2, 3, 4, 5, &result), S_OK);
    EXPECT_EQ(result, 0u);
    result = 99;
    EXPECT_EQ(memory->MemoryWrite(1, 2, 3, 4, 5, &result), S_OK);
    EXPECT_EQ(result, 0u);
}

// ---- Invoke and bad input

TEST_F(PluginContract, UnknownIdentifierFallsThroughToNotImplemented) {
    // The list holds identifiers just beside declared ones (0x3FE and 0x400 around 0x3FF), the
    // extremes 0x7FFFFFFF and -1, and 0, 1. Each falls through to E_NOTIMPL instead of reaching a
    // member.
    DispatchPtr driver = Driver();
    for (DISPID id : {0, 1, 0x3FE, 0x400, 0x7AE52, 0x7AE81, 0x7AFC8, 0x7B00F, 0x7C287, 0x7FFFFFFF, -1}) {
        EXPECT_EQ(call_member(driver.get(), id, {}).status, E_NOTIMPL) << std::hex << id;
    }
}

// Argument counts must be exact: 0x7AE54 takes none, while 0x7AFD1 and 0x3FF take exactly one.
// Both fewer and more arguments are refused.
TEST_F(PluginContract, WrongArgumentCountAnswersBadParamCount) {
    DispatchPtr driver = Driver();
    EXPECT_EQ(call_member(driver.get(), 0x7AE54, {Variant::Int32(1)}).status, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call_member(driver.get(), 0x7AFD1, {}).status, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call_member(driver.get(), 0x3FF, {}).status, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call_member(driver.get(), 0x7AFD1, {Variant::Text("a"), Variant::Text("b")}).status,
              DISP_E_BADPARAMCOUNT);
}

// A failed conversion answers DISP_E_TYPEMISMATCH and sets arg_err to the position of the failing
// argument. An object passed as an integer is position 0 when it is the only argument.
TEST_F(PluginContract, UnconvertibleArgumentAnswersTypeMismatchNamingIt) {
    DispatchPtr driver = Driver();
    // RemoveSoftBreakpoint(Space: int, Address: 64-bit, Value: int): the text in the middle cannot be a
    // number.
    const auto out =
        call_member(driver.get(), 0x7C289, {Variant::Int32(0), Variant::Text("far"), Variant::Int32(1)});
    EXPECT_EQ(out.status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(out.arg_err, 1u); // rgvarg index: arguments travel last-first
    // An object where an integer is expected.
    const auto out2 = call_member(driver.get(), 0x7AFF7, {Variant::Dispatch(driver.get())});
    EXPECT_EQ(out2.status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(out2.arg_err, 0u);
    // A text where a host object is expected.
    EXPECT_EQ(call_member(driver.get(), 0x7B00B, {Variant::Text("callback")}).status, DISP_E_TYPEMISMATCH);
}

// Integer conversion takes int16, int32, uint32, int64, double, bool, the text "2", an unsigned
// byte built by hand and, further down, a by-reference int32. Each call returns S_OK with a text
// result.
TEST_F(PluginContract, IntegersArriveFromAnyNumericVariant) {
    DispatchPtr driver = Driver();
    // GetProcessorRegisterShortName(Index: int) accepts every numeric form and answers "".
    std::vector<Variant> forms;
    forms.push_back(Variant::Int16(2));
    forms.push_back(Variant::Int32(2));
    forms.push_back(Variant::UInt32(2));
    forms.push_back(Variant::Int64(2));
    forms.push_back(Variant::Double(2.0));
    forms.push_back(Variant::Bool(true));
    forms.push_back(Variant::Text("2"));
    Variant u1;
    u1.vt = VT_UI1;
    u1.bVal = 2;
    forms.push_back(u1);
    for (const Variant& v : forms) {
        const auto out = call_member(driver.get(), 0x7AFDA, {v});
        EXPECT_EQ(out.status, S_OK) << v.describe();
        EXPECT_EQ(out.result.vt, VT_BSTR);
    }
    int32_t byRefValue = 4;
    Variant byRef;
    byRef.vt = VT_BYREF | VT_I4;
    byRef.plVal = &byRefValue;
    EXPECT_EQ(call_member(driver.get(), 0x7AFDA, {byRef}).status, S_OK);
}

TEST_F(PluginContract, NullParametersAndNullOutLocationsAreSafe) {
    DispatchPtr driver = Driver();
    EXCEPINFO info{};
    uint32_t argErr = 0;
    // A member without arguments accepts null DISPPARAMS and a null result.
    EXPECT_EQ(driver->Invoke(0x7AE54, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    // A member with arguments refuses null DISPPARAMS.
    Variant result;
    EXPECT_EQ(driver->Invoke(0x7AFD1, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, &info, &argErr),
              DISP_E_BADPARAMCOUNT);
    // An argument count with no argument array.
    DISPPARAMS params{nullptr, nullptr, 1, 0};
    EXPECT_EQ(driver->Invoke(0x7AFD1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &info, &argErr),
              E_POINTER);
    // Named arguments are not supported.
    Variant arg = Variant::Text("FPGA");
    DISPID named = 0;
    // The one argument is valid, but cNamedArgs of 1 makes Invoke answer DISP_E_NONAMEDARGS.
    DISPPARAMS namedParams{&arg, &named, 1, 1};
    EXPECT_EQ(driver->Invoke(0x7AFD1, IID_NULL, 0, DISPATCH_METHOD, &namedParams, &result, &info, &argErr),
              DISP_E_NONAMEDARGS);
}

// 1 << 20 gives a text of 1048576 characters. 0x7AFD1 answers true for it. Once 0x7B00E is given
// that long text, 0x7B00D answers "" with a zero status.
TEST_F(PluginContract, VeryLongTextIsHandled) {
    DispatchPtr driver = Driver();
    const std::string longName(1 << 20, 'x');
    const auto out = call_member(driver.get(), 0x7AFD1, {Variant::Text(longName)});
    EXPECT_EQ(out.status, S_OK);
    EXPECT_TRUE(out.result.asBool()); // no action of that name: counts as "None"
    EXPECT_EQ(call_member(driver.get(), 0x7B00E, {Variant::Text(longName)}).status, S_OK);
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), ""); // not found anywhere: empty, status 0
}

// A failure under the guard makes Invoke answer DISP_E_EXCEPTION and fill EXCEPINFO with scode
// 0x8000FFFF and null description and source. A null arg-error pointer is accepted.
TEST_F(PluginContract, FailingOperationReportsExceptionWithGuardStatusAndNoText) {
    DispatchPtr driver = Driver();
    // Run control needs a host device; without one the operation fails under the guard.
    EXCEPINFO info{};
    info.bstrDescription = nullptr;
    Variant result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(driver->Invoke(0x7AFF5, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<uint32_t>(info.scode), 0x8000FFFFu);
    EXPECT_EQ(info.bstrDescription, nullptr);
    EXPECT_EQ(info.bstrSource, nullptr);
}

// ---- result typing

TEST_F(PluginContract, ResultsCarryTheTypesOfTheOperations) {
    DispatchPtr driver = Driver();
    struct Case {
        DISPID id;
        VARTYPE vt;
    };
    for (const Case& c : {Case{0x7AE53, VT_UI4}, Case{0x7AE54, VT_BSTR}, Case{0x7AE5B, VT_I4},
                          Case{0x7AE78, VT_BOOL}, Case{0x7AE6E, VT_DISPATCH}, Case{0x7AFEB, VT_I2},
                          Case{0x7AFED, VT_UI4}, Case{0x7C28A, VT_I8}, Case{0x7AFCC, VT_UI4}}) {
        std::vector<Variant> args;
        if (c.id == 0x7C28A) args.push_back(Variant::Int32(0));
        const auto out = call_member(driver.get(), c.id, args);
        EXPECT_EQ(out.status, S_OK) << std::hex << c.id;
        EXPECT_EQ(out.result.vt, c.vt) << std::hex << c.id;
    }
    // Beyond its type, 0x7AE78 must answer VARIANT_TRUE.
    EXPECT_EQ(call_member(driver.get(), 0x7AE78, {}).result.boolVal, VARIANT_TRUE);
}

} // namespace
