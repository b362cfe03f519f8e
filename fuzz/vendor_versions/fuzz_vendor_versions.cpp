// Fuzzes the vendor version files: the text is read as a read-me (or "verinfo") whose first line names
// the version, and as an accepted-versions list. A version read from a line is a word of it without
// blanks; a list with that version added on a line of its own accepts it; its number is never negative.
#include "flow/toolchain.h"
#include "host/parameter_list.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string first = tarsen::FirstLineOfText(text);
    if (first.find_first_of("\r\n") != std::string::npos || text.rfind(first, 0) != 0) std::abort();
    const std::string version = tarsen::QuartusVersionFromReadMeLine(first);
    (void)tarsen::VersionListedInText(text, version);
    if (!version.empty()) {
        if (version.find(' ') != std::string::npos || first.find(version) == std::string::npos) std::abort();
        // Listed lines are compared trimmed of blanks and control characters, so only a version
        // without them at its ends can be found on a line of its own.
        if (tarsen::TrimBlanks(version) == version &&
            !tarsen::VersionListedInText(text + "\n" + version + "\n", version))
            std::abort();
        if (!(tarsen::VersionTextToNumber(version) >= 0)) std::abort();
    }
    return 0;
}
