// A whole file as text; empty when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace test_support
