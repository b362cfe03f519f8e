// Writes a file of a library folder beside its target and renames it over the target, so a reader (a
// host, a test, KiCad) never sees half a file. Creates the folders on the way; throws std::runtime_error
// naming the file when it cannot be written.
#pragma once

#include <string>

namespace hostkit {

void replace_file(const std::string& path, const std::string& text);

} // namespace hostkit
