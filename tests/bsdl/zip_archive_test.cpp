// Unpacking packed description files, including archives made to escape the folder or to fail midway.
#include "archive/zip_archive.h"
#include "platform/files.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarsen;
using bsdl_test::ScratchFolder;
using bsdl_test::write_zip;
using bsdl_test::ZipEntry;

namespace {

// Flips one byte of `marker` inside a stored entry, so its checksum no longer matches.
void damage_content(const std::string& path, const std::string& marker) {
    // The entry is stored uncompressed, so the marker appears verbatim in the archive. XOR with
    // 0x20 flips the case of an ASCII letter, e.g. 'S' to 's', which keeps the length and breaks
    // only the checksum. The ASSERT returns from this function only.
    std::string bytes = platform::ReadFileText(path);
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    bytes[at] ^= 0x20;
    platform::WriteFileText(path, bytes);
}

TEST(ZipArchive, UnpacksEveryFileUnderItsBareName) {
    ScratchFolder source, target;
    const std::string zip = source.path() + "pack.Zip";
    // A folder entry, paths using both '/' and '\\', and one deflated entry. Folders yield no
    // file, and each file lands under its last path component.
    write_zip(zip, {{"BSDL/", "", 0, true},
                    {"BSDL/Altera/EP2AGX45CU17.bsd", "entity EP2AGX45CU17 is"},
                    {"Windows\\style\\second.bsd", "second"},
                    {"top.txt", "top", 0, false, true}});
    const auto names = TZipArchive::ExtractAllFiles(zip, target.path());
    EXPECT_EQ(names, (std::vector<std::string>{"EP2AGX45CU17.bsd", "second.bsd", "top.txt"}));
    EXPECT_EQ(target.list(), (std::vector<std::string>{"EP2AGX45CU17.bsd", "second.bsd", "top.txt"}));
    EXPECT_EQ(platform::ReadFileText(target.path() + "EP2AGX45CU17.bsd"), "entity EP2AGX45CU17 is");
    EXPECT_EQ(platform::ReadFileText(target.path() + "top.txt"), "top");
}

TEST(ZipArchive, OverwritesExistingFilesAndReplacesLinksWithoutFollowingThem) {
    ScratchFolder source, target, elsewhere;
    const std::string victim = elsewhere.write("victim.txt", "untouched");
    target.write("a.bsd", "old");
    // b.bsd is a symbolic link into another folder. Afterwards it holds the new content while the
    // victim is unchanged, so the link was replaced, not written through.
    ASSERT_EQ(symlink(victim.c_str(), (target.path() + "b.bsd").c_str()), 0);
    const std::string zip = source.path() + "pack.zip";
    write_zip(zip, {{"a.bsd", "new a"}, {"b.bsd", "new b"}});
    TZipArchive::ExtractAllFiles(zip, target.path());
    EXPECT_EQ(platform::ReadFileText(target.path() + "a.bsd"), "new a");
    EXPECT_EQ(platform::ReadFileText(target.path() + "b.bsd"), "new b");
    EXPECT_EQ(platform::ReadFileText(victim), "untouched");
}

TEST(ZipArchive, EntryNames) {
    // A kept name is its last component after '/' or '\\'. A trailing separator or a lone "."
    // gives "", meaning a folder, while "..." and names with dots inside are ordinary names.
    const std::pair<const char*, const char*> kept[] = {
        {"a.bsd", "a.bsd"},
        {"x/y/a.bsd", "a.bsd"},
        {"x\\a.bsd", "a.bsd"},
        {"x/", ""},
        {"x/./", ""},
        {".", ""},
        {"...", "..."},
        {"x/..a.bsd", "..a.bsd"},
        {"x/a..b.bsd", "a..b.bsd"},
    };
    for (const auto& [entry, bare] : kept)
        EXPECT_EQ(TZipArchive::EntryFileName(entry), bare) << entry;
    // Refused names are the empty name, any ".." component, a leading separator, or a drive prefix
    // with or without a separator.
    for (const char* refused : {"", "..", "../a.bsd", "x/../../a.bsd", "x/..", "..\\a.bsd", "/etc/a.bsd",
                                "\\a.bsd", "C:a.bsd", "c:\\a.bsd"})
        EXPECT_THROW(TZipArchive::EntryFileName(refused), std::runtime_error) << refused;
}

TEST(ZipArchive, HostileArchivesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    // Each archive has a good entry before the hostile one, so refusal must cover the whole
    // archive, not just the bad entry.
    const std::vector<Case> cases = {
        {"parent step", {{"good.bsd", "good"}, {"../escape.bsd", "evil"}}},
        {"parent step inside", {{"good.bsd", "good"}, {"a/../../escape.bsd", "evil"}}},
        {"absolute name", {{"good.bsd", "good"}, {"/escape.bsd", "evil"}}},
        {"symbolic link", {{"good.bsd", "good"}, {"link.bsd", "/etc/passwd", S_IFLNK | 0777}}},
        {"named pipe", {{"good.bsd", "good"}, {"pipe.bsd", "", S_IFIFO | 0644}}},
    };
    for (const Case& c : cases) {
        ScratchFolder source, parent;
        // The target is "tmp/" inside parent, so an escape by one "../" would show up as an extra
        // name in parent.
        const std::string target = parent.path() + "tmp/";
        ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
        const std::string zip = source.path() + "hostile.Zip";
        write_zip(zip, c.entries);
        EXPECT_THROW(TZipArchive::ExtractAllFiles(zip, target), std::runtime_error) << c.what;
        // TryExtractAllFiles reports the same refusal as false instead of throwing.
        EXPECT_FALSE(TZipArchive::TryExtractAllFiles(zip, target)) << c.what;
        EXPECT_EQ(parent.list(), std::vector<std::string>{"tmp"}) << c.what;
        EXPECT_TRUE(platform::ResolveFileIgnoringCase(target + "good.bsd").empty()) << c.what;
        EXPECT_EQ(ScratchFolder::list_of(target), std::vector<std::string>{}) << c.what;
    }
}

TEST(ZipArchive, AFailureMidwayLeavesNoFileWholeOrPartial) {
    ScratchFolder source, target;
    const std::string zip = source.path() + "pack.Zip";
    // The first entry is fine and only the second is damaged. The first must still not be left in
    // the target once extraction fails.
    write_zip(zip, {{"first.bsd", "first entry is fine"}, {"second.bsd", "SECOND-ENTRY-PAYLOAD"}});
    damage_content(zip, "SECOND-ENTRY-PAYLOAD");
    EXPECT_THROW(TZipArchive::ExtractAllFiles(zip, target.path()), std::runtime_error);
    EXPECT_EQ(target.list(), std::vector<std::string>{});
}

TEST(ZipArchive, DamagedArchivesAreNotUnpacked) {
    ScratchFolder source, target;
    const std::string good = source.path() + "good.Zip";
    write_zip(good, {{"a.bsd", std::string(4000, 'a')}});
    const std::string bytes = platform::ReadFileText(good);
    // Half the archive, the last ten bytes cut, no bytes at all, and plain text. Each must give
    // false and write nothing, as must an archive that does not exist.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"tail cut", bytes.substr(0, bytes.size() - 10)},
        {"empty", ""},
        {"not an archive", "entity EP2AGX45CU17 is end;"},
    };
    for (const auto& [what, content] : damaged) {
        const std::string zip = source.write(what + ".Zip", content);
        EXPECT_FALSE(TZipArchive::TryExtractAllFiles(zip, target.path())) << what;
        EXPECT_EQ(target.list(), std::vector<std::string>{}) << what;
    }
    EXPECT_FALSE(TZipArchive::TryExtractAllFiles(source.path() + "missing.Zip", target.path()));
}

TEST(ZipArchive, AnOversizedEntryIsRefused) {
    ScratchFolder source, target;
    const std::string zip = source.path() + "bomb.Zip";
    // One byte over the limit, deflated, so the archive is small while its entry would unpack past
    // kMaxEntrySize.
    ZipEntry bomb{"bomb.bsd", std::string(TZipArchive::kMaxEntrySize + 1, '\0')};
    bomb.deflate = true;
    write_zip(zip, {bomb});
    EXPECT_THROW(TZipArchive::ExtractAllFiles(zip, target.path()), std::runtime_error);
    EXPECT_EQ(target.list(), std::vector<std::string>{});
}

} // namespace
