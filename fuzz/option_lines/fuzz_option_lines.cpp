// Fuzzes GetLines with arbitrary texts where the defaults file and the user put them: the head and tail,
// the comment identifier, and option values (which macros copy into lines). Input fields are separated
// by NUL bytes: head, tail, comment identifier, then a parameter string of option values.
#include "host/parameter_list.h"
#include "options/fpga_options.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\0', start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    fields.resize(4);
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> field = Fields(std::string(reinterpret_cast<const char*>(data), size));
    tarsen::TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    set.Script_Head = set.Commands_Head = field[0];
    set.Script_Tail = set.Commands_Tail = field[1];
    set.Comment_Identifier = field[2];

    auto* text = set.AddStringOption("S", "Text", "T", "t");
    text->Commands.push_back({false, "", "text $T.Value $B.4Value"});
    auto* choice = set.AddEnumOption("S", "Choice", "C", "b", "a,b,c");
    choice->Commands = {{false, "a", "choice a $T.Value"}, {true, "", "choice default $C.Value"}};
    choice->Scripts = {{true, "b", "-c $C.Value"}};
    auto* flag = set.AddBooleanOption("S", "Flag", "B", "True", "OFF,ON");
    flag->Commands.push_back({true, "", "flag $B.Value"});
    auto* chain = set.AddStringOption("S", "Chain", "", "$T.Value$T.Value");
    chain->ValueOnly = true;
    set.AddIntegerOption("S", "Number", "N", "3", "0", "9")->Scripts.push_back({false, "", "-n $N.Value"});

    set.SetParameters(field[3]);
    for (int32_t i = 0; i < set.GetOptionCount(); ++i)
        set.GetOptionAt(i)->WasLoaded = (field[3].size() + size_t(i)) % 2 == 0;

    for (bool commands : {true, false}) {
        tarsen::TStringList lines;
        bool any = false;
        try {
            any = set.GetLines(commands, lines, "EP2AGX45CU17C4", "9.1");
        } catch (const std::runtime_error&) {
            continue;
        }
        if (any != !lines.empty()) std::abort();
        for (const std::string& line : lines) {
            // Never blank, and no comment left (a line keeps its blanks at either end, which may match an
            // identifier made of blanks). A macro value may bring line breaks into a line.
            const std::string trimmed = tarsen::TrimBlanks(line);
            if (trimmed.empty()) std::abort();
            if (!set.Comment_Identifier.empty() && trimmed.find(set.Comment_Identifier) != std::string::npos)
                std::abort();
        }
    }
    return 0;
}
