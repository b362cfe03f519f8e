// Finding a device's boundary-scan description file: the library path, the temporary copy, the archive.
#include "bsdl/bsdl_entity.h"
#include "driver/device_arria2gx_driver.h"
#include "platform/files.h"
#include "zip_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tarsen;
using bsdl_test::ScratchFolder;
using bsdl_test::write_zip;

namespace {

// With a library folder, the path is that folder, then BSDL, the vendor and family folders, then
// the name. The next two calls vary only the folder's spelling and the shape of the name.
TEST(DetermineFullPath, RelativeNamesGoBelowTheLibraryFolder) {
    EXPECT_EQ(TBSDLEntity::DetermineFullPath("EP2AGX45CU17.bsd", "Altera", "Arria2GX", "/opt/lib"),
              "/opt/lib/BSDL/Altera/Arria2GX/EP2AGX45CU17.bsd");
    // A trailing '/' on the folder is not doubled, so both spellings of the folder give the same
    // path.
    EXPECT_EQ(TBSDLEntity::DetermineFullPath("EP2AGX45CU17.bsd", "Altera", "Arria2GX", "/opt/lib/"),
              "/opt/lib/BSDL/Altera/Arria2GX/EP2AGX45CU17.bsd");
    // A name with its own subfolder keeps it below the family folder, and a relative library
    // folder gives a relative path.
    EXPECT_EQ(TBSDLEntity::DetermineFullPath("sub/x.bsd", "V", "F", "lib"), "lib/BSDL/V/F/sub/x.bsd");
}

// A name starting with '/' ignores the vendor, family and folder, including when the folder
// argument is left out.
TEST(DetermineFullPath, AbsoluteNamesAreReturnedUnchanged) {
    EXPECT_EQ(TBSDLEntity::DetermineFullPath("/data/EP2AGX45CU17.bsd", "Altera", "Arria2GX", "/opt/lib"),
              "/data/EP2AGX45CU17.bsd");
    EXPECT_EQ(TBSDLEntity::DetermineFullPath("/x.bsd", "Altera", "Arria2GX"), "/x.bsd");
}

// With no folder, the lookup uses "Library" inside the folder of the module that holds
// DetermineFullPath. That folder is found from the function's own address, the same way the test
// finds it.
TEST(DetermineFullPath, WithoutAFolderUsesTheLibraryBesideThePlugInCode) {
    // The model is linked into this test program, so "the plug-in file" is the program itself.
    const std::string own =
        platform::ModuleFolderOf(reinterpret_cast<const void*>(&TBSDLEntity::DetermineFullPath));
    // If the module folder were empty, the expected path would be a bare relative "Library/..."
    // and the comparison below would prove nothing.
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(TBSDLEntity::DetermineFullPath("EP2AGX45CU17.bsd", "Altera", "Arria2GX"),
              own + "Library/BSDL/Altera/Arria2GX/EP2AGX45CU17.bsd");
}

// The build installs the family's descriptions where the lookup looks for them: below the library folder
// beside the plug-in file, under the driver's vendor and family names.
TEST(DetermineFullPath, EveryVariantsDescriptionIsInstalledWhereTheLookupLooks) {
    // The folder part of the built plug-in's path plus "Library", with no trailing '/', so the
    // expected path below adds one before BSDL.
    const std::string library = platform::ExtractFilePath(TARSEN_PLUGIN_PATH) + "Library";
    for (int32_t kind = 0; kind < kDeviceKindCount; ++kind) {
        TDevice_Arria2GXDriver driver(static_cast<TDeviceKind>(kind));
        const std::string path = TBSDLEntity::DetermineFullPath(
            driver.GetBSDLFilename(), driver.GetVendorName(), driver.GetFamilyName(), library);
        EXPECT_EQ(path, library + "/BSDL/Altera/Arria2GX/" + driver.GetBSDLFilename());
        // FindFullBSDLPath returns a path unchanged only when that file exists, so this checks
        // that every variant's file is installed. Streaming the kind names the variant that fails.
        EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(path), path) << kind;
    }
}

