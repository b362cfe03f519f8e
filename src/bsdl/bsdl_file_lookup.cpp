// Where a device's boundary-scan description file lives: the library folder, a copy in the temporary
// folder, or a ".Zip" of the same name unpacked into the temporary folder.
#include "archive/zip_archive.h"
#include "bsdl/bsdl_entity.h"
#include "platform/files.h"

namespace tarsen {

namespace {
std::string PluginLibraryFolder() {
    return platform::ModuleFolderOf(reinterpret_cast<const void*>(&PluginLibraryFolder)) + "Library/";
}
} // namespace

std::string TBSDLEntity::DetermineFullPath(const std::string& fileName, const std::string& vendorName,
                                           const std::string& familyName, const std::string& libraryFolder) {
    if (platform::IsAbsolutePath(fileName)) return fileName;
    const std::string folder = libraryFolder.empty() ? PluginLibraryFolder() : libraryFolder;
    return platform::IncludeTrailingSlash(folder) + "BSDL/" + vendorName + "/" + familyName + "/" + fileName;
}

std::string TBSDLEntity::FindFullBSDLPath(const std::string& path) {
    const std::string name = platform::ExtractFileName(path);
    if (name.empty()) return {};
    const std::string tempCopy = platform::TempFolder() + name;
    const std::string archive = platform::ChangeFileExt(path, ".Zip");

    if (std::string found = platform::ResolveFileIgnoringCase(path); !found.empty()) return found;
    if (std::string found = platform::ResolveFileIgnoringCase(tempCopy); !found.empty()) return found;
    const std::string packed = platform::ResolveFileIgnoringCase(archive);
    if (packed.empty() || !TZipArchive::TryExtractAllFiles(packed, platform::TempFolder())) return {};
    return platform::ResolveFileIgnoringCase(tempCopy);
}

} // namespace tarsen
