// Where the pictures of a device come from: the component library installed when asked, the symbol's
// library found through the host's integrated library manager, the footprint named by the component's
// "PCBLIB" model and the file that holds it.
#pragma once

#include "viewer/pin_view_hosts.h"

#include <string>

namespace tarsen {

struct TPinViewModels {
    std::string SymbolLibraryPath, FootprintName, DatafilePath;
};

// A relative library name is completed to `libraryFolder` + vendor + "/" + name; when that file exists
// it is installed, and for a ".SchLib" the ".PcbLib" of the same name too. Nothing without a manager.
void InstallComponentLibrary(const IIntegratedLibraryManager& manager, const std::string& libraryName,
                             const std::string& vendorName, const std::string& libraryFolder);

// Nothing resolved without a manager. The footprint's file is the manager's answer for a library found
// as an ".IntLib"; for any other library, the component library name with the extension ".PcbLib".
TPinViewModels ResolvePinViewModels(const IIntegratedLibraryManager& manager, const std::string& libraryName,
                                    const std::string& reference);

// The host's library folder ("Library/" under the client folder, with its trailing "/").
std::string HostLibraryFolder();

} // namespace tarsen
