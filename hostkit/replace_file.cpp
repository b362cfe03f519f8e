/*
 * Writes text to "<path>.partial" and renames it over the target, first creating any missing
 * parent folders.
 */
#include "hostkit/replace_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace hostkit {

void replace_file(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // "lib/a.txt" is first written as "lib/a.txt.partial".
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, target);
}

} // namespace hostkit
