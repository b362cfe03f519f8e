// Where the pictures come from: the component library installed when asked, the footprint's data file
// from the manager for an ".IntLib", from the component library's name otherwise.
#include "hostkit/host_object.h"
#include "viewer/pin_view_models.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tarsen;

namespace {

// An integrated library manager that records what it is asked and answers from a table.
class FakeLibraryManager : public hostkit::TableObject<FakeLibraryManager> {
public:
    // The name handed to TableObject is the only setup the fake needs; everything it answers comes
    // from the members below and the `found` field.
    FakeLibraryManager() : TableObject("FakeLibraryManager") {}
    // Maps dispatch identifiers to the four methods, so calls made through
    // IIntegratedLibraryManager land here; the table is a function-local static, built once on
    // first use and shared by every instance.
    static const com::DispatchTable<FakeLibraryManager>& members() {
        using com::Member;
        static const com::DispatchTable<FakeLibraryManager> table = {
            {0x7ADED, Member<&FakeLibraryManager::install>},
            {0x7ADF2, Member<&FakeLibraryManager::find>},
            {0x7ADF8, Member<&FakeLibraryManager::model>},
            {0x7ADF4, Member<&FakeLibraryManager::data_file>},
        };
        return table;
    }
    // Install always succeeds and only appends the path, so a test can compare the exact order and
    // number of paths it was asked to install.
    bool install(std::string path) {
        installed.push_back(path);
        return true;
    }
    // Builds the symbol library path from the reference alone and reports whatever `found` holds
    // as the library the part was found in; a test sets `found` before each resolve to pick the
    // ".IntLib" branch or the other one.
    bool find(std::string library, std::string reference, std::string& symbols, std::string& found_in) {
        asked.push_back("find " + library + " " + reference);
        symbols = "/libs/" + reference + ".kicad_sym";
        found_in = found;
        return true;
    }
    // Answers "BGA358" whatever it is asked, so the data file path that follows is predictable:
    // "BGA358" gives "/libs/fp/BGA358.kicad_mod".
    std::string model(std::string reference, std::string library, std::string type) {
        asked.push_back("model " + reference + " " + library + " " + type);
        return "BGA358";
    }
    std::string data_file(std::string library, std::string footprint) {
        asked.push_back("data " + library + " " + footprint);
        return "/libs/fp/" + footprint + ".kicad_mod";
    }
    std::string found;
    std::vector<std::string> installed, asked;
};

TEST(PinViewModels, IntLibTakesTheDataFileFromTheManagerAnyOtherLibraryItsOwnName) {
    auto manager = hostkit::make_object<FakeLibraryManager>();
    // The holder reaches the fake only through its dispatch table, so each call the resolve makes
    // is recorded in `asked`.
    const IIntegratedLibraryManager holder(com::DispatchPtr(manager.get()));
    manager->found = "/libs/Altera Arria II GX.IntLib";
    TPinViewModels m = ResolvePinViewModels(holder, "Altera Arria II GX.IntLib", "EP2AGX45CU17C4");
    EXPECT_EQ(m.SymbolLibraryPath, "/libs/EP2AGX45CU17C4.kicad_sym");
    EXPECT_EQ(m.FootprintName, "BGA358");
    EXPECT_EQ(m.DatafilePath, "/libs/fp/BGA358.kicad_mod");
    // The recorded order shows the resolve runs find first, then asks for the model with the found
    // path and the type "PCBLIB", then asks for the data file with the footprint that model
    // returned.
    EXPECT_EQ(manager->asked,
              (std::vector<std::string>{"find Altera Arria II GX.IntLib EP2AGX45CU17C4",
                                        "model EP2AGX45CU17C4 /libs/Altera Arria II GX.IntLib PCBLIB",
                                        "data /libs/Altera Arria II GX.IntLib BGA358"}));

    // With a found path that does not end in ".IntLib", the manager is not asked for a data file;
    // the path comes from the given library name with its extension swapped: "X.SchLib" gives
    // "X.PcbLib".
    manager->found = "/libs/Altera.SchLib";
    m = ResolvePinViewModels(holder, "Altera.SchLib", "EP2AGX45CU17C4");
    EXPECT_EQ(m.DatafilePath, "Altera.PcbLib");
    // A holder with no manager behind it yields an empty symbol path rather than an error.
    EXPECT_EQ(ResolvePinViewModels(IIntegratedLibraryManager(), "Altera.SchLib", "X").SymbolLibraryPath, "");
}

TEST(PinViewModels, InstallCompletesRelativeNamesAndBringsThePcbLibOfASchLib) {
    // The folder is removed first so that files left by an earlier run cannot change which paths
    // exist.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pins_panel_install_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Altera");
    std::ofstream(folder / "Altera" / "Family.SchLib") << "x";
    std::ofstream(folder / "Altera" / "Family.IntLib") << "x";
    auto manager = hostkit::make_object<FakeLibraryManager>();
    const IIntegratedLibraryManager holder(com::DispatchPtr(manager.get()));
    const std::string root = folder.string() + "/";

    // A relative name is completed as root + folder + "/" + name; for a ".SchLib" the matching
    // ".PcbLib" path is installed right after it, even though no such file was written.
    InstallComponentLibrary(holder, "Family.SchLib", "Altera", root);
    InstallComponentLibrary(holder, "Family.IntLib", "Altera", root);
    // "Missing.IntLib" has no file under the root, and the expected list holds no entry for it.
    InstallComponentLibrary(holder, "Missing.IntLib", "Altera", root);
    // A name that is already a full path is installed as it stands; the other folder and root are
    // not used.
    InstallComponentLibrary(holder, root + "Altera/Family.IntLib", "Other", "/elsewhere/");
    EXPECT_EQ(manager->installed,
              (std::vector<std::string>{root + "Altera/Family.SchLib", root + "Altera/Family.PcbLib",
                                        root + "Altera/Family.IntLib", root + "Altera/Family.IntLib"}));
    std::filesystem::remove_all(folder);
}

} // namespace
