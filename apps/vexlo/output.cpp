/*
 * Formats COM variants as JSON or for people, and writes output files or explains why they could
 * not be written. It also holds the verbosity level, which set_verbosity writes and note and
 * detail read. Remarks go to stderr, while print_table writes its rows to stdout.
 */
#include "output.h"

#include "command.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/core.h>
#include <fstream>
#include <unistd.h>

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
    // Every other type, numbers included, is written as asText gives it.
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

namespace {
int verbosity_level = 0;
}

void set_verbosity(int level) {
    verbosity_level = level;
}

int verbosity() {
    return verbosity_level;
}

void note(const std::string& text) {
    if (verbosity_level >= 0) fmt::print(stderr, "vexlo: {}\n", text);
}

void detail(const std::string& text) {
    if (verbosity_level > 0) fmt::print(stderr, "vexlo: {}\n", text);
}

void write_output_file(const std::string& path, const std::string& text) {
    // errno is cleared first, so a failure that leaves it at 0 reports EIO's text rather than a
    // stale reason.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << text;
        out.close();
    }
    // Checked after close, so that a failure while flushing at close is reported too.
    if (!out) throw UserError(fmt::format("cannot write {}: {}", path, std::strerror(errno ? errno : EIO)));
}

std::string write_failure_reason(const std::string& path) {
    // Found out without creating anything: the file itself when it is there, else the folder it goes in.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return "the write failed";
    }
    if (errno != ENOENT) return std::strerror(errno);
    const size_t slash = path.find_last_of('/');
    // The folder is whatever precedes the last slash: "out.bin" checks ".", "/out.bin" checks "/",
    // and "a/b/out.bin" checks "a/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "the write failed";
}

void print_table(const std::vector<std::pair<std::string, std::string>>& rows) {
    size_t width = 0;
    for (const auto& [k, _] : rows)
        width = std::max(width, k.size());
    for (const auto& [k, v] : rows)
        fmt::print("  {:<{}}  {}\n", k, width, v);
}

} // namespace vexlo
