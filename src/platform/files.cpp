#include "platform/files.h"

#include "platform/host_lookup.h"

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>

namespace platform {

namespace {
bool Exists(const std::string& path, bool wantFolder) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    return wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}
} // namespace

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
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string ResolveFileIgnoringCase(const std::string& path) {
    if (path.empty()) return {};
    if (Exists(path, false)) return path;
    const std::string folder = ExtractFilePath(path);
    const std::string name = ExtractFileName(path);
    if (name.empty()) return {};
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = readdir(dir)) {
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
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

std::string ExtractFilePath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::string name = ExtractFileName(path);
    const auto dot = name.find_last_of('.');
    const std::string stem =
        dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
    return stem + ext;
}

bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string ToNativeSeparators(const std::string& path) {
    std::string r = path;
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

std::string ModuleFolderOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) {
        char resolved[4096];
        if (realpath(info.dli_fname, resolved)) return ExtractFilePath(resolved);
        return ExtractFilePath(info.dli_fname);
    }
    return {};
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return IncludeTrailingSlash(tmp && *tmp ? tmp : "/tmp");
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open \"" + path + "\"");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open \"" + path + "\"");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write \"" + path + "\"");
    out << text;
    if (!out) throw std::runtime_error("cannot write \"" + path + "\"");
}

uint32_t TickCount() {
    // The host's tick counter when it has one (the system's on Windows), else the monotonic clock.
    using Entry = uint32_t();
    static Entry* const host = FindHostFunction<Entry>("kernel32.dll", "GetTickCount");
    if (host) return host();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace platform
