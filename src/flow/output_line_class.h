// How a vendor tool's output line is sorted: by the word it begins with once trimmed and in capitals,
// unless a fragment of the ignore list occurs in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarsen {

enum TOutputLineClass : int32_t {
    eOutputLine_Plain = 0,
    eOutputLine_Info = 1,
    eOutputLine_Warning = 2,
    eOutputLine_Error = 3,
};

// "ERROR..." error; "WARNING..." or "CRITICAL WARNING..." warning; "INFO..." information; else plain.
TOutputLineClass ClassifyOutputLine(const std::string& Line);
// Whether some non-empty fragment occurs in the line, both taken in capitals.
bool LineHasIgnoredFragment(const std::string& Line, const std::vector<std::string>& Fragments);
// The ignore list of a file: one fragment per line.
std::vector<std::string> ReadIgnoreList(const std::string& FileName);

} // namespace tarsen
