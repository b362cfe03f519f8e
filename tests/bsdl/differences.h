// The differences between two boundary-scan models as one text, for a test's failure message: empty
// when they agree, otherwise the first lines, which say enough when the structures part.
#pragma once

#include "hostkit/bsdl/model.h"

#include <string>

namespace bsdl_test {

inline std::string DifferencesText(const hostkit::bsdl::Entity& expected,
                                   const hostkit::bsdl::Entity& actual) {
    const auto lines = hostkit::bsdl::structure_differences(expected, actual);
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 20; ++i)
        text += lines[i] + "\n";
    if (lines.size() > 20) text += "... and " + std::to_string(lines.size() - 20) + " more\n";
    return text;
}

} // namespace bsdl_test
