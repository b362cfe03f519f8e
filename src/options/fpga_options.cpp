/*
 * Implements the option set. Options are owned in FList in insertion order, numbered by Position
 * while Sorted is set, looked up by name without regard to case, and read and written as a
 * "|Name=Value" parameter string. GetLines builds tool lines: first the head text, then the lines
 * of every option that matches the device and tool and is not value-only, then the tail. It then
 * expands the $FLAG.Value and $FLAG.4Value macros in up to 16 passes, which stop with an error
 * past a growth bound or a scan bound. Finally it cuts comments and drops empty lines.
 */
#include "options/fpga_options.h"

#include "host/parameter_list.h"
#include "options/option_matching.h"
#include "platform/files.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace tarsen {

TFPGAOptions::TFPGAOptions(const std::string& ADevice, const std::string& ATool)
    : FDevice(ADevice), FTool(ATool) {}

TFPGAOption_Abstract* TFPGAOptions::AddOption(std::unique_ptr<TFPGAOption_Abstract> option) {
    // Positions count from 1 in order of addition. With Sorted off, the option keeps the Position
    // it came with (-1 unless it was set).
    if (Sorted) option->Position = FSortNumber++;
    FList.push_back(std::move(option));
    // The set owns the option; the returned pointer stays valid when more options are added,
    // because only the unique_ptr moves inside the vector, and it stays valid until ClearOptions
    // or the set's destruction.
    return FList.back().get();
}

TFPGAOption_Boolean* TFPGAOptions::AddBooleanOption(const std::string& ASection, const std::string& AName,
                                                    const std::string& AFlag, const std::string& AValue,
                                                    const std::string& AValues) {
    auto option = std::make_unique<TFPGAOption_Boolean>(ASection, AName, AFlag, AValue);
    option->SetValues(AValues);
    // The cast holds because AddOption returns the very option it was given.
    return static_cast<TFPGAOption_Boolean*>(AddOption(std::move(option)));
}

TFPGAOption_String* TFPGAOptions::AddStringOption(const std::string& ASection, const std::string& AName,
                                                  const std::string& AFlag, const std::string& AValue) {
    return static_cast<TFPGAOption_String*>(
        AddOption(std::make_unique<TFPGAOption_String>(ASection, AName, AFlag, AValue)));
}

TFPGAOption_Enum* TFPGAOptions::AddEnumOption(const std::string& ASection, const std::string& AName,
                                              const std::string& AFlag, const std::string& AValue,
                                              const std::string& AValues) {
    auto option = std::make_unique<TFPGAOption_Enum>(ASection, AName, AFlag, AValue);
    option->SetValues(AValues);
    return static_cast<TFPGAOption_Enum*>(AddOption(std::move(option)));
}

TFPGAOption_Integer* TFPGAOptions::AddIntegerOption(const std::string& ASection, const std::string& AName,
                                                    const std::string& AFlag, const std::string& AValue,
                                                    const std::string& AMinValue,
                                                    const std::string& aMaxValue) {
    auto option = std::make_unique<TFPGAOption_Integer>(ASection, AName, AFlag, AValue);
    option->MinValue = AMinValue;
    option->MaxValue = aMaxValue;
    return static_cast<TFPGAOption_Integer*>(AddOption(std::move(option)));
}

TFPGAOption_Real* TFPGAOptions::AddRealOption(const std::string& ASection, const std::string& AName,
                                              const std::string& AFlag, const std::string& AValue,
                                              const std::string& AMinValue, const std::string& aMaxValue) {
    auto option = std::make_unique<TFPGAOption_Real>(ASection, AName, AFlag, AValue);
    option->MinValue = AMinValue;
    option->MaxValue = aMaxValue;
    return static_cast<TFPGAOption_Real*>(AddOption(std::move(option)));
}

// FSortNumber is not reset, so options added after clearing continue the numbering.
void TFPGAOptions::ClearOptions() {
    FList.clear();
    Script_Head.clear();
    Script_Tail.clear();
    Commands_Head.clear();
    Commands_Tail.clear();
    Comment_Identifier.clear();
    Commands_Filename.clear();
    CustomUser_Cmd.clear();
    CustomUser_Scr.clear();
}

void TFPGAOptions::SetDefaults() {
    // The default goes through SetValue, so an active editor takes it as a specified choice and a
    // boolean stores its logical form.
    for (auto& option : FList)
        option->SetValue(option->GetDefaultValue());
}

