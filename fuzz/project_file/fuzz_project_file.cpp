// Fuzzes the project file reader: any text is read (never more sections or entries than lines), the
// check for a project file answers, and what the reader made is written and read back unchanged.
#include "hostkit/project_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)hostkit::ProjectFile::refusal(text);
    const hostkit::ProjectFile file = hostkit::ProjectFile::parse(text);
    size_t entries = 0;
    for (const auto& section : file.sections())
        entries += section.entries.size();
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    if (file.sections().size() + entries > lines) std::abort();

    const std::string printed = file.print();
    if (!hostkit::ProjectFile::refusal(printed).empty()) std::abort();
    const hostkit::ProjectFile reread = hostkit::ProjectFile::parse(printed);
    if (reread.sections().size() != file.sections().size()) std::abort();
    for (size_t i = 0; i < file.sections().size(); ++i) {
        if (reread.sections()[i].name != file.sections()[i].name) std::abort();
        if (reread.sections()[i].entries != file.sections()[i].entries) std::abort();
    }
    return 0;
}
