/*
 * Path helpers that work on '/'-separated strings, folder probes, bounded whole-file reads and a
 * millisecond tick counter. A file name the caller spells in the wrong case is resolved by
 * scanning its folder after an exact stat fails; folders themselves are matched exactly.
 * ReadFileBytes and ReadFileText share one template that opens, checks and reads through a single
 * descriptor. TickCount prefers the host's counter, looked up once, and otherwise uses the steady
 * clock.
 */
#include "platform/files.h"

#include "platform/host_lookup.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// stat follows symbolic links; any stat failure counts as absent, and wantFolder picks between a
// directory and a regular file.
bool Exists(const std::string& path, bool wantFolder) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    return wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}
} // namespace

// Only the 26 ASCII letters change; every other byte, including those inside UTF-8 sequences, is
// kept.
std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    // The lengths must match first: comparing only a.size() bytes would otherwise accept a as a
    // prefix of b.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string ResolveFileIgnoringCase(const std::string& path) {
    if (path.empty()) return {};
    // An exact name costs one stat and never reads the folder.
    if (Exists(path, false)) return path;
    const std::string folder = ExtractFilePath(path);
    const std::string name = ExtractFileName(path);
    // A path ending in '/' names no file.
    if (name.empty()) return {};
    // With no slash the current folder is scanned; folder keeps its trailing '/', so
    // "data/Foo.TXT" gives folder "data/" and a found entry "foo.txt" becomes "data/foo.txt".
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = readdir(dir)) {
        // The Exists check skips a folder of the same name; when several names differ only in
        // case, the first in readdir order wins.
        if (strcasecmp(e->d_name, name.c_str()) == 0 && Exists(folder + e->d_name, false)) {
            found = folder + e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool FileExistsIgnoringCase(const std::string& path) {
    return !ResolveFileIgnoringCase(path).empty();
}

bool FolderExists(const std::string& path) {
    return !path.empty() && Exists(path, true);
}

std::string IncludeTrailingSlash(const std::string& folder) {
    // An empty folder stays empty rather than becoming the root "/".
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

std::string ExtractFilePath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "a/b/c.txt" gives "a/b/"; "c.txt" gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const auto dot = name.find_last_of('.');
    // Only the file name is searched, so "v1.2/readme" has no extension; "x.tar.gz" gives ".gz"
    // and ".profile" gives ".profile".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::string name = ExtractFileName(path);
    const auto dot = name.find_last_of('.');
    // The cut is measured from the end: for "dir/a.b.c" the name is "a.b.c", the dot sits at 3, so
    // 2 characters go and the stem is "dir/a.b".
    const std::string stem =
        dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
    return stem + ext;
}

bool IsAbsolutePath(const std::string& path) {
    // Only a leading '/' counts, so "C:/x" is relative here.
    return !path.empty() && path[0] == '/';
}

std::string ToNativeSeparators(const std::string& path) {
    std::string r = path;
    // Every backslash becomes '/', including one that was part of a name.
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

std::string ModuleFolderOf(const void* address) {
    Dl_info info{};
    // dladdr names the loaded object; realpath resolves links and relative names, and when it
    // fails the name as loaded is used; "" when the address is in no object.
    if (dladdr(address, &info) && info.dli_fname) {
        char resolved[4096];
        if (realpath(info.dli_fname, resolved)) return ExtractFilePath(resolved);
        return ExtractFilePath(info.dli_fname);
    }
    return {};
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated as unset.
    return IncludeTrailingSlash(tmp && *tmp ? tmp : "/tmp");
}

namespace {

// Reads the whole file. Opened without blocking so that a FIFO without a writer
// cannot hang the open; the type and size are checked on the open descriptor, so the file checked is the
// file read. The size is checked again while reading: the file may grow, or report no size (/proc).
template <typename Bytes> Bytes ReadBounded(const std::string& path, uint64_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open \"" + path + "\": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throw std::runtime_error("cannot read \"" + path + "\": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("\"" + path + "\" is not a regular file");
    const auto tooLarge = [&](uint64_t size) {
        return std::runtime_error("\"" + path + "\" is too large: " + std::to_string(size) +
                                  " bytes, at most " + std::to_string(maxBytes) + " are read");
    };
    if (uint64_t(st.st_size) > maxBytes) throw tooLarge(uint64_t(st.st_size));
    // Blocking is restored once the file is known to be regular, so reads below wait normally
    // instead of failing for want of data.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Bytes bytes;
    // A reported size of zero (as /proc files give) just starts with nothing reserved.
    bytes.reserve(size_t(st.st_size));
    char buffer[65536];
    uint64_t total = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error("cannot read \"" + path + "\": " + std::strerror(errno));
        if (got == 0) break;
        total += uint64_t(got);
        // The running total is checked before each chunk is appended, so the result never exceeds
        // maxBytes even if the file grew after fstat.
        if (total > maxBytes) throw tooLarge(total);
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    return ReadBounded<std::vector<uint8_t>>(path, maxBytes);
}

std::string ReadFileText(const std::string& path, uint64_t maxBytes) {
    return ReadBounded<std::string>(path, maxBytes);
}

void WriteFileText(const std::string& path, const std::string& text) {
    // Binary and truncating: the old contents are replaced byte for byte, with no newline
    // translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write \"" + path + "\"");
    out << text;
    // A second check catches a failure during the write itself, not only at open.
    if (!out) throw std::runtime_error("cannot write \"" + path + "\"");
}

uint32_t TickCount() {
    // The host's tick counter when it has one (the system's on Windows), else the monotonic clock.
    using Entry = uint32_t();
    // The static is set on the first call only, so a host that lacks the entry then keeps the
    // steady clock for the life of the process.
    static Entry* const host = FindHostFunction<Entry>("kernel32.dll", "GetTickCount");
    if (host) return host();
    using namespace std::chrono;
    // Truncation to 32 bits wraps the count every 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace platform
