// The shared I/O-standard objects, called through their dispatch interface by member identifier.
#include "../support/io_standard_members.h"
#include "driver/pins/device_io_standard_data.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace com;
using namespace tarsen;

namespace {

using namespace test_support; // I/O-standard members

// Looks the standard up by parameter name and returns the object for that id. A name that is not
// found fails the current test with the name in the message, but the lookup still goes on. For id
// -1, DeviceIOStandard gives nullptr (see the distinct-objects test).
IDispatch* Standard(const std::string& paramName) {
    const int id = FindIOStandard(paramName);
    EXPECT_GE(id, 0) << paramName;
    return DeviceIOStandard(id);
}

// Asks for the count first, then fetches indices 0 to count-1, so the list keeps the object's own
// index order. A count of zero gives an empty vector.
std::vector<std::string> Drives(IDispatch* standard) {
    std::vector<std::string> names;
    const int32_t count = Call<int32_t>(standard, kGetDriveCount);
    for (int32_t i = 0; i < count; ++i)
        names.push_back(Call<std::string>(standard, kGetDriveStrength, i));
    return names;
}

TEST(SetMembers, SelectsByCountOfSetBitsAndNothingForNegativeOrBeyond) {
    // Bits 1, 2, 5 and 7 are set. Over a range of 8 that is 4 members, at positions 1, 2, 5 and 7.
    // A range of 3 keeps bits 0 to 2, leaving positions 1 and 2. A range of 5 also leaves only
    // those two, so member index 2 is -1.
    constexpr uint64_t set = 0b1010'0110;
    static_assert(SetMemberCount(set, 8) == 4);
    static_assert(SetMemberCount(set, 3) == 2); // positions beyond the range are ignored
    static_assert(SetMemberPosition(set, 8, 0) == 1);
    static_assert(SetMemberPosition(set, 8, 3) == 7);
    static_assert(SetMemberPosition(set, 8, 4) == -1);
    static_assert(SetMemberPosition(set, 5, 2) == -1);
    static_assert(SetMemberPosition(set, 8, -1) == -1);
    static_assert(SetMemberPosition(0, 47, 0) == -1);
    SUCCEED();
}

TEST(IOStandardObjects, OneDistinctObjectPerStandardWithItsOwnParameterName) {
    std::set<IDispatch*> objects;
    std::set<std::string> names;
    for (int id = 0; id < kDeviceIOStandardCount; ++id) {
        IDispatch* standard = DeviceIOStandard(id);
        ASSERT_NE(standard, nullptr) << id;
        objects.insert(standard);
        names.insert(Call<std::string>(standard, kGetParamName));
    }
    // The loop inserted one object and one name per id. Sets of 47 show that no two ids share an
    // object or a parameter name. Ids -1 and 47 fall outside and give nullptr.
    EXPECT_EQ(objects.size(), 47u);
    EXPECT_EQ(names.size(), 47u);
    EXPECT_EQ(DeviceIOStandard(-1), nullptr);
    EXPECT_EQ(DeviceIOStandard(47), nullptr);
    EXPECT_EQ(Call<std::string>(DeviceIOStandard(sSSTL2II), kGetParamName), "SSTL2II");
    EXPECT_EQ(Call<std::string>(DeviceIOStandard(sBLVDS25), kGetParamName), "BLVDS25");
}

TEST(IOStandardObjects, DisplayNamesComeFromTheSharedVocabulary) {
    struct Case {
        const char* param;
        const char* display;
    };
    // Two standards share one display name, so only the parameter name tells them apart;
    // Standard() looks up by that name.
    for (const Case& c : std::vector<Case>{
             {"SSTL2II", "SSTL2 Class II"},
             {"SSTL15I", "SSTL Class I 1.5V"},
             {"PCML25", "Differential 2.5-V Pseudo Current Mode Logic"},
             {"RSDS25_E_1R", "RSDS25 External One-Resistor"},
             {"LVTTL30", "LVTTL30"},
             {"BLVDS25", "Bus LVDS 2.5V"},
             // Two standards share one display name.
             {"DSSTL25II", "Differential 2.5-V SSTL Class I"},
             {"DSSTL25I", "Differential 2.5-V SSTL Class I"},
         })
        EXPECT_EQ(Call<std::string>(Standard(c.param), kGetDisplayName), c.display) << c.param;
}

// Drive counts here range from seven down to none. An empty list means the count member answered
// zero.
TEST(IOStandardObjects, DriveStrengthsInVocabularyOrder) {
    EXPECT_EQ(Drives(Standard("LVTTL18")),
              (std::vector<std::string>{"2mA", "4mA", "6mA", "8mA", "10mA", "12mA", "16mA"}));
    EXPECT_EQ(Drives(Standard("LVCMOS12")),
              (std::vector<std::string>{"2mA", "4mA", "6mA", "8mA", "10mA", "12mA"}));
    EXPECT_EQ(Drives(Standard("BLVDS25")), (std::vector<std::string>{"8mA", "12mA", "16mA"}));
    EXPECT_EQ(Drives(Standard("LVCMOS33")), (std::vector<std::string>{"2mA"}));
    EXPECT_TRUE(Drives(Standard("LVDS")).empty());
    EXPECT_TRUE(Drives(Standard("LVCMOS25")).empty());
}

TEST(IOStandardObjects, EveryStandardOffersSlowThenFast) {
    for (int id = 0; id < kDeviceIOStandardCount; ++id) {
        IDispatch* standard = DeviceIOStandard(id);
        // ASSERT stops the loop at the first standard without exactly two slews, before indices 0
        // and 1 are read.
        ASSERT_EQ(Call<int32_t>(standard, kGetSlewCount), 2) << id;
        EXPECT_EQ(Call<std::string>(standard, kGetSlewValue, 0), "SLOW");
        EXPECT_EQ(Call<std::string>(standard, kGetSlewValue, 1), "FAST");
    }
}

// LVTTL18 has seven drives (indices 0 to 6) and two slews, so 7 and 2 are the first indices past
// the end. Out-of-range indices return an empty string instead of throwing, unlike the unknown
// member in the next test.
TEST(IOStandardObjects, IndexOutsideTheSetAnswersEmptyWithStatusZero) {
    IDispatch* lvttl18 = Standard("LVTTL18");
    for (int32_t index : {7, 21, 1000, -1, INT32_MIN})
        EXPECT_EQ(Call<std::string>(lvttl18, kGetDriveStrength, index), "") << index;
    for (int32_t index : {2, 3, -1})
        EXPECT_EQ(Call<std::string>(lvttl18, kGetSlewValue, index), "") << index;
    EXPECT_EQ(Call<std::string>(Standard("LVDS"), kGetDriveStrength, 0), "");
}

TEST(IOStandardObjects, AnswerTheirServiceNameOnly) {
    IDispatch* standard = DeviceIOStandard(0);
    // Member 0x3FF takes a service name and answers true only for this object's own service name
    // among those tried.
    EXPECT_TRUE(Call<bool>(standard, 0x3FF, std::string("deviceiostandard")));
    EXPECT_FALSE(Call<bool>(standard, 0x3FF, std::string("DevicePin")));
    EXPECT_FALSE(Call<bool>(standard, 0x3FF, std::string("TarsenDriver")));
    EXPECT_THROW(Call<std::string>(standard, 0x7AE54), DispatchError); // a driver member: not known here
}

// Five Release calls with no matching AddRef, and the object still answers. The five AddRef calls
// then restore the count.
TEST(IOStandardObjects, HostReferencesNeverEndTheSharedObject) {
    IDispatch* standard = DeviceIOStandard(sLVDS);
    // A host that releases more than it added must not free an object every driver hands out.
    for (int i = 0; i < 5; ++i)
        standard->Release();
    EXPECT_EQ(Call<std::string>(DeviceIOStandard(sLVDS), kGetParamName), "LVDS");
    for (int i = 0; i < 5; ++i)
        standard->AddRef();
    void* unknown = nullptr;
    // QueryInterface for IUnknown returns the same pointer and, by COM convention, adds a
    // reference, which the Release below gives back.
    ASSERT_EQ(standard->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(standard));
    static_cast<IUnknown*>(unknown)->Release();
}

TEST(IOStandardObjects, SetSelectionHandsOutTheSharedObjects) {
    const TDeviceIOStandardSet setE = IOStandardSet({sPCML25, sPCML15, sPCML12, sLVPECL, sLVDS, sHCSL});
    EXPECT_EQ(IOStandardCountOf(setE), 6);
    // Index 0 and index 5 of the six-member set map to PCML25 and HCSL, and they are the same
    // shared objects DeviceIOStandard hands out. Indices 6 and -1 give an empty handle.
    EXPECT_EQ(IOStandardOf(setE, 0).get(), DeviceIOStandard(sPCML25));
    EXPECT_EQ(IOStandardOf(setE, 5).get(), DeviceIOStandard(sHCSL));
    EXPECT_FALSE(IOStandardOf(setE, 6));
    EXPECT_FALSE(IOStandardOf(setE, -1));
    EXPECT_EQ(IOStandardCountOf(kAllDeviceIOStandards), 47);
    // Setting every bit still counts 47 standards. Excluding five leaves 42.
    EXPECT_EQ(IOStandardCountOf(~TDeviceIOStandardSet{0}), 47); // bits beyond the 47 standards ignored
    const TDeviceIOStandardSet setA = AllIOStandardsExcept({sPCML25, sPCML15, sPCML12, sLVPECL, sHCSL});
    EXPECT_EQ(IOStandardCountOf(setA), 42);
}

} // namespace
