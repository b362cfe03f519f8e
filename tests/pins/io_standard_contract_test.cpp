// The family's I/O-standard objects as a host meets them: handed out by the drivers of the dlopen'ed
// plug-in and called by member identifier. The expected rows are the family's published table, written
// out here rather than read from the plug-in's own table.
#include "../support/io_standard_members.h"
#include "../support/plugin_suite.h"
#include "hostkit/dispatch_client.h"
#include "hostkit/plugin.h"
#include "platform/bstr.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace com;
using hostkit::call_member;

namespace {

// Driver members
constexpr DISPID kDriverIOStandardCount = 0x7AE7D;
// Driver member answering the standard object at a given index, or a null dispatch past the last
// one.
constexpr DISPID kDriverIOStandard = 0x7AE7E;
// Driver member answering a pin object by index.
constexpr DISPID kGetDevicePin = 0x7AE73;
// Pin member answering a standard by an index into the pin's own list.
constexpr DISPID kPinIOStandard = 0x7AEEC;
using namespace test_support; // I/O-standard members

// One expected row: param and display are compared with GetParamName and GetDisplayName, drives
// with the full drive list in order; an empty drives list means a drive count of 0.
struct StandardRow {
    const char* param;
    const char* display;
    std::vector<std::string> drives;
};

// In TDeviceIOStandardID order.
const std::vector<StandardRow> kFamilyStandards = {
    {"SSTL2II", "SSTL2 Class II", {"16mA"}},
    {"SSTL2I", "SSTL2 Class I", {"8mA", "12mA"}},
    {"SSTL18II", "SSTL18 Class II", {"12mA", "16mA"}},
    {"SSTL18I", "SSTL18 Class I", {"8mA", "10mA", "12mA"}},
    {"SSTL15I", "SSTL Class I 1.5V", {"8mA", "10mA", "12mA"}},
    {"RSDS25_E_3R", "RSDS25 External Three-Resistor Network", {}},
    {"RSDS25_E_1R", "RSDS25 External One-Resistor", {}},
    {"RSDS25", "RSDS 2.5V", {}},
    {"PCML25", "Differential 2.5-V Pseudo Current Mode Logic", {}},
    {"PCML15", "PCML15", {}},
    {"PCML12", "PCML12", {}},
    {"PCIX_30", "PCIX_30", {}},
    {"PCI33_30", "PCI33_30", {}},
    {"MiniLVDS25_E_3R", "MiniLVDS25 External Three-Resistor Network", {}},
    {"MiniLVDS25", "Mini LVDS 2.5V", {}},
    {"LVTTL33", "LVTTL 3.3V", {"4mA", "8mA", "12mA"}},
    {"LVTTL30", "LVTTL30", {"4mA", "8mA", "12mA", "16mA"}},
    {"LVPECL", "LVPECL", {}},
    {"LVDS_E_3R", "LVDS External Three-Resistor Network", {}},
    {"LVDS", "LVDS", {}},
    {"LVCMOS33", "LVCMOS 3.3V", {"2mA"}},
    {"LVCMOS30", "LVCMOS30", {"4mA", "8mA", "12mA", "16mA"}},
    {"LVTTL25", "LVTTL 2.5V", {"4mA", "8mA", "12mA", "16mA"}},
    {"LVCMOS25", "LVCMOS 2.5V", {}},
    {"LVCMOS18", "LVCMOS 1.8V", {}},
    {"LVTTL18", "LVTTL 1.8V", {"2mA", "4mA", "6mA", "8mA", "10mA", "12mA", "16mA"}},
    {"LVCMOS15", "LVCMOS 1.5V", {"2mA", "4mA", "6mA", "8mA", "10mA", "12mA", "16mA"}},
    {"LVCMOS12", "LVCMOS 1.2V", {"2mA", "4mA", "6mA", "8mA", "10mA", "12mA"}},
    {"HSTL_12", "HSTL 1.2V", {"8mA", "10mA", "12mA"}},
    {"HSTLI_18", "HSTL Class I 1.8V", {"8mA", "10mA", "12mA"}},
    {"HSTLII_18", "HSTL Class II 1.8V", {"16mA"}},
    {"HSTLII_12", "HSTLII_12", {"16mA"}},
    {"HSTLII", "HSTL Class II", {"16mA"}},
    {"HSTLI", "HSTL Class I", {"8mA", "10mA", "12mA"}},
    {"HCSL", "HCSL", {}},
    {"DSSTL25II", "Differential 2.5-V SSTL Class I", {"16mA"}},
    {"DSSTL25I", "Differential 2.5-V SSTL Class I", {"8mA", "12mA"}},
    {"DSSTL18II", "Differential SSTL 1.8V Class II", {"12mA", "16mA"}},
    {"DSSTL18I", "Differential SSTL 1.8V Class I", {"8mA", "10mA", "12mA"}},
    {"DSSTL15I", "Differential SSTL Class I 1.5V", {"8mA", "10mA", "12mA"}},
    {"DHSTLII", "DHSTL Class II", {}},
    {"DHSTLI", "DHSTL Class I", {}},
    {"DHSTL12II", "DHSTL12II", {"16mA"}},
    {"DHSTL12I", "DHSTL12I", {"8mA", "10mA", "12mA"}},
    {"DHSTL18II", "DHSTL 1.8V Class II", {"16mA"}},
    {"DHSTL18I", "DHSTL 1.8V Class I", {"8mA", "10mA", "12mA"}},
    {"BLVDS25", "Bus LVDS 2.5V", {"8mA", "12mA", "16mA"}},
};

// Standard(kind, index) asks a fresh driver of that kind for the indexth standard; the driver
// handle is dropped at the end of the call while the returned standard is kept.
class IOStandardContract : public test_support::PluginSuite {
protected:
    static DispatchPtr Standard(uint32_t kind, int32_t index) {
        return Call<DispatchPtr>(Driver(kind).get(), kDriverIOStandard, index);
    }
};

// Reads the count member, then asks for each index from 0 to count-1; a count of 0 or below gives
// an empty list. For LVTTL18 the drive list comes back as seven strings, 2mA through 16mA.
std::vector<std::string> Listed(IDispatch* standard, DISPID countId, DISPID valueId) {
    std::vector<std::string> values;
    const int32_t count = Call<int32_t>(standard, countId);
    for (int32_t i = 0; i < count; ++i)
        values.push_back(Call<std::string>(standard, valueId, i));
    return values;
}

TEST_F(IOStandardContract, EveryStandardAnswersItsRowOfTheFamilyTable) {
    DispatchPtr driver = Driver(0);
    // ASSERT stops the test on a wrong count, so the loop below only runs when driver and table
    // have the same 47 rows.
    ASSERT_EQ(Call<int32_t>(driver.get(), kDriverIOStandardCount), int32_t(kFamilyStandards.size()));
    for (size_t id = 0; id < kFamilyStandards.size(); ++id) {
        const StandardRow& row = kFamilyStandards[id];
        SCOPED_TRACE(row.param);
        DispatchPtr standard = Call<DispatchPtr>(driver.get(), kDriverIOStandard, int32_t(id));
        ASSERT_TRUE(standard);
        EXPECT_EQ(Call<std::string>(standard.get(), kGetParamName), row.param);
        EXPECT_EQ(Call<std::string>(standard.get(), kGetDisplayName), row.display);
        EXPECT_EQ(Listed(standard.get(), kGetDriveCount, kGetDriveStrength), row.drives);
        // Every standard offers the same two slew values, SLOW then FAST, whatever its drives.
        EXPECT_EQ(Listed(standard.get(), kGetSlewCount, kGetSlewValue),
                  (std::vector<std::string>{"SLOW", "FAST"}));
    }
}

TEST_F(IOStandardContract, AnswersCrossWithTheirTypes) {
    // Index 25 is LVTTL18, whose drive list has seven entries, so drive index 6 is its last, 16mA.
    DispatchPtr lvttl18 = Standard(0, 25);
    struct Case {
        DISPID id;
        std::vector<Variant> args;
        VARTYPE vt;
    };
    for (const Case& c : std::vector<Case>{{kGetDisplayName, {}, VT_BSTR},
                                           {kGetParamName, {}, VT_BSTR},
                                           {kGetSlewCount, {}, VT_I4},
                                           {kGetSlewValue, {Variant::Int32(0)}, VT_BSTR},
                                           {kGetDriveCount, {}, VT_I4},
                                           {kGetDriveStrength, {Variant::Int32(6)}, VT_BSTR}}) {
        // call_member reports status and result instead of throwing, so each case checks both the
        // status and the variant type of the answer.
        const auto out = call_member(lvttl18.get(), c.id, c.args);
        EXPECT_EQ(out.status, S_OK) << std::hex << c.id;
        EXPECT_EQ(out.result.vt, c.vt) << std::hex << c.id;
    }
    EXPECT_EQ(call_member(lvttl18.get(), kGetDriveStrength, {Variant::Int32(6)}).result.asText(), "16mA");
    // The index arrives from any numeric variant.
    EXPECT_EQ(call_member(lvttl18.get(), kGetDriveStrength, {Variant::Int16(0)}).result.asText(), "2mA");
    // A text holding digits converts to an index as well; text that does not, such as "first"
    // below, is a type mismatch.
    EXPECT_EQ(call_member(lvttl18.get(), kGetDriveStrength, {Variant::Text("1")}).result.asText(), "4mA");
}

TEST_F(IOStandardContract, IndexBeyondTheSetAnswersEmptyWithStatusZero) {
    DispatchPtr lvttl18 = Standard(0, 25);
    // Index 19 is LVDS, which has no drive strengths, so even index 0 is beyond its set.
    DispatchPtr lvds = Standard(0, 19);
    struct Case {
        IDispatch* standard;
        DISPID id;
        int32_t index;
    };
    // Covered: just past the end (7 of 7 drives, 2 of 2 slews), far past, negative, and the 32-bit
    // extremes.
    for (const Case& c : std::vector<Case>{{lvttl18.get(), kGetDriveStrength, 7},
                                           {lvttl18.get(), kGetDriveStrength, 21},
                                           {lvttl18.get(), kGetDriveStrength, -1},
                                           {lvttl18.get(), kGetDriveStrength, INT32_MIN},
                                           {lvttl18.get(), kGetSlewValue, 2},
                                           {lvttl18.get(), kGetSlewValue, INT32_MAX},
                                           {lvds.get(), kGetDriveStrength, 0}}) {
        const auto out = call_member(c.standard, c.id, {Variant::Int32(c.index)});
        EXPECT_EQ(out.status, S_OK) << std::hex << c.id << " " << std::dec << c.index;
        EXPECT_EQ(out.result.vt, VT_BSTR);
        EXPECT_EQ(out.result.asText(), "") << std::hex << c.id << " " << std::dec << c.index;
    }
}

TEST_F(IOStandardContract, BadCallsAnswerTheContractStatus) {
    DispatchPtr standard = Standard(0, 0);
    // GetSlewValue needs its index argument and GetParamName takes none, so a missing or an extra
    // argument is a count error.
    EXPECT_EQ(call_member(standard.get(), kGetSlewValue, {}).status, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call_member(standard.get(), kGetParamName, {Variant::Int32(1)}).status, DISP_E_BADPARAMCOUNT);
    const auto mismatch = call_member(standard.get(), kGetDriveStrength, {Variant::Text("first")});
    EXPECT_EQ(mismatch.status, DISP_E_TYPEMISMATCH);
    // arg_err 0 names the first and only argument as the one that failed.
    EXPECT_EQ(mismatch.arg_err, 0u);
    // Members of drivers and pins are not a standard's.
    for (DISPID id : {0x7AE54, 0x7AEE5, 0x7AEDE, 0})
        EXPECT_EQ(call_member(standard.get(), id, {}).status, E_NOTIMPL) << std::hex << id;
    // Null DISPPARAMS and null out locations for a member without arguments.
    EXPECT_EQ(
        standard->Invoke(kGetParamName, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
        S_OK);
}

TEST_F(IOStandardContract, AnswersItsServiceNameAndItsInterfacesOnly) {
    DispatchPtr standard = Standard(3, 10);
    for (const auto& [name, expected] :
         std::vector<std::pair<std::string, bool>>{{"DeviceIOStandard", true},
                                                   {"deviceiostandard", true},
                                                   {"DevicePin", false},
                                                   {"TarsenDriver", false},
                                                   {"DeviceInformation", false},
                                                   {"", false}}) {
        // Member 0x3FF and ISupportService::SupportsService must give the same answer for each
        // name; matching ignores letter case, and the empty name matches nothing.
        EXPECT_EQ(Call<bool>(standard.get(), 0x3FF, name), expected) << name;
        auto support = standard.query<ISupportService>(IID_ISupportService);
        ASSERT_TRUE(support);
        BStr text(name.c_str());
        // Preset to 5, neither true nor false, so a call that leaves it untouched fails the check.
        VARIANT_BOOL answer = 5;
        EXPECT_EQ(support->SupportsService(text.get(), &answer), S_OK);
        EXPECT_EQ(answer, expected ? VARIANT_TRUE : VARIANT_FALSE) << name;
    }
    // Preset non-null to show that a refused QueryInterface clears the out pointer.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(standard->QueryInterface(IID_IMemoryAccess, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    uint32_t count = 3;
    EXPECT_EQ(standard->GetTypeInfoCount(&count), E_NOTIMPL);
    char16_t name[] = u"GetParamName";
    char16_t* names[] = {name};
    DISPID id = 0;
    // No type information and no name lookup: a host reaches these objects by member identifier
    // only.
    EXPECT_EQ(standard->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
}

TEST_F(IOStandardContract, AllDriversAndPinsHandOutTheSameFortySevenObjects) {
    std::vector<IDispatch*> shared;
    for (int32_t index = 0; index < 47; ++index)
        shared.push_back(Standard(0, index).get());
    // 47 distinct objects, one per standard.
    EXPECT_EQ(std::set<IDispatch*>(shared.begin(), shared.end()).size(), 47u);
    for (uint32_t kind : {1u, 8u, 77u, 155u}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        DispatchPtr driver = Driver(kind);
        for (int32_t index = 0; index < 47; ++index)
            EXPECT_EQ(Call<DispatchPtr>(driver.get(), kDriverIOStandard, index).get(), shared[size_t(index)]);
        EXPECT_FALSE(Call<DispatchPtr>(driver.get(), kDriverIOStandard, 47));
    }
    // Row 0 of the smallest package accepts set A, which starts with SSTL2II.
    DispatchPtr pin = Call<DispatchPtr>(Driver(0).get(), kGetDevicePin, int32_t{0});
    EXPECT_EQ(Call<DispatchPtr>(pin.get(), kPinIOStandard, int32_t{0}).get(), shared[0]);
}

TEST_F(IOStandardContract, HostReferencesNeverEndTheSharedObject) {
    DispatchPtr standard = Standard(0, 19); // LVDS
    IDispatch* raw = standard.get();
    // A host that releases more often than it added must not free an object every driver hands out.
    for (int i = 0; i < 20; ++i)
        raw->Release();
    // After 20 extra releases the object still answers, here through the driver of kind 155.
    EXPECT_EQ(Call<std::string>(Standard(155, 19).get(), kGetParamName), "LVDS");
    // Restores the references taken away above.
    for (int i = 0; i < 20; ++i)
        raw->AddRef();
    void* unknown = nullptr;
    // QueryInterface for IUnknown adds a reference, which the last line gives back.
    ASSERT_EQ(raw->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(raw)); // one identity
    static_cast<IUnknown*>(unknown)->Release();
}

} // namespace