// Points the temporary folder at a scratch folder for the test.
class FindFullBSDLPath : public ::testing::Test {
protected:
    // Points TMPDIR at temp_ and asserts that platform::TempFolder() now reports exactly that
    // path. Temporary copies and unpacked files then land where the tests can list them.
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        // Keeps the old value, or its absence, so TearDown can restore it or unset TMPDIR rather
        // than leave it empty.
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", temp_.path().c_str(), 1);
        ASSERT_EQ(platform::TempFolder(), temp_.path());
    }
    void TearDown() override {
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // temp_ plays the temporary folder and library_ the folder where the description is looked
    // for. Both are deleted with their contents after each test.
    ScratchFolder temp_, library_;
    std::optional<std::string> saved_;
};

TEST_F(FindFullBSDLPath, AnExistingFileIsItsOwnAnswerWhateverTheCaseOfItsName) {
    const std::string file = library_.write("EP2AGX45CU17.bsd", "x");
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(file), file);
    // A lookup under a differently cased name still answers with the file's real spelling on disk.
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(library_.path() + "ep2agx45cu17.BSD"), file);
}

TEST_F(FindFullBSDLPath, AMissingFileIsFoundAsItsTemporaryCopy) {
    const std::string copy = temp_.write("EP2AGX45CU17.bsd", "copy");
    // The library path does not exist, so the same name in the temporary folder is the answer.
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(library_.path() + "EP2AGX45CU17.bsd"), copy);
}

TEST_F(FindFullBSDLPath, AMissingFileIsUnpackedFromTheArchiveOfTheSameName) {
    // The two archives differ in the case of their extension and both are found. The first 12
    // characters are the stem, e.g. "EP2AGX45CU17.Zip" gives "EP2AGX45CU17".
    for (const char* archiveName : {"EP2AGX45CU17.Zip", "EP2AGX65CU17.zip"}) {
        const std::string stem = std::string(archiveName).substr(0, 12);
        // The description sits in a subfolder of the archive but comes out under its bare name in
        // the temporary folder.
        write_zip(library_.path() + archiveName,
                  {{"Altera/" + stem + ".bsd", "entity " + stem}, {"readme.txt", "r"}});
        const std::string found = TBSDLEntity::FindFullBSDLPath(library_.path() + stem + ".bsd");
        EXPECT_EQ(found, temp_.path() + stem + ".bsd") << archiveName;
        EXPECT_EQ(platform::ReadFileText(found), "entity " + stem);
    }
    EXPECT_TRUE(platform::FileExistsIgnoringCase(temp_.path() + "readme.txt")); // all entries are unpacked
}

TEST_F(FindFullBSDLPath, EmptyAnswers) {
    write_zip(library_.path() + "Other.Zip", {{"Else.bsd", "x"}});
    // The file starts like an archive but is not a valid one; the lookup treats it as damaged.
    library_.write("Damaged.Zip", "PK\x03\x04 not really");
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"no file name", library_.path()},
        {"nothing anywhere", library_.path() + "Missing.bsd"},
        {"archive without the file", library_.path() + "Other.bsd"},
        {"damaged archive", library_.path() + "Damaged.bsd"},
        {"empty path", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(c.path), "") << c.what;
    // Looking for Other.bsd unpacks Other.Zip even though it lacks that file, so Else.bsd is left
    // behind. The damaged archive and the other cases write nothing.
    EXPECT_EQ(temp_.list(), std::vector<std::string>{"Else.bsd"});
}

TEST_F(FindFullBSDLPath, AHostileArchiveWritesNothing) {
    // One entry escapes with "../..", so the whole archive is refused and even the harmless
    // Dev.bsd is not written.
    write_zip(library_.path() + "Dev.Zip", {{"Dev.bsd", "fine"}, {"../../Dev.bsd", "escaped"}});
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(library_.path() + "Dev.bsd"), "");
    EXPECT_EQ(temp_.list(), std::vector<std::string>{});
}

} // namespace
