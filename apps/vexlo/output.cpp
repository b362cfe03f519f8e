#include "output.h"

#include <fmt/core.h>

namespace vexlo {

std::string json_escape(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json_value(const com::Variant& v) {
    switch (v.vt) {
    case com::VT_EMPTY:
    case com::VT_NULL:
        return "null";
    case com::VT_BSTR:
        return json_escape(v.asText());
    case com::VT_BOOL:
        return v.boolVal ? "true" : "false";
    case com::VT_DISPATCH:
    case com::VT_UNKNOWN:
        return v.punkVal ? "\"object\"" : "null";
    default:
        return v.asText();
    }
}

std::string human_value(const com::Variant& v) {
    switch (v.vt) {
    case com::VT_EMPTY:
        return "(nothing)";
    case com::VT_BSTR:
        return "\"" + v.asText() + "\"";
    case com::VT_BOOL:
        return v.boolVal ? "true" : "false";
    case com::VT_DISPATCH:
    case com::VT_UNKNOWN:
        return v.punkVal ? "(object)" : "(empty object)";
    case com::VT_UI4: // codes, handles and masks: read in hexadecimal first
        return fmt::format("0x{:08X} ({})", v.ulVal, v.ulVal);
    default:
        return v.asText();
    }
}

void print_table(const std::vector<std::pair<std::string, std::string>>& rows) {
    size_t width = 0;
    for (const auto& [k, _] : rows)
        width = std::max(width, k.size());
    for (const auto& [k, v] : rows)
        fmt::print("  {:<{}}  {}\n", k, width, v);
}

} // namespace vexlo
