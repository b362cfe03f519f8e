/*
 * Builds library paths for the pins panel and asks the integrated library manager to install
 * libraries. It also has the manager resolve a component's symbol library, footprint name and
 * footprint data file. Extensions are handled locally: a dot counts only after the last path
 * separator.
 */
#include "viewer/pin_view_models.h"

#include "host/client.h"
#include "platform/files.h"

namespace tarsen {

namespace {

// Returns the extension with its dot, or "" when the last dot belongs to a folder name:
// "C:/a.b/lib" gives "", "lib/x.SchLib" gives ".SchLib".
std::string Extension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                   : path.substr(dot);
}

// Replaces the extension, or appends one when there is none: "x.SchLib" and "x" both become
// "x.PcbLib" with ".PcbLib".
std::string WithExtension(const std::string& path, const std::string& extension) {
    const std::string old = Extension(path);
    return path.substr(0, path.size() - old.size()) + extension;
}

} // namespace

std::string HostLibraryFolder() {
    const std::string client = HostClientFolder();
    // An empty client folder gives "" rather than a bare "Library/" that would resolve against the
    // working directory.
    return client.empty() ? std::string() : platform::IncludeTrailingSlash(client) + "Library/";
}

void InstallComponentLibrary(const IIntegratedLibraryManager& manager, const std::string& libraryName,
                             const std::string& vendorName, const std::string& libraryFolder) {
    if (!manager.Assigned() || libraryName.empty()) return;
    const std::string path =
        platform::IsAbsolutePath(libraryName)
            ? libraryName
            : platform::IncludeTrailingSlash(libraryFolder) + vendorName + "/" + libraryName;
    // A missing file installs nothing, not even the companion .PcbLib.
    if (!platform::FileExistsIgnoringCase(path)) return;
    manager.InstallLibrary(path);
    // The match ignores case, so ".schlib" also pulls in the .PcbLib of the same name.
    if (platform::SameTextIgnoringCase(Extension(path), ".SchLib"))
        manager.InstallLibrary(WithExtension(path, ".PcbLib"));
}

TPinViewModels ResolvePinViewModels(const IIntegratedLibraryManager& manager, const std::string& libraryName,
                                    const std::string& reference) {
    TPinViewModels models;
    if (!manager.Assigned()) return models;
    std::string found;
    // The found library's name lands in `found`, and its extension decides below where the
    // footprint's data file comes from.
    manager.FindComponent(libraryName, reference, models.SymbolLibraryPath, found);
    models.FootprintName = manager.ComponentModel(reference, found, "PCBLIB");
    if (platform::SameTextIgnoringCase(Extension(found), ".IntLib"))
        models.DatafilePath = manager.FootprintDataFile(found, models.FootprintName);
    else
        models.DatafilePath = WithExtension(libraryName, ".PcbLib");
    return models;
}

} // namespace tarsen
