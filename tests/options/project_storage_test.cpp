// Option sets stored in a host project: what is written, what is read back, and that it survives the
// host closing the project (the project file is all that is left).
#include "fake_install.h"
#include "hostkit/project.h"
#include "options_fixture.h"

#include <gtest/gtest.h>

using namespace tarsen;
using namespace testing_support;

namespace {

// The project section under which these option sets are stored.
constexpr const char* kSection = "Translate DesignQuartus_sh";
// Technique is an enum with default Balanced, Seed an integer, Physical a boolean shown as OFF/ON,
// and Skip a value-only option without a command.
constexpr const char* kOptions = R"(<o><section Id="S">
  <option id="Technique"><kind>enum</kind><values>Speed,Balanced,Area</values><default_value>Balanced</default_value><command>t</command></option>
  <option id="Seed"><kind>integer</kind><default_value>1</default_value><command>s</command></option>
  <option id="Physical"><values>OFF,ON</values><default_value>False</default_value><command>p</command></option>
  <option id="Skip"><valueonly/><default_value>False</default_value></option>
</section></o>)";

// The project registry is emptied before and after each test, so a project opened by an earlier
// test is not found again; FreshHost does the same for the host.
class ProjectStorage : public ::testing::Test {
protected:
    ProjectStorage() { hostkit::Projects::instance().reset(); }
    ~ProjectStorage() override { hostkit::Projects::instance().reset(); }
    // Each call opens the path through the registry, so within a test it yields the same project
    // until restart().
    THostObject project() {
        return THostObject(com::DispatchPtr(hostkit::Projects::instance().open(path()).get()));
    }
    std::string path() const { return folder.str() + "design.PrjFpg"; }
    // The host closes the project: only the file remains.
    void restart() { hostkit::Projects::instance().reset(); }

    // Edit as the options editor does: every option held, those without an own value at the default.
    static void hold_all(TFPGAOptions& set) {
        for (int32_t i = 0; i < set.GetOptionCount(); ++i) {
            auto* o = set.GetOptionAt(i);
            o->TemporaryActive = true;
            o->TemporaryUnspecified = !o->WasLoaded;
            o->TemporaryValue = o->GetValue();
        }
    }

    FreshHost host;
    TempFolder folder;
};

TEST_F(ProjectStorage, EditedValuesSurviveARestart) {
    auto set = options_from(kOptions);
    hold_all(*set);
    set->GetOption("Technique")->SetValue("Speed");
    set->GetOption("Seed")->SetValue("42");
    set->GetOption("Physical")->SetValue("ON");
    // AdvancedMode is saved with the options and read back.
    set->AdvancedMode = true;
    set->SaveToProject(project(), kSection);

    restart();
    auto reread = options_from(kOptions);
    reread->LoadFromProject(project(), kSection);
    EXPECT_EQ(reread->GetOption("Technique")->GetValue(), "Speed");
    EXPECT_EQ(reread->GetOption("Seed")->GetValue(), "42");
    EXPECT_EQ(reread->GetOption("Physical")->GetValue(), "ON");
    // Physical comes back as the display word ON and still counts as true.
    EXPECT_TRUE(dynamic_cast<TFPGAOption_Boolean*>(reread->GetOption("Physical"))->GetIsTrue());
    // Skip was never set, so nothing is stored for it: default False, not loaded.
    EXPECT_EQ(reread->GetOption("Skip")->GetValue(), "False");
    for (const char* name : {"Technique", "Seed", "Physical"})
        EXPECT_TRUE(reread->GetOption(name)->WasLoaded) << name;
    EXPECT_FALSE(reread->GetOption("Skip")->WasLoaded);
    // Loading also sets the temporary value from what was stored.
    EXPECT_EQ(reread->GetOption("Seed")->TemporaryValue, "42");
    EXPECT_TRUE(reread->AdvancedMode);
}

TEST_F(ProjectStorage, DefaultChoicesAndUnheldOptionsAreRemoved) {
    auto set = options_from(kOptions);
    hold_all(*set);
    set->GetOption("Seed")->SetValue("42");
    set->GetOption("Technique")->SetValue("Area");
    set->SaveToProject(project(), kSection);
    auto p = hostkit::Projects::instance().open(path());
    EXPECT_TRUE(p->has_option(kSection, "Seed"));
    EXPECT_FALSE(p->has_option(kSection, "Skip")); // never written

    // Both an unspecified value and an option no longer held remove the name on the next save,
    // while the advanced flag is still written.
    set->GetOption("Seed")->TemporaryUnspecified = true;  // back to the default
    set->GetOption("Technique")->TemporaryActive = false; // not held by the editor
    set->SaveToProject(project(), kSection);
    EXPECT_FALSE(p->has_option(kSection, "Seed"));
    EXPECT_FALSE(p->has_option(kSection, "Technique"));
    EXPECT_EQ(p->read_option(kSection, "AdvancedOptionsEnabled"), "False");

    restart();
    auto reread = options_from(kOptions);
    // Loading resets an option with nothing stored to its default, overwriting the 99 set before.
    reread->GetOption("Seed")->SetValue("99");
    reread->LoadFromProject(project(), kSection);
    EXPECT_EQ(reread->GetOption("Seed")->GetValue(), "1"); // nothing stored: the default
    EXPECT_FALSE(reread->GetOption("Seed")->WasLoaded);
}