TFPGAOption_Abstract* TFPGAOptions::GetOptionAt(int32_t index) const {
    // An index below zero or at or past the count raises std::out_of_range with the index in its
    // message.
    if (index < 0 || size_t(index) >= FList.size())
        throw std::out_of_range("option index " + std::to_string(index) + " out of range");
    return FList[size_t(index)].get();
}

TFPGAOption_Abstract* TFPGAOptions::GetOption(const std::string& AName) const {
    for (const auto& option : FList)
        if (platform::SameTextIgnoringCase(option->Name, AName)) return option.get();
    return nullptr;
}

// For example, options A=1 and B=x give "|A=1|B=x"; an empty set gives "".
std::string TFPGAOptions::GetParameters() const {
    std::string text;
    for (const auto& option : FList)
        text += "|" + option->Parameters();
    return text;
}

void TFPGAOptions::SetParameters(const std::string& text) {
    TParameterList list;
    list.SetState(text);
    std::string value;
    // Only options that the list gives a value for are changed; the others keep their values.
    for (auto& option : FList)
        if (list.GetState_ParameterAsString(option->Name, value)) option->SetValue(value);
}

namespace {

struct TMacro {
    std::string ValuePattern, ValueText; // "$FLAG.Value"
    std::string LinePattern, LineText;   // "$FLAG.4Value"
};

// Which options' macros can occur in a line: a macro "$FLAG.Value" or "$FLAG.4Value" needs "$", the
// flag in any case and "." at some place of the line. Marking the candidates lets a line be checked
// against the few options it names instead of every option of the set; the expansion itself (order,
// case, passes) is the same as trying every option.
class TMacroIndex {
public:
    explicit TMacroIndex(const std::vector<const TFPGAOption_Abstract*>& options) {
        for (size_t i = 0; i < options.size(); ++i) {
            // Flags are keyed in lower case, and options sharing a flag share a key; FLongest
            // bounds the key length that Mark tries.
            const std::string key = platform::ToLowerAscii(options[i]->Flag);
            FLongest = std::max(FLongest, key.size());
            FByFlag[key].push_back(i);
        }
    }
    // Marks the options whose macros the line may hold; false when it can hold none.
    bool Mark(const std::string& line, std::vector<char>& candidate) const {
        // For each "$", every later "." is tried, and the text between them is looked up as a
        // flag. In "x $Opt.Value" with flag "OPT", the "$" at 2 and the "." at 6 give the key
        // "opt", which marks that option.
        std::fill(candidate.begin(), candidate.end(), 0);
        bool any = false;
        std::string key;
        for (size_t dollar = line.find('$'); dollar != std::string::npos;
             dollar = line.find('$', dollar + 1)) {
            for (size_t dot = line.find('.', dollar + 1); dot != std::string::npos;
                 dot = line.find('.', dot + 1)) {
                // Later dots only lengthen the key, so none of them can match once the key is
                // longer than any flag.
                if (dot - dollar - 1 > FLongest) break;
                key = platform::ToLowerAscii(line.substr(dollar + 1, dot - dollar - 1));
                auto found = FByFlag.find(key);
                if (found == FByFlag.end()) continue;
                for (size_t i : found->second)
                    candidate[i] = 1;
                any = true;
            }
        }
        return any;
    }

private:
    std::unordered_map<std::string, std::vector<size_t>> FByFlag;
    size_t FLongest = 0;
};

size_t TotalSize(const TStringList& lines) {
    size_t size = 0;
    // The +1 counts a separator for each line.
    for (const std::string& line : lines)
        size += line.size() + 1;
    return size;
}

} // namespace

