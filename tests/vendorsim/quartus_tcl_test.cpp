/*
 * Checks the settings reader. read_settings parses Tcl assignment commands into a QuartusProject,
 * which answers global and pin-location lookups, and settings_text writes the assignments back
 * out. check_assignment validates a single assignment. Every rejected line throws
 * std::runtime_error, and its message starts with the file name passed to read_settings.
 */
#include "vendorsim/quartus_tcl.h"

#include <gtest/gtest.h>

namespace vendorsim {
namespace {

TEST(QuartusSettings, ReadAsTheVendorWritesThem) {
    QuartusProject project("/tmp", "blinky", "blinky");
    // The input mixes a comment, a CRLF ending, a lowercase assignment name, a lowercase pin
    // letter, a braced target, an instance assignment, a section-scoped assignment and a repeated
    // DEVICE.
    project.read_settings("# comment\n"
                          "set_global_assignment -name FAMILY \"Arria II GX\"\r\n"
                          "set_global_assignment -name device EP2AGX45CU17C4\n"
                          "set_location_assignment PIN_a5 -to led[0]\n"
                          "set_location_assignment PIN_B5 -to {led[1]}\n"
                          "set_instance_assignment -name IO_STANDARD \"2.5 V\" -to led[0]\n"
                          "set_global_assignment -name FMAX_REQUIREMENT \"50 MHz\" -section_id clk\n"
                          "set_global_assignment -name DEVICE EP2AGX65CU17C4\n",
                          "blinky.qsf");
    // The carriage return of the CRLF line is not part of the value.
    EXPECT_EQ(project.global("FAMILY"), "Arria II GX");
    EXPECT_EQ(project.global("DEVICE"), "EP2AGX65CU17C4") << "a later assignment replaces an earlier one";
    // Pin names are stored in upper case, so PIN_a5 reads back as PIN_A5.
    EXPECT_EQ(project.location_of("led[0]"), "PIN_A5");
    EXPECT_EQ(project.location_of("led[1]"), "PIN_B5");
    // An unassigned pin gives a value that tests false, not an empty pin name.
    EXPECT_FALSE(project.location_of("led[2]"));
    EXPECT_FALSE(project.global("FMAX_REQUIREMENT")) << "an assignment of a section is not the global one";

    // What is written reads back the same.
    QuartusProject again("/tmp", "blinky", "blinky");
    // Only the text from the first set_ command on is compared, so whatever header comes before
    // the assignments stays out of the check.
    again.read_settings(project.settings_text("Version 9.1"), "again.qsf");
    EXPECT_EQ(again.settings_text("Version 9.1").substr(again.settings_text("Version 9.1").find("set_")),
              project.settings_text("Version 9.1").substr(project.settings_text("Version 9.1").find("set_")));
}

TEST(QuartusSettings, BadSettingsNameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each case fails for one reason: an illegal value for a known name, a missing required
    // option, an unknown option, an unbalanced brace, or a command that is not an assignment, such
    // as project_new or exec.
    for (const Case& c :
         {Case{"set_global_assignment -name DEVICE EP9XYZ\n", "Illegal value (EP9XYZ) for DEVICE"},
          Case{"set_global_assignment -name FAMILY Cyclone\n", "Illegal value (Cyclone) for FAMILY"},
          Case{"set_global_assignment FAMILY x\n", "-name is required"},
          Case{"set_location_assignment PIN_A5\n", "-to is required"},
          Case{"set_global_assignment -name X -bogus 1 2\n", "unknown option -bogus"},
          Case{"set_global_assignment -name X {unclosed\n", "missing close-brace"},
          Case{"project_new evil\n", "invalid command name \"project_new\""},
          Case{"exec touch /tmp/never\n", "invalid command name \"exec\""}}) {
        QuartusProject project("/tmp", "p", "p");
        try {
            project.read_settings(c.text, "p.qsf");
            // ADD_FAILURE rather than FAIL, so the remaining cases still run.
            ADD_FAILURE() << c.text << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message starts with the file name given to read_settings, not with any name from
            // the text.
            EXPECT_TRUE(std::string(e.what()).starts_with("p.qsf")) << e.what();
        }
    }
}

TEST(QuartusSettings, DeviceNamesWithOrWithoutTheLeadFreeSuffixArePartsOfTheFamily) {
    // A device name is accepted with the trailing N, in lower case, or as AUTO. A family name is
    // accepted in another case, without spaces, or with underscores in place of spaces.
    for (const char* device : {"EP2AGX45CU17C4", "EP2AGX45CU17C4N", "ep2agx260ff35i5", "AUTO"}) {
        // Only kind, name and value are filled in; the other three fields are empty.
        EXPECT_NO_THROW(check_assignment({Assignment::Kind::Global, "DEVICE", device, "", "", ""})) << device;
    }
    for (const char* family : {"Arria II GX", "ARRIA II GX", "Arria2GX", "Arria_II_GX"}) {
        EXPECT_NO_THROW(check_assignment({Assignment::Kind::Global, "FAMILY", family, "", "", ""})) << family;
    }
}

} // namespace
} // namespace vendorsim
