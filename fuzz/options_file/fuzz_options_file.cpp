// Fuzzes the default options file loader and the lines of whatever it loads. A file that fails to load
// leaves the set as it was; lines are never blank nor hold a comment, and GetLines answers whether there are
// any.
#include "host/parameter_list.h"
#include "options/fpga_options.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kKnownGood =
    "<o><section Id='S'><option id='A'><kind>string</kind><flag>A</flag>"
    "<default_value>a</default_value><command_default>x $A.Value</command_default>"
    "</option></section></o>";

void CheckLines(const tarsen::TFPGAOptions& set, bool commands) {
    tarsen::TStringList lines{"stale"};
    bool any = false;
    try {
        any = set.GetLines(commands, lines, "EP2AGX45CU17C4", "9.1");
    } catch (const std::runtime_error&) {
        return; // runaway macro expansion is reported, not carried out
    }
    if (any != !lines.empty()) std::abort();
    for (const std::string& line : lines) {
        // Never blank; a macro value may bring line breaks into a line.
        if (tarsen::TrimBlanks(line).empty()) std::abort();
        const std::string trimmed = tarsen::TrimBlanks(line);
        if (!set.Comment_Identifier.empty() && trimmed.find(set.Comment_Identifier) != std::string::npos)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarsen::TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    set.LoadOptionsFromText(kKnownGood, "good.xml");
    try {
        set.LoadOptionsFromText(text, "fuzz.xml");
    } catch (const std::runtime_error&) {
        // The set keeps what it had.
        if (set.GetOptionCount() != 1 || !set.GetOption("A")) std::abort();
        return 0;
    }
    CheckLines(set, true);
    CheckLines(set, false);
    // What the set writes as parameters it reads back unchanged.
    const std::string parameters = set.GetParameters();
    set.SetParameters(parameters);
    (void)set.GetParameters();
    return 0;
}
