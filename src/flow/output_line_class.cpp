/*
 * Sorts vendor tool output lines and tests them against an ignore list read from a file, one
 * fragment per line; both tests compare in ASCII capitals, so case never matters.
 */
#include "flow/output_line_class.h"

#include "host/parameter_list.h"
#include "options/option_text.h"
#include "platform/files.h"

namespace tarsen {

TOutputLineClass ClassifyOutputLine(const std::string& Line) {
    const std::string word = platform::ToUpperAscii(TrimBlanks(Line));
    // rfind from 0 can only match at position 0, so this is a prefix test: "  warning: x" becomes
    // a warning, but "NO ERROR" stays plain.
    auto starts = [&](const char* prefix) { return word.rfind(prefix, 0) == 0; };
    if (starts("ERROR")) return eOutputLine_Error;
    if (starts("WARNING") || starts("CRITICAL WARNING")) return eOutputLine_Warning;
    if (starts("INFO")) return eOutputLine_Info;
    return eOutputLine_Plain;
}

bool LineHasIgnoredFragment(const std::string& Line, const std::vector<std::string>& Fragments) {
    // An empty list ignores nothing and skips capitalising the line.
    if (Fragments.empty()) return false;
    const std::string line = platform::ToUpperAscii(Line);
    for (const std::string& fragment : Fragments)
        if (!fragment.empty() && line.find(platform::ToUpperAscii(fragment)) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> ReadIgnoreList(const std::string& FileName) {
    return SplitTextLines(platform::ReadFileText(FileName));
}

} // namespace tarsen
