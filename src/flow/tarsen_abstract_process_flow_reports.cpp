// Report files of a run: files beside the design's base file that match the report masks are added to
// the host project as generated files.
#include "flow/tarsen_abstract_process_flow.h"

#include "platform/files.h"

#include <filesystem>
#include <fnmatch.h>

namespace tarsen {

void TTarsenAbstractProcessFlow::ResetReportMasks() {
    FReportFiles.clear();
    FReportFiles.insert("*.rpt");
    FReportFiles.insert("*.xml");
}

void TTarsenAbstractProcessFlow::AddReportsToProject() {
    IProject project = FindProject();
    if (!project.Assigned()) return;
    ResetReportMasks();
    // Without a folder in the base path there is no design folder to look in (the process's current
    // folder is not one).
    const std::string folder = platform::ExtractFilePath(FBasePath);
    if (folder.empty()) return;
    TSortedStringList found;
    std::error_code error;
    for (const std::string& mask : FReportFiles) {
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code entryError;
            if (it->is_directory(entryError)) continue;
            const std::string name = it->path().filename().string();
            // File names match without regard to case, as on the host's file system.
            if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) found.insert(folder + name);
        }
    }
    for (const std::string& path : found)
        project.AddGeneratedFile(path);
}

} // namespace tarsen
