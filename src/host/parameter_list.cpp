/*
 * Parses and looks up host parameter strings. SetState splits the text at '|' and at the first '='
 * of each entry, and SetState_AddParameter trims each pair and stores it. Lookups match the
 * trimmed name, ignoring case, and GetState_ToString writes the list back out. GetParameterValue
 * keeps one process-wide list with the text it came from, and it reparses only when a different
 * text arrives.
 */
#include "host/parameter_list.h"

#include "platform/files.h"

namespace tarsen {

std::string TrimBlanks(const std::string& text) {
    // Blanks are spaces and control characters, as the host trims them.
    size_t b = 0, e = text.size();
    // A byte counts as blank when it is at or below the space character. Bytes are read as
    // unsigned, so bytes above 127 stay text. An all-blank text trims to empty.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

void TParameterList::SetState(const std::string& text) {
    ClearAllParameters();
    bool inValue = false;
    size_t segment = 0;
    std::string name;
    // The loop runs one step past the end, so the last entry closes as if a '|' followed it. For
    // example, "A=1|B" adds A=1, and B has no '=' so it is dropped.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        const char c = atEnd ? '\0' : text[i];
        // Only the first '=' of an entry ends the name; later ones stay in the value. For example,
        // "K=a=b" gives name K and value "a=b".
        if (!atEnd && c == '=' && !inValue) {
            name = text.substr(segment, i - segment);
            inValue = true;
            segment = i + 1;
        } else if (atEnd || c == '|') {
            // An entry with no '=' adds nothing here. An entry whose name is blank is dropped by
            // SetState_AddParameter.
            if (inValue) SetState_AddParameter(name, text.substr(segment, i - segment));
            inValue = false;
            segment = i + 1;
        }
    }
}

std::string TParameterList::GetState_ToString() const {
    std::string out;
    for (size_t i = 0; i < FParameters.size(); ++i) {
        if (i) out += '|';
        const TParameter& p = *FParameters[i];
        // An empty value is written as one space. Values are trimmed when read back, so "X="
        // round-trips to an empty value.
        out += p.FName + '=' + (p.FValue.empty() ? std::string(" ") : p.FValue);
    }
    return out;
}

void TParameterList::SetState_AddParameter(const std::string& name, const std::string& value) {
    std::string trimmed = TrimBlanks(name);
    // A blank name drops the pair. Repeated names are all kept, and lookups return the first.
    if (trimmed.empty()) return;
    FParameters.push_back(std::make_unique<TParameter>(TParameter{std::move(trimmed), TrimBlanks(value)}));
}

const TParameter* TParameterList::GetState_ParameterByName(const std::string& name) const {
    const std::string wanted = TrimBlanks(name);
    for (const auto& p : FParameters)
        if (platform::SameTextIgnoringCase(p->FName, wanted)) return p.get();
    return nullptr;
}

bool TParameterList::GetState_ParameterAsString(const std::string& name, std::string& value) const {
    const TParameter* p = GetState_ParameterByName(name);
    // A name that is not found leaves value empty, not unchanged.
    value = p ? p->FValue : std::string();
    return p != nullptr;
}

namespace {
struct SharedLookup {
    TParameterList list;
    std::string lastText;
    bool parsed = false;
    size_t parses = 0;
};
SharedLookup& Shared() {
    static SharedLookup shared;
    return shared;
}
} // namespace

bool GetParameterValue(const std::string& parameters, const std::string& name, std::string& value) {
    value.clear();
    // This returns before the shared list is touched, so the cached text stays for the next call.
    if (parameters.empty()) return false;
    SharedLookup& shared = Shared();
    // The comparison is case-sensitive, so "a=1" after "A=1" parses again and adds one to the
    // parse count.
    if (!shared.parsed || shared.lastText != parameters) {
        shared.list.SetState(parameters);
        shared.lastText = parameters;
        shared.parsed = true;
        ++shared.parses;
    }
    return shared.list.GetState_ParameterAsString(name, value);
}

size_t GetParameterValueParseCount() {
    return Shared().parses;
}

} // namespace tarsen
