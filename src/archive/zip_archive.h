// TZipArchive: unpacks the files of a zip archive (a packed boundary-scan description) into a folder.
//
// Every file entry is written under its bare file name, so nothing lands outside the folder. An archive
// that holds an entry with an absolute name or a ".." step, a link or any other non-file entry, an
// encrypted entry, or an entry that cannot be read whole (damage, checksum mismatch) is not unpacked at
// all. Each file is written beside its final name and renamed into place only once every entry has been
// read, so a failed extraction leaves no file, whole or partial, behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarsen {

class TZipArchive {
public:
    // Entries larger than this are refused: a description file is far smaller, and a bomb must not fill
    // the temporary folder.
    static constexpr uint64_t kMaxEntrySize = 64ull << 20;

    // Unpacks every file entry of `archivePath` into `folder`, overwriting files of the same name.
    // Returns the bare names written, in entry order; throws std::runtime_error naming the archive and
    // the reason when the archive cannot be unpacked.
    static std::vector<std::string> ExtractAllFiles(const std::string& archivePath,
                                                    const std::string& folder);

    // The same, answering false instead of throwing.
    static bool TryExtractAllFiles(const std::string& archivePath, const std::string& folder);

    // The bare file name an entry is written under: "" for a folder entry (skipped); throws for a name
    // that is absolute or steps out with "..".
    static std::string EntryFileName(const std::string& entryName);
};

} // namespace tarsen
