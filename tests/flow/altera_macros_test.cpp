// The template macros of the Altera stages: the rules for each value and their replacement in order.
#include "driver/device_arria2gx_driver.h"
#include "flow/altera_macros.h"
#include "hostkit/device_manager.h"
#include "hostkit/project.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace tarsen;

// VendorDeviceName removes one trailing uppercase N and nothing else. A lowercase n is kept, a
// name without the N is returned unchanged, and an empty name stays empty.
TEST(AlteraMacros, DeviceNameLosesItsLeadFreeN) {
    EXPECT_EQ(VendorDeviceName("EP2AGX45CU17C4N"), "EP2AGX45CU17C4");
    EXPECT_EQ(VendorDeviceName("EP2AGX45CU17C4"), "EP2AGX45CU17C4");
    EXPECT_EQ(VendorDeviceName("EP2AGX45CU17C4n"), "EP2AGX45CU17C4n"); // exact case
    EXPECT_EQ(VendorDeviceName(""), "");
}

// The dollar sign is tested before the hex prefix. "$0x1A2B" loses "$" and then "0x", giving
// "1A2B". In "0x$1A2B" only "0x" is removed, because "$" is no longer first once the dollar step
// has run, so "$1A2B" is left. An uppercase "0X" is not a prefix and stays.
TEST(AlteraMacros, UserIdDropsDollarThenHexPrefix) {
    struct Case {
        const char* text;
        const char* id;
    };
    const Case cases[] = {{"$0x1A2B", "1A2B"},  {"0x$1A2B", "$1A2B"}, {"$1A2B", "1A2B"},
                          {"0X1A2B", "0X1A2B"}, {"1A2B", "1A2B"},     {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(VendorUserID(c.text), c.id) << c.text;
}

// The macro is "#" for versions up to and including 5.1 and empty above. A suffix such as "sp1"
// does not lift "5.1" above the limit. "10.1" is read as a number, not compared as text. Empty or
// non-numeric versions give an empty macro.
TEST(AlteraMacros, TimeQuestFileIsCommentedOutUpToVersion51) {
    struct Case {
        const char* version;
        const char* macro;
    };
    const Case cases[] = {{"5.1", "#"}, {"5.0", "#"}, {"4.2", "#"}, {"5.1sp1", "#"}, {"5.2", ""},
                          {"9.1", ""},  {"10.1", ""}, {"", ""},     {"abc", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(AddTimeQuestFileMacro(c.version), c.macro) << c.version;
}

// Surrounding spaces and tabs are trimmed. Macro names match without regard to case, so
// ".replaceprojectname" is replaced. Each macro is substituted in one pass, in table order.
TEST(AlteraMacros, ReplacedInTableOrderWithoutCaseAfterTrimming) {
    TAlteraMacroValues values;
    values.DeviceFamilyName = "Arria II GX";
    values.DeviceName = "EP2AGX45CU17C4";
    values.ProjectName = "blinky";
    values.UserID = "1A2B";
    values.ShortUserID = "1A2B";
    values.EnablePLDFlow = "0";
    values.OptimizationFlag = ".ReplaceProjectName_opt"; // replaced after the project name: stays
    values.ConfigSchemeFlag = "SCHEME";
    values.ConfigDeviceFlag = "CONFDEV";
    values.AddTimeQuestFile = "#";
    // A macro may run straight into following text, as ".ReplaceAddTimeQuestFileset_x" becomes
    // "#set_x" on the next call.
    EXPECT_EQ(ReplaceAlteraMacros("  project_new .replaceprojectname -family \".ReplaceDeviceFamilyName\"\t",
                                  values),
              "project_new blinky -family \"Arria II GX\"");
    EXPECT_EQ(
        ReplaceAlteraMacros(".ReplaceOptimizationFlag .ReplaceConfigSchemeFlag .ReplaceConfigDeviceFlag "
                            ".ReplaceUserID/.ReplaceShortUserID .ReplaceEnablePLDFlow "
                            ".ReplaceAddTimeQuestFileset_x .ReplaceDeviceName",
                            values),
        ".ReplaceProjectName_opt SCHEME CONFDEV 1A2B/1A2B 0 #set_x EP2AGX45CU17C4");
}

// The DeviceManager singleton is reset both before and after each test, so a family edited or
// removed here cannot leak into other tests. The project file at path is deleted afterwards.
class AlteraMacroValuesTest : public ::testing::Test {
protected:
    void SetUp() override { hostkit::DeviceManager::instance().reset(); }
    void TearDown() override {
        hostkit::DeviceManager::instance().reset();
        std::filesystem::remove(path);
    }
    // The process id keeps the file name apart from runs of this test in other processes. The
    // project name below is this file name without its extension.
    const std::string path = platform::TempFolder() + "macros_" + std::to_string(getpid()) + ".PrjFpg";
    TDevice_Arria2GXDriver driver{static_cast<TDeviceKind>(0)};
};

TEST_F(AlteraMacroValuesTest, FromTheDriverTheFamilyRecordAndTheProject) {
    auto project = hostkit::make_object<hostkit::Project>(path);
    // The project's user id goes through the same stripping as VendorUserID, so "$0xCAFE" becomes
    // "CAFE".
    project->set_user_id("$0xCAFE");
    hostkit::DeviceFamily& family = hostkit::DeviceManager::instance().family("Arria2GX");
    // OptimizationFlag is taken from the family record's parameter.
    family.set_parameter("OptimizationFlag", "OPTIMIZATION_TECHNIQUE");

    // Passing true sets EnablePLDFlow to "1". Version "9.1" is above 5.1, so AddTimeQuestFile is
    // empty.
    const TAlteraMacroValues values =
        AlteraMacroValues(ITarsenDriver(driver.AsDispatch()),
                          IProject(static_cast<com::IDispatch*>(project.get())), true, "9.1");
    EXPECT_EQ(values.DeviceFamilyName, "Arria II GX"); // the family's name for the vendor
    EXPECT_EQ(values.DeviceName, "EP2AGX45CU17C4");
    EXPECT_EQ(values.ProjectName, "macros_" + std::to_string(getpid()));
    EXPECT_EQ(values.UserID, "CAFE");
    EXPECT_EQ(values.ShortUserID, "CAFE");
    EXPECT_EQ(values.EnablePLDFlow, "1");
    EXPECT_EQ(values.OptimizationFlag, "OPTIMIZATION_TECHNIQUE");
    EXPECT_EQ(values.ConfigSchemeFlag, "cyclone_configuration_scheme");
    EXPECT_EQ(values.ConfigDeviceFlag, "cyclone_configuration_device");
    EXPECT_EQ(values.AddTimeQuestFile, "");
}

TEST_F(AlteraMacroValuesTest, WithoutFamilyRecordOrProjectTheFlagsAndProjectTextsAreEmpty) {
    // With the family record removed, the family name falls back to the driver's own name, and
    // every flag read from the record is empty.
    hostkit::DeviceManager::instance().remove_family("Arria2GX");
    const TAlteraMacroValues values =
        AlteraMacroValues(ITarsenDriver(driver.AsDispatch()), IProject(), false, "5.1");
    EXPECT_EQ(values.DeviceFamilyName, "Arria2GX"); // the driver's own family name
    EXPECT_EQ(values.ProjectName, "");
    EXPECT_EQ(values.UserID, "");
    EXPECT_EQ(values.EnablePLDFlow, "0");
    EXPECT_EQ(values.OptimizationFlag, "");
    EXPECT_EQ(values.ConfigSchemeFlag, "");
    EXPECT_EQ(values.ConfigDeviceFlag, "");
    EXPECT_EQ(values.AddTimeQuestFile, "#");

    // With no driver either, the device texts are empty as well.
    const TAlteraMacroValues unbound = AlteraMacroValues(ITarsenDriver(), IProject(), false, "");
    EXPECT_EQ(unbound.DeviceFamilyName, "");
    EXPECT_EQ(unbound.DeviceName, "");
}

} // namespace
