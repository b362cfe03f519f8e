/*
 * Finds and parses the person's vexlo.ini into default JTAG settings and named setups.
 * read_user_config picks the folder, treats a missing file as an empty config and passes the text
 * to parse_user_config. The parser walks the text line by line, with `at` pointing at the settings
 * being filled, and turns any malformed line into a UserError naming the file and line.
 */
#include "user_config.h"

#include "command.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fmt/core.h>
#include <sstream>

namespace vexlo {
namespace {

// A settings file is a few lines; anything larger is not one.
constexpr uint64_t kMaxConfigBytes = 1 << 20;

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    // Blanks include carriage returns, so a file with CRLF line ends reads the same.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int whole_number(const std::string& value, int low, int high, const std::string& where) {
    char* end = nullptr;
    // errno is cleared so that a later ERANGE can only come from this strtol.
    errno = 0;
    const long n = std::strtol(value.c_str(), &end, 10);
    // Refuses empty text, trailing characters such as "5ms", overflow and values outside low to
    // high.
    if (value.empty() || *end || errno == ERANGE || n < low || n > high)
        throw UserError(
            fmt::format("{}: \"{}\" is not a whole number from {} to {}", where, value, low, high));
    return static_cast<int>(n);
}

} // namespace

const JtagSettings* UserConfig::setup(const std::string& name) const {
    for (const auto& [n, s] : setups)
        if (platform::SameTextIgnoringCase(n, name)) return &s;
    return nullptr;
}

std::vector<std::string> UserConfig::setup_names() const {
    std::vector<std::string> names;
    for (const auto& [n, _] : setups)
        names.push_back(n);
    return names;
}

std::string user_config_folder() {
    // An XDG_CONFIG_HOME that is not an absolute path is ignored in favour of HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/vexlo/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/vexlo/";
    return {};
}

UserConfig parse_user_config(const std::string& text, const std::string& path) {
    UserConfig config;
    config.path = path;
    JtagSettings* at = &config.defaults;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = fmt::format("{}:{}", path, number);
        // Everything from the first ";" or "#" is dropped, so no value can hold either character.
        if (const size_t comment = line.find_first_of(";#"); comment != std::string::npos)
            line.resize(comment);
        line = trim(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // "[]" gives an empty name, and a line without the closing bracket gives none; both
            // are refused.
            const std::string name = line.back() == ']' ? trim(line.substr(1, line.size() - 2)) : "";
            if (name.empty()) throw UserError(where + ": a setup's name is written [NAME]");
            // Duplicates are found ignoring case, so [Bench1] after [bench1] is refused.
            if (config.setup(name)) throw UserError(fmt::format("{}: setup \"{}\" again", where, name));
            // Later settings fill this setup until the next header; std::map keeps the pointer
            // valid as more setups are inserted.
            at = &config.setups[name];
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) throw UserError(where + ": expected KEY = VALUE, got \"" + line + "\"");
        // Keys match in lower case; the error message below shows the key as written.
        const std::string key = lower(trim(line.substr(0, eq))), value = trim(line.substr(eq + 1));
        if (key == "cable")
            at->cable = value;
        else if (key == "chain")
            at->chain = value;
        else if (key == "index")
            at->index = whole_number(value, 0, 1 << 20, where + ": index");
        else if (key == "timeout")
            at->timeout_ms = whole_number(value, 1, 600000, where + ": timeout (milliseconds)");
        else
            throw UserError(fmt::format("{}: unknown setting \"{}\" (cable, chain, index or timeout)", where,
                                        trim(line.substr(0, eq))));
    }
    return config;
}

UserConfig read_user_config() {
    const std::string folder = user_config_folder();
    if (folder.empty()) return {};
    const std::string path = folder + "vexlo.ini";
    std::error_code error;
    // An error from exists counts as no file, and the config still names the path.
    if (!std::filesystem::exists(path, error)) return UserConfig{path, {}, {}};
    try {
        return parse_user_config(platform::ReadFileText(path, kMaxConfigBytes), path);
    } catch (const UserError&) {
        throw;
    } catch (const std::exception& e) {
        throw UserError(fmt::format("cannot read {}: {}", path, e.what()));
    }
}

} // namespace vexlo
