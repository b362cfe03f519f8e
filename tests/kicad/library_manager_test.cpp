// The integrated library manager on the family's libraries in the build's library folder, and on
// damaged copies: a library that cannot be read is not installed, and a lookup in one finds nothing.
#include "hostkit/library_manager.h"
#include "platform/dispatch_call.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using hostkit::LibraryManager;
namespace fs = std::filesystem;

// The family's library files are looked up by name under the build directory given by
// TARSEN_BUILD_DIR.
const std::string kFolder = std::string(TARSEN_BUILD_DIR) + "/Library/Altera/";
const std::string kIntLib = kFolder + "Altera Arria II GX.IntLib";

// instance() hands every test the same manager, so it is reset both before and after each test;
// otherwise libraries installed by one test would still be installed in the next.
class LibraryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LibraryManager::instance().reset();
        // One folder per test: ctest runs the tests of this suite side by side.
        scratch = fs::path(TARSEN_BUILD_DIR) / "tests/kicad/library_manager" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removing and then recreating the scratch folder leaves it empty even when an earlier run
        // left files behind.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { LibraryManager::instance().reset(); }

    // A copy of the family's library with one of its files replaced by `text`.
    std::string DamagedCopy(const std::string& file, const std::string& text) {
        // rfind with position 0 is a prefix test, so every file and folder whose name starts with
        // the family name is copied. Recursive copying brings the footprint folder along too. The
        // copy fails on files that already exist, which is why callers empty scratch before making
        // another copy.
        for (const auto& entry : fs::directory_iterator(kFolder))
            if (entry.path().filename().string().rfind("Altera Arria II GX", 0) == 0)
                fs::copy(entry.path(), scratch / entry.path().filename(), fs::copy_options::recursive);
        // The stream is a temporary, so it is closed and the file is complete before the path is
        // returned.
        std::ofstream(scratch / file, std::ios::binary | std::ios::trunc) << text;
        return (scratch / "Altera Arria II GX.IntLib").string();
    }

    fs::path scratch;
};

// A second install of the same library still answers true but adds no entry. find_component
// reports the symbol library beside the index and the index path itself. A PCBLIB model lookup
// gives the footprint name, and footprint_data_file maps that name to its .kicad_mod file inside
// the footprint folder.
TEST_F(LibraryManagerTest, FindsTheComponentItsFootprintAndTheFootprintsFile) {
    LibraryManager& manager = LibraryManager::instance();
    ASSERT_TRUE(manager.install_library(kIntLib));
    EXPECT_TRUE(manager.install_library(kIntLib)); // once is enough
    EXPECT_EQ(manager.installed().size(), 1u);

    std::string symbols, found;
    ASSERT_TRUE(manager.find_component("Altera Arria II GX.IntLib", "EP2AGX65DF25C6", symbols, found));
    EXPECT_EQ(symbols, kFolder + "Altera Arria II GX.kicad_sym");
    EXPECT_EQ(found, kIntLib);
    const std::string footprint = manager.component_model("EP2AGX65DF25C6", found, "PCBLIB");
    EXPECT_EQ(footprint, "Altera_FBGA-572_25x25mm_P1.0mm");
    EXPECT_EQ(manager.footprint_data_file(found, footprint),
              kFolder + "Altera Arria II GX.pretty/Altera_FBGA-572_25x25mm_P1.0mm.kicad_mod");

    // An empty library name searches every installed library, and the library name matches
    // regardless of case. An unknown library answers false and empties both outputs, which an
    // earlier call had filled. An unknown component answers false, a model kind other than PCBLIB
    // gives an empty name, and an unknown footprint gives an empty path.
    EXPECT_TRUE(manager.find_component("", "EP2AGX45CU17C4", symbols, found)); // any installed library
    EXPECT_TRUE(manager.find_component("altera arria ii gx.intlib", "EP2AGX45CU17C4", symbols, found));
    EXPECT_FALSE(manager.find_component("Other.IntLib", "EP2AGX45CU17C4", symbols, found));
    EXPECT_TRUE(symbols.empty() && found.empty());
    EXPECT_FALSE(manager.find_component("", "EP2AGX999", symbols, found));
    EXPECT_EQ(manager.component_model("EP2AGX45CU17C4", kIntLib, "SIM"), "");
    EXPECT_EQ(manager.footprint_data_file(kIntLib, "NoSuchFootprint"), "");
}

// Every damaged index must make install_library answer false: empty text, text that is not an
// s-expression, an index with no footprints entry, a symbols entry that climbs out with .., and a
// list never closed.
TEST_F(LibraryManagerTest, DamagedOrForeignFilesAreNotFoundNeverACrash) {
    LibraryManager& manager = LibraryManager::instance();
    struct Case {
        std::string file, text;
    };
    const Case index_cases[] = {
        {"Altera Arria II GX.IntLib", ""},
        {"Altera Arria II GX.IntLib", "PK\x03\x04 a zip file"},
        {"Altera Arria II GX.IntLib", "(integrated_library (symbols \"x.kicad_sym\"))"},
        {"Altera Arria II GX.IntLib", "(integrated_library (symbols \"../x\") (footprints \"y\"))"},
        {"Altera Arria II GX.IntLib", "(integrated_library (symbols \"a\") (footprints \"b\")"},
    };
    for (const Case& c : index_cases) {
        EXPECT_FALSE(manager.install_library(DamagedCopy(c.file, c.text))) << c.text;
        // The folder is cleared after each case, because DamagedCopy cannot copy over files left
        // by the previous case.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    // A symbol library given as if it were an index is refused, as is a path that does not exist.
    // After all these refusals nothing is installed.
    EXPECT_FALSE(
        manager.install_library(kFolder + "Altera Arria II GX.kicad_sym")); // not an integrated library
    EXPECT_FALSE(manager.install_library(kFolder + "Missing.IntLib"));
    EXPECT_TRUE(manager.installed().empty());

    // An index that reads, over a symbol library that does not.
    const std::string damaged =
        DamagedCopy("Altera Arria II GX.kicad_sym", "(kicad_symbol_lib (version 1) (symbol");
    // Installing needs only a readable index, so this succeeds. The truncated symbol library then
    // shows up as lookups that find nothing, not as a thrown error.
    ASSERT_TRUE(manager.install_library(damaged));
    std::string symbols, found;
    EXPECT_FALSE(manager.find_component("", "EP2AGX45CU17C4", symbols, found));
    EXPECT_EQ(manager.component_model("EP2AGX45CU17C4", damaged, "PCBLIB"), "");
}

// The manager is reset in SetUp, so the call made with the library path works on an empty manager
// and must answer true. The second call, given a component, the library and "PCBLIB", must answer
// that component's footprint name, just as component_model does.
TEST_F(LibraryManagerTest, AnswersThroughDispatchAsThePluginCallsIt) {
    com::IDispatch* object = nullptr;
    ASSERT_EQ(GetIntegratedLibraryManager(&object), com::S_OK);
    const com::DispatchPtr manager = com::DispatchPtr::Adopt(object);
    EXPECT_TRUE(com::Call<bool>(manager.get(), 0x7ADED, kIntLib));
    EXPECT_EQ(com::Call<std::string>(manager.get(), 0x7ADF8, std::string("EP2AGX45CU17C4"), kIntLib,
                                     std::string("PCBLIB")),
              "Altera_UBGA-358_17x17mm_P0.8mm");
}

} // namespace
