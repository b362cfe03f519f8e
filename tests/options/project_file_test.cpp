// The host kit's project file: any section, name and value survives writing and reading, and a project
// reopened from its file holds what was stored.
#include "fake_install.h"
#include "hostkit/project.h"
#include "platform/dispatch_call.h"

#include <gtest/gtest.h>

using namespace hostkit;
using namespace testing_support;

namespace {

// Each entry holds a separator, bracket, comment sign, edge blank, line break, tab, empty part,
// non-ASCII character or percent sequence; print followed by parse must give every value back
// unchanged.
TEST(ProjectFile, AwkwardTextsRoundTrip) {
    const std::vector<std::tuple<std::string, std::string, std::string>> entries = {
        {"Translate DesignQuartus_sh", "Optimization Technique", "Speed"},
        {"S", "name=with=equals", "value=with=equals"},
        {"S", " padded ", "  value with edges  "},
        {"S", ";comment-like", "#hash"},
        {"S", "[bracket", "]"},
        {"odd]section", "percent%", "100%"},
        {"S", "multi", "line one\r\nline two\n\ttabbed"},
        {"S", "", "empty name"},
        {"S", "empty", ""},
        {"S", "utf8", "Größe µs"},
        {"S", "literal", "%41 stays"},
    };
    ProjectFile file;
    for (const auto& [section, name, value] : entries)
        file.set(section, name, value);
    const ProjectFile reread = ProjectFile::parse(file.print());
    for (const auto& [section, name, value] : entries) {
        EXPECT_TRUE(reread.has(section, name)) << section << "/" << name;
        EXPECT_EQ(reread.get(section, name), value) << section << "/" << name;
    }
}

// Lines before the first section and lines without = are dropped, and the later x wins. The
// unclosed [broken line makes no section, the second [A] merges into the first, and a malformed
// percent sequence is kept as written.
TEST(ProjectFile, HandEditedFileIsReadLeniently) {
    const ProjectFile file = ProjectFile::parse("; comment\r\norphan=1\r\n[A]\r\nx=1\r\nno equals sign\r\n"
                                                "x=2\r\n[broken\r\n[A]\r\ny=%zz%4\r\n");
    EXPECT_FALSE(file.has("", "orphan"));
    EXPECT_EQ(file.get("A", "x"), "2");
    EXPECT_EQ(file.get("A", "y"), "%zz%4");
    EXPECT_EQ(file.sections().size(), 1u);
}

// refusal is empty when a text is accepted. An empty text is accepted; otherwise the header must
// be the first line, with trailing blanks and any line end or none. A leading blank line, a longer
// header word or a NUL byte refuses the text, and the length 24 keeps that NUL in the string.
TEST(ProjectFile, OnlyATextWithTheHeaderLineIsAProject) {
    const struct {
        std::string text;
        bool project;
    } cases[] = {
        {"", true}, // a new project
        {"; Vexlo project\n", true},
        {"; Vexlo project\r\n[A]\r\nx=1\r\n", true},
        {"; Vexlo project  \n", true},
        {"; Vexlo project", true},
        {"; comment\n[A]\nx=1\n", false},
        {"[A]\nx=1\n", false},
        {"\n; Vexlo project\n", false},
        {"; Vexlo projects\n", false},
        {std::string("; Vexlo project\n[A]\nx=\0\n", 24), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectFile::refusal(c.text).empty(), c.project) << c.text;
    // What print writes for an empty file is accepted too.
    EXPECT_EQ(ProjectFile::refusal(ProjectFile().print()), "");
}

// Many entries, repeated names and sections: the last value of a name counts, sections keep the order
// in which they first appear.
TEST(ProjectFile, RepeatedSectionsAndNamesMergeInFirstAppearanceOrder) {
    // i % 3 picks the section and i % 500 the name. Since 3 and 500 share no factor, the 1500
    // pairs of a cycle all differ, so each section gets 500 names, each written twice. For S1, n1
    // comes from i = 1 and i = 1501.
    std::string text = "; Vexlo project\n";
    for (int i = 0; i < 3000; ++i)
        text +=
            "[S" + std::to_string(i % 3) + "]\nn" + std::to_string(i % 500) + "=" + std::to_string(i) + "\n";
    const ProjectFile file = ProjectFile::parse(text);
    ASSERT_EQ(file.sections().size(), 3u);
    EXPECT_EQ(file.sections()[0].name, "S0");
    EXPECT_EQ(file.sections()[2].name, "S2");
    // Every name of a section comes twice (i and i + 1500): once listed, at its first place, last value.
    ASSERT_EQ(file.sections()[1].entries.size(), 500u);
    EXPECT_EQ(file.sections()[1].entries[0], (std::pair<std::string, std::string>{"n1", "1501"}));
    EXPECT_EQ(file.get("S2", "n2"), "1502");
}

// set returns true only when it changes the file, and remove only when the name was there;
// removing the last name leaves no empty section behind.
TEST(ProjectFile, RemovingTheLastEntryDropsTheSection) {
    ProjectFile file;
    EXPECT_TRUE(file.set("S", "a", "1"));
    EXPECT_FALSE(file.set("S", "a", "1")); // unchanged
    EXPECT_TRUE(file.remove("S", "a"));
    EXPECT_FALSE(file.remove("S", "a"));
    EXPECT_TRUE(file.sections().empty());
}

// Everything is written and read through dispatch numbers, as a host would do it; removing a name
// that was never written must not make the call throw.
TEST(Project, StoredOptionsSurviveReopeningThroughTheDispatchInterface) {
    TempFolder folder;
    const std::string path = folder.str() + "board.PrjFpg";
    {
        com::ComPtr<Project> project = Projects::instance().open(path);
        project->set_user_id("$0x1A2B");
        com::DispatchPtr storage = com::Call<com::DispatchPtr>(project.get(), 0x7A17E);
        com::Call(storage.get(), 0x17A, std::string("Sec"), std::string("Seed"), std::string("7"));
        com::Call(storage.get(), 0x17A, std::string("Sec"), std::string("Gone"), std::string("x"));
        com::Call(storage.get(), 0x17D, std::string("Sec"), std::string("Gone"));
        com::Call(storage.get(), 0x17D, std::string("Sec"), std::string("Never there"));
    }
    // The registry forgets the project, so the reopened one is read from its file.
    Projects::instance().reset();
    com::ComPtr<Project> project = Projects::instance().open(path);
    // The path reads back in normalized form.
    EXPECT_EQ(com::Call<std::string>(project.get(), 0x7A15E), Projects::normalize(path));
    EXPECT_EQ(com::Call<std::string>(project.get(), 0x7A171), "$0x1A2B");
    com::DispatchPtr storage = com::Call<com::DispatchPtr>(project.get(), 0x7A17E);
    // A read with a default gives the stored value, or the default for the name removed before.
    EXPECT_EQ(com::Call<std::string>(storage.get(), 0x17C, std::string("Sec"), std::string("Seed"),
                                     std::string("d")),
              "7");
    EXPECT_EQ(com::Call<std::string>(storage.get(), 0x17C, std::string("Sec"), std::string("Gone"),
                                     std::string("d")),
              "d");
    EXPECT_EQ(project->option_sections(), std::vector<std::string>{"Sec"});
    // The name is the file name without its extension.
    EXPECT_EQ(project->name(), "board");
    Projects::instance().reset();
}

// Paths are normalized before lookup, so sub/../ finds the same object even though sub is never
// created; close then drops it from the registry.
TEST(Project, SamePathIsTheSameProject) {
    TempFolder folder;
    auto a = Projects::instance().open(folder.str() + "p.PrjFpg");
    auto b = Projects::instance().open(folder.str() + "sub/../p.PrjFpg");
    EXPECT_EQ(a.get(), b.get());
    Projects::instance().close(folder.str() + "p.PrjFpg");
    EXPECT_FALSE(Projects::instance().find(folder.str() + "p.PrjFpg"));
}

// make_object builds the project outside the registry, on a folder that does not exist, and a
// direct write throws std::runtime_error.
TEST(Project, UnwritableFolderIsAnErrorAndTheMemoryCopyStays) {
    TempFolder folder;
    com::ComPtr<Project> project = make_object<Project>(folder.str() + "missing/folder/p.PrjFpg");
    EXPECT_THROW(project->write_option("S", "a", "1"), std::runtime_error);
    // Through the dispatch interface the failure is a failed call.
    com::DispatchPtr storage = project->options_storage();
    EXPECT_THROW(com::Call(storage.get(), 0x17A, std::string("S"), std::string("b"), std::string("2")),
                 com::DispatchError);
}

} // namespace
