#include "jtag/tarsen_config.h"

#include "host/client.h"
#include "platform/files.h"

#include <charconv>
#include <ini.h>
#include <stdexcept>

namespace tarsen {

namespace {

constexpr const char* kConfigFileName = "TarsenConfig.ini";
// A settings file of a few lines; anything near this is not one.
constexpr uint64_t kMaxConfigFileBytes = 1u << 20;

// The two values one file can give: its family and the value asked for. Section and key names compare
// without regard to case, as the system's ini reader does; the first occurrence of a key counts.
struct TConfigQuery {
    const std::string& Section;
    const std::string& Key;
    bool HaveFamily = false;
    std::string Family;
    bool HaveValue = false;
    std::string Value;
};

int OnIniValue(void* user, const char* section, const char* name, const char* value) {
    auto& query = *static_cast<TConfigQuery*>(user);
    if (!query.HaveFamily && platform::SameTextIgnoringCase(section, "General") &&
        platform::SameTextIgnoringCase(name, "DeviceFamily")) {
        query.HaveFamily = true;
        query.Family = value;
    }
    if (!query.HaveValue && platform::SameTextIgnoringCase(section, query.Section) &&
        platform::SameTextIgnoringCase(name, query.Key)) {
        query.HaveValue = true;
        query.Value = value;
    }
    return 1;
}

} // namespace

bool ReadTarsenConfigText(const std::string& Text, const std::string& FamilyName, const std::string& Key,
                          const std::string& Section, std::string& Value) {
    TConfigQuery query{Section, Key, false, {}, false, {}};
    if (ini_parse_string(Text.c_str(), OnIniValue, &query) < 0) return false;
    if (!platform::SameTextIgnoringCase(query.Family, FamilyName) || query.Value.empty()) return false;
    Value = query.Value;
    return true;
}

bool GetValueFromTarsenConfig(const std::string& FamilyName, const std::string& Key,
                              const std::string& Section, std::string& Value) {
    Value.clear();
    return ForEachPluginRegistryFolder([&](const std::string& folder) {
        const std::string file = platform::ResolveFileIgnoringCase(folder + kConfigFileName);
        if (file.empty()) return false;
        std::string text;
        try {
            text = platform::ReadFileText(file, kMaxConfigFileBytes);
        } catch (const std::runtime_error&) {
            return false; // unreadable, not a file or absurdly large: as if absent
        }
        return ReadTarsenConfigText(text, FamilyName, Key, Section, Value);
    });
}

bool GetIntegerFromTarsenConfig(const std::string& FamilyName, const std::string& Key,
                                const std::string& Section, int32_t& Value) {
    std::string text;
    const bool found = GetValueFromTarsenConfig(FamilyName, Key, Section, text);
    Value = found ? StrToIntDef(text, -1) : -1;
    return found;
}

int32_t StrToIntDef(const std::string& Text, int32_t Default) {
    const char* begin = Text.data();
    const char* end = begin + Text.size();
    if (begin != end && *begin == '+') ++begin; // from_chars takes '-' but not '+'
    if (begin == end || (*begin == '-' && begin != Text.data())) return Default;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end ? value : Default;
}

} // namespace tarsen
