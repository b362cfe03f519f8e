// Fuzzes the unpacking of packed boundary-scan descriptions: any bytes as a ".zip". An archive is either
// unpacked whole, every file under a bare name inside the target folder, or refused leaving the folder
// as it was; nothing ever lands beside it.
#include "archive/zip_archive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& Work() {
    static const fs::path work = [] {
        fs::path p = fs::temp_directory_path() / ("fuzz_zip_" + std::to_string(::getpid()));
        fs::create_directories(p / "out");
        return p;
    }();
    return work;
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path archive = Work() / "in.zip";
    const fs::path out = Work() / "out";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        const std::vector<std::string> names =
            tarsen::TZipArchive::ExtractAllFiles(archive.string(), out.string());
        std::set<std::string> expected;
        for (const std::string& name : names) {
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                std::abort();
            expected.insert(name);
        }
        if (Listing(out) != expected) std::abort();
    } catch (const std::runtime_error&) {
        if (!Listing(out).empty()) std::abort(); // nothing whole or partial is left behind
    }
    if (Listing(Work()) != std::set<std::string>{"in.zip", "out"}) std::abort();
    for (const auto& entry : fs::directory_iterator(out))
        fs::remove_all(entry.path());
    return 0;
}
