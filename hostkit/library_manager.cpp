/*
 * Implements the integrated library manager that GetIntegratedLibraryManager hands out. An
 * integrated library here is a small list file naming a KiCad symbol library and a footprint
 * folder beside it. install_library validates such a file and records its path in installed_, in
 * call order. find_component searches those paths, while component_model and footprint_data_file
 * take a library path directly. Every lookup rereads the index and symbol files, and the lookups
 * report failures in the journal and as false or an empty string.
 */
#include "hostkit/library_manager.h"

#include "hostkit/journal.h"
#include "hostkit/kicad/sexpr.h"
#include "hostkit/kicad/symbol_library.h"
#include "platform/files.h"

#include <filesystem>

namespace hostkit {

using com::DispatchTable;
using com::Member;

namespace {

std::string lower_extension(const std::string& path) {
    return platform::ToLowerAscii(platform::ExtractFileExt(path));
}

// A name inside the index names a file beside it; nothing may lead out of the library's folder.
std::string beside(const std::string& index, const kicad::Node& entry, std::string_view what) {
    const std::string& name = entry.atom(1, what);
    // Refusing '/', "." and ".." keeps the result inside the index's folder; a plain file name is
    // joined onto that folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw kicad::KicadError(entry.where() + std::string(what) + " \"" + name + "\" is not a file name");
    return platform::ExtractFilePath(index) + name;
}

} // namespace

IntegratedLibrary read_integrated_library(const std::string& path) {
    std::string text;
    try {
        text = platform::ReadFileText(path);
    } catch (const std::exception& error) {
        // Read failures become KicadError, so callers that catch only KicadError, such as
        // install_library and footprint_data_file, also handle unreadable files.
        throw kicad::KicadError(error.what());
    }
    const kicad::Node root = kicad::parse_sexpr(text);
    if (!root.is("integrated_library")) throw kicad::KicadError(path + " is not an integrated library");
    const kicad::Node* symbols = root.child("symbols");
    const kicad::Node* footprints = root.child("footprints");
    if (!symbols || !footprints) throw kicad::KicadError(path + " names no symbols or no footprints");
    return {beside(path, *symbols, "symbol library"), beside(path, *footprints, "footprint folder")};
}

std::string write_integrated_library(const std::string& symbol_file_name,
                                     const std::string& footprint_folder_name) {
    // The text holds the two entries read_integrated_library looks for; its version item is not
    // checked on reading.
    return "(integrated_library (version 1)\n  (symbols " + kicad::quote(symbol_file_name) +
           ")\n  (footprints " + kicad::quote(footprint_folder_name) + ")\n)\n";
}

LibraryManager& LibraryManager::instance() {
    // Never destroyed, like the device manager: the plug-in may hold references at exit.
    static LibraryManager* manager = [] {
        auto* m = new LibraryManager();
        m->AddRef();
        return m;
    }();
    return *manager;
}

const DispatchTable<LibraryManager>& LibraryManager::members() {
    static const DispatchTable<LibraryManager> table = {
        {0x7ADED, Member<&LibraryManager::install_library>},
        {0x7ADF2, Member<&LibraryManager::find_component>},
        {0x7ADF4, Member<&LibraryManager::footprint_data_file>},
        {0x7ADF8, Member<&LibraryManager::component_model>},
    };
    return table;
}

bool LibraryManager::install_library(std::string path) {
    const std::string file = platform::ResolveFileIgnoringCase(path);
    try {
        // Lowering makes the extension check case-insensitive, so ".IntLib" and ".INTLIB" both
        // pass. Only the index is read here; the symbol file it names is not opened until a
        // lookup.
        if (lower_extension(file) != ".intlib")
            throw kicad::KicadError("not an integrated library (.IntLib)");
        read_integrated_library(file);
    } catch (const kicad::KicadError& error) {
        Journal::instance().record("library", "not installed " + path + ": " + error.what());
        return false;
    }
    // Comparing the resolved path makes installing the same file again succeed without adding a
    // second entry.
    for (const std::string& known : installed_)
        if (known == file) return true;
    installed_.push_back(file);
    Journal::instance().record("library", "installed " + file);
    return true;
}

bool LibraryManager::find_component(std::string library_name, std::string reference,
                                    std::string& symbol_library, std::string& library_found) {
    // Outputs are cleared first, so a false return always leaves both empty.
    symbol_library.clear();
    library_found.clear();
    for (const std::string& library : installed_) {
        // An empty library_name searches every installed library. Otherwise only file names are
        // compared, ignoring folder and case, so a name given with another folder or case still
        // matches.
        if (!library_name.empty() && !platform::SameTextIgnoringCase(platform::ExtractFileName(library),
                                                                     platform::ExtractFileName(library_name)))
            continue;
        try {
            const IntegratedLibrary index = read_integrated_library(library);
            const kicad::SymbolLibrary symbols =
                kicad::read_symbol_library(platform::ReadFileText(index.symbol_library));
            // The first library in install order that holds the reference wins; the reference must
            // equal a symbol name exactly.
            if (!symbols.find(reference)) continue;
            symbol_library = index.symbol_library;
            library_found = library;
            return true;
        } catch (const std::exception& error) { // damaged or missing files: not found there
            Journal::instance().record("library", "cannot search " + library + ": " + error.what());
        }
    }
    return false;
}

std::string LibraryManager::component_model(std::string reference, std::string library,
                                            std::string model_type) {
    // Only "PCBLIB" is answered; any other type returns "" without reading files.
    if (model_type != "PCBLIB") return "";
    try {
        const IntegratedLibrary index = read_integrated_library(library);
        const kicad::Symbol symbol =
            kicad::read_symbol_library(platform::ReadFileText(index.symbol_library)).resolved(reference);
        const std::string footprint = symbol.property("Footprint");
        const size_t colon = footprint.find(':');
        // Strips everything up to the first colon: "Lib:SOT-23" gives "SOT-23". A value without a
        // colon, including "", is returned as it is.
        return colon == std::string::npos ? footprint : footprint.substr(colon + 1);
    } catch (const std::exception& error) {
        Journal::instance().record("library",
                                   "no model of " + reference + " in " + library + ": " + error.what());
        return "";
    }
}

std::string LibraryManager::footprint_data_file(std::string library, std::string footprint) {
    try {
        const IntegratedLibrary index = read_integrated_library(library);
        const std::string file = index.footprint_folder + "/" + footprint + ".kicad_mod";
        // Only an existing regular file is returned; a missing one gives "" without a journal
        // entry.
        return std::filesystem::is_regular_file(file) ? file : "";
    } catch (const kicad::KicadError& error) {
        Journal::instance().record("library",
                                   "no footprint " + footprint + " in " + library + ": " + error.what());
        return "";
    }
}

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) com::HRESULT
GetIntegratedLibraryManager(com::IDispatch** object) {
    // Each successful call adds a reference that the caller owns.
    if (!object) return com::E_POINTER;
    hostkit::LibraryManager& manager = hostkit::LibraryManager::instance();
    manager.AddRef();
    *object = &manager;
    return com::S_OK;
}
