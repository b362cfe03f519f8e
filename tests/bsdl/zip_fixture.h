// Writes zip archives for the tests, including the hostile and damaged kinds a host may meet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bsdl_test {

struct ZipEntry {
    std::string name;
    std::string content;
    uint32_t unix_mode = 0; // with the file-type bits; 0 leaves libzip's default
    bool folder = false;
    bool deflate = false; // stored uncompressed unless asked
};

// Writes the archive; stored entries let a test damage a known byte.
void write_zip(const std::string& path, const std::vector<ZipEntry>& entries);

// A fresh folder under the build folder, removed with its contents at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return path_; }                // with trailing '/'
    std::vector<std::string> list() const { return list_of(path_); } // names in the folder, sorted
    static std::vector<std::string> list_of(const std::string& folder);
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

} // namespace bsdl_test