bool TFPGAOptions::GetLines(bool IsCmd, TStringList& Strings, const std::string& ADevice,
                            const std::string& ATool) const {
    const std::string& head = IsCmd ? Commands_Head : Script_Head;
    const std::string& tail = IsCmd ? Commands_Tail : Script_Tail;
    Strings = SplitTextLines(head);

    // The device is the same for every option: ask the host once.
    bool deviceConditions = false;
    // The host lookup is made only when some option has a device condition; otherwise default
    // facts serve.
    for (const auto& option : FList)
        deviceConditions = deviceConditions || !option->ValidFamilies.empty() ||
                           !option->ValidBaseDevices.empty() || !option->ValidPackages.empty() ||
                           !option->ValidSpeedGrades.empty();
    const TDeviceFacts device = deviceConditions ? LookupDeviceFacts(ADevice) : TDeviceFacts();

    std::vector<const TFPGAOption_Abstract*> matching;
    // Value-only options stay in `matching`, so their macros still expand even though they add no
    // lines.
    for (const auto& option : FList)
        if (OptionMatches(device, ATool, *option)) matching.push_back(option.get());

    for (const TFPGAOption_Abstract* option : matching) {
        if (option->ValueOnly) continue;
        // A value of several lines gives several lines, as it would once the tail is appended.
        for (std::string& line : SplitTextLines(option->GetValueFor(IsCmd)))
            Strings.push_back(std::move(line));
    }
    for (std::string& line : SplitTextLines(tail))
        Strings.push_back(std::move(line));

    // Macros: "$FLAG.Value" is the option's value, "$FLAG.4Value" its line; a value may refer to further
    // macros, expanded by up to 16 passes.
    std::vector<TMacro> macros;
    macros.reserve(matching.size());
    for (const TFPGAOption_Abstract* option : matching)
        macros.push_back({"$" + option->Flag + ".Value", option->GetValue(), "$" + option->Flag + ".4Value",
                          option->GetValueFor(IsCmd)});
    // The index is built from `matching`, so its positions match those of `macros` and
    // `candidate`.
    const TMacroIndex index(matching);
    std::vector<char> candidate(macros.size());
    size_t total = TotalSize(Strings);
    // The budget is the size before expansion plus kMaxExpandedLinesSize; growth is measured over
    // all lines together.
    const size_t budget = total + kMaxExpandedLinesSize;
    size_t scanned = 0;
    // Counts the bytes a step reads of a line (a replacement reads it once per pattern).
    const auto scan = [&scanned](size_t bytes) {
        scanned += bytes;
        if (scanned > kMaxMacroScanSize)
            throw std::runtime_error("option macros need more than " + std::to_string(kMaxMacroScanSize) +
                                     " bytes of lines scanned to expand (option values refer to each other)");
    };
    for (int pass = 0; pass < 16; ++pass) {
        bool changed = false;
        for (std::string& line : Strings) {
            scan(line.size());
            if (!index.Mark(line, candidate)) continue;
            const size_t before = line.size();
            try {
                for (size_t i = 0; i < macros.size(); ++i) {
                    if (!candidate[i]) continue;
                    // The room for this line is the budget minus the other lines' total. For
                    // example, with a total of 1000 and this line at 100, the room is 100 +
                    // kMaxExpandedLinesSize. A std::length_error from a replacement is turned into
                    // the runtime_error below.
                    const size_t room = budget - (total - before);
                    // Counted as two reads, one for each pattern replaced.
                    scan(2 * line.size());
                    bool replaced =
                        ReplaceAllIgnoringCase(line, macros[i].ValuePattern, macros[i].ValueText, room);
                    replaced |= ReplaceAllIgnoringCase(line, macros[i].LinePattern, macros[i].LineText, room);
                    if (!replaced) continue;
                    changed = true;
                    // New text may hold macros of the options after this one.
                    scan(line.size());
                    // Options earlier in the list that the new text names are marked, but they
                    // wait for the next pass; a line with no candidate left is done for this pass.
                    if (!index.Mark(line, candidate)) break;
                }
            } catch (const std::length_error&) {
                throw std::runtime_error("option macros grow the lines by more than " +
                                         std::to_string(kMaxExpandedLinesSize) +
                                         " bytes (an option value refers to itself)");
            }
            // Keeps `total` current so that later lines' room reflects this line's growth.
            total = total - before + line.size();
        }
        // A pass with no replacement means no macro is left to expand, so further passes would
        // change nothing.
        if (!changed) break;
    }

    // Comments, from the last line to the first.
    for (size_t i = Strings.size(); i-- > 0;) {
        // Only a line with a cut comment is replaced by its trimmed form. With identifier "#", "
        // set x # note" becomes "set x", "# only" is removed, and "  a  " keeps its blanks.
        std::string trimmed = TrimBlanks(Strings[i]);
        bool cut = false;
        if (!Comment_Identifier.empty()) {
            const size_t at = trimmed.find(Comment_Identifier);
            if (at != std::string::npos) {
                trimmed = TrimBlanks(trimmed.substr(0, at));
                cut = true;
            }
        }
        if (trimmed.empty())
            Strings.erase(Strings.begin() + std::ptrdiff_t(i));
        else if (cut)
            Strings[i] = std::move(trimmed);
    }
    // False when no lines remain after cutting, including when head, options and tail gave none.
    return !Strings.empty();
}

} // namespace tarsen
