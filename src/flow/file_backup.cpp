/*
 * Renames a tool's earlier output to a backup name, deleting any older backup first.
 */
#include "flow/file_backup.h"

#include "platform/files.h"

#include <cstdio>
#include <stdexcept>

namespace tarsen {

void MoveFileAside(const std::string& file, const std::string& backup) {
    const std::string existing = platform::ResolveFileIgnoringCase(file);
    if (existing.empty()) return;
    const std::string oldBackup = platform::ResolveFileIgnoringCase(backup);
    if (!oldBackup.empty()) std::remove(oldBackup.c_str());
    // The backup name is used as given; only the existing names are looked up without regard to
    // case.
    if (std::rename(existing.c_str(), backup.c_str()) != 0)
        throw std::runtime_error("cannot back up \"" + existing + "\" as \"" + backup + "\"");
}

} // namespace tarsen
