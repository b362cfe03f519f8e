/*
 * Test helpers built on libzip and std::filesystem. write_zip adds the listed entries one by one
 * with the requested compression and Unix mode, and writes the archive on close. ScratchFolder
 * makes a unique folder under the build folder, writes files into it and lists them sorted. It
 * removes the folder with everything inside when destroyed.
 */
#include "zip_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

namespace bsdl_test {

void write_zip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at the path.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path);
    for (const ZipEntry& e : entries) {
        zip_int64_t index;
        if (e.folder) {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // With freep 0 the archive does not own the buffer, which libzip reads at zip_close.
            // The caller's entries outlive that call.
            zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // A source the archive did not accept is still owned here and must be freed.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) throw std::runtime_error("cannot add " + e.name + ": " + zip_strerror(archive));
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (e.unix_mode)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             e.unix_mode << 16);
    }
    // libzip writes the archive only now, so write errors show up here.
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

ScratchFolder::ScratchFolder() {
    std::string pattern = std::string(TARSEN_BUILD_DIR) + "/tmp_bsdl_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    // The trailing '/' lets callers append bare names.
    path_ = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> ScratchFolder::list_of(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted so tests can compare whole lists regardless of directory order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScratchFolder::write(const std::string& name, const std::string& content) const {
    const std::string full = path_ + name;
    // Creates any folders in the name first, so names like "sub/x" work.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full;
}

} // namespace bsdl_test
