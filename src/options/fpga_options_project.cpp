// The option set in the host project's options storage: one entry per option the user gave a value of
// its own, the advanced-mode switch and the two custom texts (encoded, since the storage keeps lines).
#include "options/fpga_options.h"
#include "platform/files.h"

namespace tarsen {

namespace {

constexpr com::DISPID kProject_OptionsStorage = 0x7A17E;
constexpr com::DISPID kStorage_Write = 0x17A;
constexpr com::DISPID kStorage_Read = 0x17C;
constexpr com::DISPID kStorage_Remove = 0x17D;

THostObject OptionsStorageOf(const THostObject& project) {
    return THostObject(project.Call<com::DispatchPtr>(kProject_OptionsStorage));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// Escapes every byte below 32 and '#' itself as '#' plus two uppercase hex digits, so texts with
// line breaks fit storage that keeps lines; e.g. "a\r\n#" becomes "a#0D#0A#23".
std::string EncodeStoredText(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || c == '#') {
            out += '#';
            out += digits[code >> 4];
            out += digits[code & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string DecodeStoredText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '#' turns into a byte only when two hex digits follow, lowercase accepted; any other
        // '#' is kept as it stands, e.g. "#0a" gives a line feed and "#G1" stays "#G1".
        if (text[i] == '#' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void TFPGAOptions::SaveToProject(const THostObject& AProject, const std::string& ASection) {
    // Without a project or an options storage nothing is saved.
    if (!AProject.Assigned()) return;
    THostObject storage = OptionsStorageOf(AProject);
    if (!storage.Assigned()) return;
    for (const auto& option : FList) {
        // An option is removed rather than written when it is not temporarily active or is marked
        // unspecified, so the section holds entries only for values of their own.
        if (!option->TemporaryActive || option->TemporaryUnspecified)
            storage.Call(kStorage_Remove, ASection, option->Name);
        else
            storage.Call(kStorage_Write, ASection, option->Name, option->GetValue());
    }
    // The advanced switch and both custom texts are written on every save, the texts encoded.
    storage.Call(kStorage_Write, ASection, std::string("AdvancedOptionsEnabled"),
                 std::string(AdvancedMode ? "True" : "False"));
    storage.Call(kStorage_Write, ASection, std::string("CustomOptionsUser_Cmd"),
                 EncodeStoredText(CustomUser_Cmd));
    storage.Call(kStorage_Write, ASection, std::string("CustomOptionsUser_Scr"),
                 EncodeStoredText(CustomUser_Scr));
}

void TFPGAOptions::LoadFromProject(const THostObject& AProject, const std::string& ASection) {
    if (!AProject.Assigned()) return;
    THostObject storage = OptionsStorageOf(AProject);
    if (!storage.Assigned()) return;
    auto read = [&](const std::string& name) {
        return storage.Call<std::string>(kStorage_Read, ASection, name, std::string());
    };
    for (auto& option : FList) {
        // WasLoaded stays false for an option with no stored entry and for one whose stored value
        // equals its default.
        option->WasLoaded = false;
        const std::string stored = read(option->Name);
        // An empty read means no entry, and the option takes its default.
        if (!stored.empty()) {
            option->SetValue(stored);
            // Like with like: both in the form the option stores, so that a boolean's display value
            // (stored or default) counts as the logical value it stands for.
            option->WasLoaded = option->FValue != option->StoredFormOf(option->DefaultValue);
        } else {
            option->SetValue(option->GetDefaultValue());
        }
        // The temporary value starts as the value just set, whether loaded or default.
        option->TemporaryValue = option->GetValue();
    }
    // Any text other than "True", in any case, leaves advanced mode off, and so does a missing
    // entry; a missing custom text decodes to empty.
    AdvancedMode = platform::SameTextIgnoringCase(read("AdvancedOptionsEnabled"), "True");
    CustomUser_Cmd = DecodeStoredText(read("CustomOptionsUser_Cmd"));
    CustomUser_Scr = DecodeStoredText(read("CustomOptionsUser_Scr"));
}

} // namespace tarsen
