// Host parameter strings: "Name=Value|Name=Value". A name ends at the first '=' of its entry; there is
// no quoting, so a value cannot contain '|'. Names and values are stored trimmed; lookups ignore the case
// of A to Z and find the first of repeated names.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarsen {

struct TParameter {
    std::string FName;
    std::string FValue;
};

class TParameterList {
public:
    void SetState(const std::string& text);
    void SetState_FromString(const std::string& text) { SetState(text); }
    std::string GetState_ToString() const;
    void SetState_AddParameter(const std::string& name, const std::string& value);
    const TParameter* GetState_ParameterByName(const std::string& name) const;
    bool GetState_ParameterAsString(const std::string& name, std::string& value) const;
    void ClearAllParameters() { FParameters.clear(); }

    size_t Count() const { return FParameters.size(); }
    const TParameter& Parameter(size_t index) const { return *FParameters.at(index); }

private:
    std::vector<std::unique_ptr<TParameter>> FParameters;
};

// The driver's lookup of one parameter. It keeps one shared list and the text it last parsed, and parses
// again only when the text differs (case-sensitively). An empty text is not found and leaves the shared
// list alone.
bool GetParameterValue(const std::string& parameters, const std::string& name, std::string& value);

// How many times GetParameterValue has parsed a text (for tests of the shared cache).
size_t GetParameterValueParseCount();

std::string TrimBlanks(const std::string& text);

} // namespace tarsen
