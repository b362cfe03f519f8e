// The host's integrated library manager, handed to the plug-in by the exported entry point
// GetIntegratedLibraryManager (our choice of name, like GetClient): the installed component libraries
// and the lookups the plug-in's painters make. An integrated library (".IntLib") here is a small index
// file that names a KiCad symbol library and a footprint folder beside it. Whatever a library file
// holds, a lookup in it answers "not found" when the file is missing, damaged or not KiCad text.
#pragma once

#include "hostkit/host_object.h"

#include <string>
#include <vector>

namespace hostkit {

class LibraryManager : public TableObject<LibraryManager> {
public:
    static LibraryManager& instance();
    static const com::DispatchTable<LibraryManager>& members();

    // 7ADED: installs a library file; false (and a journal line saying why) when it is not one.
    bool install_library(std::string path);
    // 7ADF2: the component by library name (file name, any case; "" for every installed library) and
    // library reference: the symbol library that draws it and the library it was found in.
    bool find_component(std::string library_name, std::string reference, std::string& symbol_library,
                        std::string& library_found);
    // 7ADF8: the name of the component's model of a type ("PCBLIB": its footprint) in a library.
    std::string component_model(std::string reference, std::string library, std::string model_type);
    // 7ADF4: the file that holds a footprint of a library; "" when the library has no such footprint.
    std::string footprint_data_file(std::string library, std::string footprint);

    const std::vector<std::string>& installed() const { return installed_; }
    void reset() { installed_.clear(); }

private:
    LibraryManager() : TableObject("IntegratedLibraryManager") {}
    std::vector<std::string> installed_;
};

// The index of an integrated library: where its symbols and footprints lie (absolute paths).
struct IntegratedLibrary {
    std::string symbol_library;
    std::string footprint_folder;
};
// KicadError when the file cannot be read as an index.
IntegratedLibrary read_integrated_library(const std::string& path);
std::string write_integrated_library(const std::string& symbol_file_name,
                                     const std::string& footprint_folder_name);

} // namespace hostkit

// The entry point the plug-in looks up at run time.
extern "C" com::HRESULT GetIntegratedLibraryManager(com::IDispatch** object);