TEST_F(ProjectStorage, StoredValueEqualToTheDefaultIsNotCountedAsLoaded) {
    auto p = hostkit::Projects::instance().open(path());
    // Written straight into the project: Balanced equals Technique's default, so only Seed counts
    // as loaded.
    p->write_option(kSection, "Technique", "Balanced");
    p->write_option(kSection, "Seed", "7");
    p->write_option(kSection, "AdvancedOptionsEnabled", "true");
    auto set = options_from(kOptions);
    set->LoadFromProject(project(), kSection);
    EXPECT_FALSE(set->GetOption("Technique")->WasLoaded);
    EXPECT_TRUE(set->GetOption("Seed")->WasLoaded);
    EXPECT_TRUE(set->AdvancedMode); // any case
}

// A boolean whose default is one of its display values: a stored value that means the default is not an
// own value, whichever form (display value in any case, or the logical word) it was stored in.
TEST_F(ProjectStorage, BooleanDisplayValuesCompareWithTheDefaultByMeaning) {
    // Power's default is the display word On; a value picks the command with its id, and the
    // default value gives the command_default line.
    constexpr const char* kPower = R"(<o><section Id="S">
  <option id="Power"><values>Off,On</values><default_value>On</default_value>
    <command id="On">power on</command><command id="Off">power off</command>
    <command_default>power default</command_default></option>
</section></o>)";
    const struct {
        const char* stored;
        bool loaded;
        const char* line;
    } cases[] = {
        {"On", false, "power default"}, {"on", false, "power default"}, {"True", false, "power default"},
        {"Off", true, "power off"},     {"FALSE", true, "power off"},
    };
    // Each case overwrites Power in the same registered project, then loads a new set. On, on and
    // True mean the default, give the default line and are not loaded; Off and FALSE are own
    // values and give the Off command.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        hostkit::Projects::instance().open(path())->write_option(kSection, "Power", c.stored);
        auto set = options_from(kPower);
        set->LoadFromProject(project(), kSection);
        const TFPGAOption_Abstract* power = set->GetOption("Power");
        EXPECT_EQ(power->WasLoaded, c.loaded);
        EXPECT_EQ(power->GetValueFor(true), c.line);
    }
}

// Line breaks, tabs and the hash itself are stored as # with two hex digits, so the stored text
// has none of them; quotes and other characters stay as they are.
TEST_F(ProjectStorage, CustomTextsAreEncodedLineBreaksAndHashes) {
    auto set = options_from(kOptions);
    set->CustomUser_Cmd = "set_global_assignment -name A 1\r\nset_global_assignment -name B \"#2\"\n";
    set->CustomUser_Scr = "\t--64bit";
    set->SaveToProject(project(), kSection);
    auto p = hostkit::Projects::instance().open(path());
    EXPECT_EQ(p->read_option(kSection, "CustomOptionsUser_Cmd"),
              "set_global_assignment -name A 1#0D#0Aset_global_assignment -name B \"#232\"#0A");
    EXPECT_EQ(p->read_option(kSection, "CustomOptionsUser_Scr"), "#09--64bit");

    restart();
    auto reread = options_from(kOptions);
    reread->LoadFromProject(project(), kSection);
    EXPECT_EQ(reread->CustomUser_Cmd, set->CustomUser_Cmd);
    EXPECT_EQ(reread->CustomUser_Scr, set->CustomUser_Scr);
}

// Decoding turns # plus two hex digits, in either case, into that byte and leaves any other # as
// it is. #4 has too few digits and #zz1 none; in ##23 the first # is kept before #23 decodes.
TEST(StoredTextEncoding, DecodingKeepsHashesThatAreNotCodes) {
    struct Case {
        const char* stored;
        const char* text;
    };
    const Case cases[] = {
        {"#0D#0A", "\r\n"}, {"#23", "#"},      {"#41#62", "Ab"}, {"#4", "#4"}, {"#", "#"},
        {"#zz1", "#zz1"},   {"a#0ab", "a\nb"}, {"##23", "##"},   {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeStoredText(c.stored), c.text) << c.stored;
    // Every byte from 1 to 127 must survive encoding then decoding.
    const std::string all = [] {
        std::string s;
        for (int c = 1; c < 128; ++c)
            s += char(c);
        return s;
    }();
    EXPECT_EQ(DecodeStoredText(EncodeStoredText(all)), all);
    // Codes are written with upper-case digits.
    EXPECT_EQ(EncodeStoredText("a#b\x1f"), "a#23b#1F");
}

// An empty host object has no project, so load and save return without touching the set, and Seed
// keeps 5.
TEST_F(ProjectStorage, WithoutProjectNothingHappens) {
    auto set = options_from(kOptions);
    set->GetOption("Seed")->SetValue("5");
    set->LoadFromProject(THostObject(), kSection);
    set->SaveToProject(THostObject(), kSection);
    EXPECT_EQ(set->GetOption("Seed")->GetValue(), "5");
}

// Saved under one section, then loaded from another: nothing is found there, so Seed is at its
// default 1.
TEST_F(ProjectStorage, SectionsAreSeparate) {
    auto script = options_from(kOptions);
    hold_all(*script);
    script->GetOption("Seed")->SetValue("11");
    script->SaveToProject(project(), kSection);
    auto timing = options_from(kOptions);
    timing->LoadFromProject(project(), "Timing AnalysisQuartus_Tan");
    EXPECT_EQ(timing->GetOption("Seed")->GetValue(), "1");
}

} // namespace
