// The host kit's device manager as the plug-in reaches it: through GetDeviceManager, the family
// manager and the family records.
#include "host/device_manager.h"
#include "hostkit/device_manager.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The manager is one process-wide instance. Resetting it before and after each test keeps families
// and parameters set in one test out of the next.
class DeviceManager : public ::testing::Test {
protected:
    void SetUp() override { hostkit::DeviceManager::instance().reset(); }
    void TearDown() override { hostkit::DeviceManager::instance().reset(); }
};

} // namespace

// Parameters are written through the host kit's family and read back through the plug-in's record.
// Family and parameter names match without regard to case: "testfamily", "FLAG" and "flag" all
// find them.
TEST_F(DeviceManager, FamilyParametersReadAsTextBooleanAndInteger) {
    hostkit::DeviceFamily& family = hostkit::DeviceManager::instance().family("TestFamily");
    family.set_parameter("Flag", "yes");
    // Surrounding spaces are allowed: " -4 " reads as the integer -4.
    family.set_parameter("Count", " -4 ");
    family.set_parameter("Word", "maybe");

    const tarsen::IDeviceFamily record = tarsen::HostDeviceFamily("testfamily");
    ASSERT_TRUE(record.Assigned());
    EXPECT_TRUE(record.HasParameter("FLAG"));
    EXPECT_TRUE(record.ParameterBoolean("flag"));
    // A word that is not a boolean and a parameter that is absent both read as false.
    EXPECT_FALSE(record.ParameterBoolean("Word"));
    EXPECT_FALSE(record.ParameterBoolean("Absent"));
    EXPECT_EQ(record.ParameterText("Word"), "maybe");
    // An absent parameter reads as empty text.
    EXPECT_EQ(record.ParameterText("Absent"), "");
    EXPECT_TRUE(record.HasIntegerParameter("Count"));
    EXPECT_EQ(record.ParameterInteger("Count"), -4);
    EXPECT_FALSE(record.HasIntegerParameter("Word"));
    EXPECT_FALSE(record.HasIntegerParameter("Absent"));
    // Asking for an integer that is not one raises com::DispatchError, whereas HasIntegerParameter
    // just answers false.
    EXPECT_THROW(record.ParameterInteger("Word"), com::DispatchError);
}

// Arria2GX exists right after a reset. Once the manager is made unavailable, neither the manager
// nor any family, known or not, is assigned.
TEST_F(DeviceManager, UnknownFamilyAndMissingManagerGiveEmptyRecords) {
    EXPECT_FALSE(tarsen::HostDeviceFamily("NoSuchFamily").Assigned());
    EXPECT_TRUE(tarsen::HostDeviceFamily("Arria2GX").Assigned()); // known out of the box
    hostkit::DeviceManager::instance().set_available(false);
    EXPECT_FALSE(tarsen::HostDeviceManager().Assigned());
    EXPECT_FALSE(tarsen::HostDeviceFamily("Arria2GX").Assigned());
}

TEST_F(DeviceManager, FamiliesLoadFromAnIniFile) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("families_" + std::to_string(::getpid()) + ".ini"))
            .string();
    // One section for a family that already exists and one for a new family.
    platform::WriteFileText(path, "[Arria2GX]\nND_ActiveDisengage=False\nND_ProgramBitsToIgnore=4\n"
                                  "[Cyclone3]\nNameUsedByVendor=Cyclone III\n");
    hostkit::DeviceManager::instance().load_families(path);
    // The file is removed before the reads, so the values below come from what load_families kept
    // in memory.
    std::filesystem::remove(path);

    const tarsen::IDeviceFamily arria = tarsen::HostDeviceFamily("ARRIA2GX");
    ASSERT_TRUE(arria.Assigned());
    EXPECT_FALSE(arria.ParameterBoolean("ND_ActiveDisengage"));
    EXPECT_EQ(arria.ParameterInteger("ND_ProgramBitsToIgnore"), 4);
    // Loading merges into the existing family: keys absent from the file keep their earlier
    // values.
    EXPECT_EQ(arria.ParameterText("NameUsedByVendor"), "Arria II GX"); // kept from before
    EXPECT_EQ(tarsen::HostDeviceFamily("cyclone3").ParameterText("NameUsedByVendor"), "Cyclone III");
    // The file is gone by now, so loading it again throws std::runtime_error.
    EXPECT_THROW(hostkit::DeviceManager::instance().load_families(path), std::runtime_error);
}

TEST(DeviceManagerWords, BooleanAndDecimalReading) {
    // Boolean words match without regard to case and with surrounding spaces trimmed. Only 1 and 0
    // are accepted as digits, so 2 and -1 are neither true nor false.
    for (const char* yes : {"1", "True", "TRUE", "yes", "On", " true "})
        EXPECT_EQ(hostkit::parse_boolean_word(yes), true) << yes;
    for (const char* no : {"0", "False", "no", "OFF"})
        EXPECT_EQ(hostkit::parse_boolean_word(no), false) << no;
    for (const char* neither : {"", "2", "truth", "-1"})
        EXPECT_FALSE(hostkit::parse_boolean_word(neither).has_value()) << neither;
    // The whole int32 range is accepted, and 2147483648, one past the maximum, is rejected. A lone
    // sign, an exponent, hex, a doubled sign and inner spaces are rejected too.
    EXPECT_EQ(hostkit::parse_decimal("2147483647"), 2147483647);
    EXPECT_EQ(hostkit::parse_decimal("-2147483648"), INT32_MIN);
    for (const char* bad : {"", "+", "-", "2147483648", "1e3", "0x1", "+-1", "1 2"})
        EXPECT_FALSE(hostkit::parse_decimal(bad).has_value()) << bad;
}
