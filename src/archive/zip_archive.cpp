/*
 * Unpacks the file entries of a zip archive into a folder through libzip, refusing the whole
 * archive when any entry is unsafe or unreadable. ExtractAllFiles checks each entry's name with
 * EntryFileName, its Unix file type with CheckPlainFile and its size, then streams it into a
 * PendingFile, a temporary file beside its target. Only after every entry has been read and closed
 * are the temporaries renamed into place; if anything throws first, each PendingFile's destructor
 * removes its temporary. TryExtractAllFiles reports the same work as a boolean.
 */
#include "archive/zip_archive.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace tarsen {

namespace {

struct ArchiveCloser {
    // zip_discard closes the archive without writing any change back, which suits an archive
    // opened read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// A file being written beside its final name; removed unless committed.
class PendingFile {
public:
    PendingFile(const std::string& folder, const std::string& name) : target_(folder + name) {
        // A hidden temporary in the target's own folder, so the later rename stays within one file
        // system; mkstemp fills in XXXXXX in place, which is why pattern then becomes temp_.
        std::string pattern = folder + "." + name + ".XXXXXX";
        fd_ = mkstemp(pattern.data());
        if (fd_ < 0)
            throw std::runtime_error("cannot create a file in \"" + folder + "\": " + std::strerror(errno));
        temp_ = pattern;
    }
    // Runs whenever Commit was not reached: closes the descriptor unless Finish already did, and
    // removes the temporary unless Commit cleared temp_.
    ~PendingFile() {
        if (fd_ >= 0) close(fd_);
        if (!temp_.empty()) unlink(temp_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Loops because write may accept fewer bytes than asked; EINTR retries, while an error or a
    // zero-byte write throws.
    void Write(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = write(fd_, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::runtime_error("cannot write \"" + temp_ + "\": " + std::strerror(errno));
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    void Finish() {
        // mkstemp creates the file with mode 0600; this widens it to 0644. fd_ is reset before
        // close so the destructor never closes it a second time, even when close fails.
        fchmod(fd_, 0644);
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0)
            throw std::runtime_error("cannot write \"" + temp_ + "\": " + std::strerror(errno));
    }
    // Replaces the target (a link in its place is replaced, never followed).
    void Commit() {
        // Clearing temp_ afterwards keeps the destructor from unlinking a name that no longer
        // exists.
        if (rename(temp_.c_str(), target_.c_str()) != 0)
            throw std::runtime_error("cannot write \"" + target_ + "\": " + std::strerror(errno));
        temp_.clear();
    }

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

std::string ZipError(zip_t* archive) {
    return zip_strerror(archive);
}

// Only plain files may be unpacked: an entry made on a Unix system carries its file type.
void CheckPlainFile(zip_t* archive, zip_uint64_t index, const std::string& name) {
    // The Unix mode sits in the upper 16 bits of the external attributes; entries from other
    // systems carry no type and pass, as does a mode of 0, while a link or device fails S_ISREG.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        throw std::runtime_error("entry \"" + name + "\": " + ZipError(archive));
    if (system != ZIP_OPSYS_UNIX) return;
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    if (mode != 0 && !S_ISREG(mode)) throw std::runtime_error("entry \"" + name + "\" is not a plain file");
}

} // namespace

std::string TZipArchive::EntryFileName(const std::string& entryName) {
    if (entryName.empty()) throw std::runtime_error("an entry has no name");
    // A leading / or \, or ':' as the second character, as in "C:x", counts as absolute.
    if (entryName[0] == '/' || entryName[0] == '\\' || (entryName.size() > 1 && entryName[1] == ':'))
        throw std::runtime_error("entry \"" + entryName + "\" has an absolute name");
    size_t start = 0;
    std::string last;
    while (start <= entryName.size()) {
        const size_t end = entryName.find_first_of("/\\", start);
        last = entryName.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (last == "..") throw std::runtime_error("entry \"" + entryName + "\" steps out of its folder");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A name ending in "." such as "docs/." names the folder itself.
    if (last == ".") return "";
    return last; // "" for a folder entry ("name/")
}

std::vector<std::string> TZipArchive::ExtractAllFiles(const std::string& archivePath,
                                                      const std::string& folder) {
    const std::string target = platform::IncludeTrailingSlash(folder);
    int code = 0;
    // On failure only the error code is available; it is turned into text through a temporary
    // zip_error_t.
    ArchivePtr archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("cannot open archive \"" + archivePath + "\": " + reason);
    }
    try {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        // pending keeps each finished temporary alive until the commit loop; if a later entry
        // throws, unwinding destroys them and removes every temporary.
        std::vector<std::unique_ptr<PendingFile>> pending;
        std::vector<std::string> names;
        // One 64 KiB buffer reused for all entries.
        std::vector<char> buffer(64 * 1024);
        for (zip_int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
                throw std::runtime_error(ZipError(archive.get()));
            const std::string entryName = stat.name;
            const std::string name = EntryFileName(entryName);
            if (name.empty()) continue; // a folder: stored folders are not recreated
            CheckPlainFile(archive.get(), index, entryName);
            // The declared size comes from the archive itself, so the running total below checks
            // it again while reading.
            if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxEntrySize)
                throw std::runtime_error("entry \"" + entryName + "\" is too large");

            // Fails for an entry libzip cannot open, such as an encrypted one without a password.
            EntryPtr entry(zip_fopen_index(archive.get(), index, 0));
            if (!entry) throw std::runtime_error("entry \"" + entryName + "\": " + ZipError(archive.get()));
            auto file = std::make_unique<PendingFile>(target, name);
            uint64_t total = 0;
            for (;;) {
                const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
                // libzip reports a checksum mismatch as a read error, so a damaged entry throws
                // here.
                if (n < 0)
                    throw std::runtime_error("entry \"" + entryName +
                                             "\": " + zip_file_strerror(entry.get()));
                if (n == 0) break;
                total += static_cast<uint64_t>(n);
                if (total > kMaxEntrySize)
                    throw std::runtime_error("entry \"" + entryName + "\" is too large");
                file->Write(buffer.data(), static_cast<size_t>(n));
            }
            // Closing before the entry counts as done lets a close failure abort the whole archive
            // too.
            file->Finish();
            pending.push_back(std::move(file));
            names.push_back(name);
        }
        // Renames run in entry order; two entries with the same bare name, such as a/x and b/x,
        // are both committed, so the later one wins and the name appears twice in names.
        for (auto& file : pending)
            file->Commit();
        return names;
    } catch (const std::runtime_error& e) {
        // Only runtime_error is rewrapped with the archive path; other exceptions, such as
        // bad_alloc, pass through unchanged.
        throw std::runtime_error("cannot unpack archive \"" + archivePath + "\": " + e.what());
    }
}

bool TZipArchive::TryExtractAllFiles(const std::string& archivePath, const std::string& folder) {
    try {
        ExtractAllFiles(archivePath, folder);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tarsen
