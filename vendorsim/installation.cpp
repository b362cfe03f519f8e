/*
 * Finds the installation a tool was started from and the release it names. program_path resolves
 * argv0 directly when it contains a slash, else by searching PATH. installation_of reads the first
 * line of "readme.txt" two folders above the program, and parse_readme_line pulls the version from
 * it. When no program file or version is found, the result is kNewestVersion with an empty root.
 */
#include "vendorsim/installation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vendorsim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewestVersion = "10.1";

// fs::absolute does not resolve links, so a link in an installation's bin folder keeps pointing at
// that installation; an empty PATH entry stands for the current folder, and a name found nowhere
// gives an empty path.
fs::path program_path(const std::string& argv0) {
    if (argv0.find('/') != std::string::npos) {
        return fs::absolute(argv0);
    }
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / argv0;
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            return fs::absolute(candidate);
        }
    }
    return {};
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// Traced: "9.1" gives 9 + 0.1; in "10.1sp1" the letters are skipped but the last digit still
// counts as a fraction digit, giving 10 + 0.1 + 0.01.
double Installation::number() const {
    // Digits after the first dot are tenths, hundredths, ...; letters ("sp") are skipped.
    double value = 0;
    bool fraction = false;
    double scale = 0.1;
    for (const char c : version) {
        if (c == '.') {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            if (fraction) {
                value += (c - '0') * scale;
                scale /= 10;
            } else {
                value = value * 10 + (c - '0');
            }
        }
    }
    return value;
}

bool Installation::writes_equation_files() const {
    return version.starts_with("3") || version.starts_with("4.") || version.starts_with("5.");
}

Installation parse_readme_line(const std::string& first_line) {
    Installation installation;
    const auto at = first_line.find("Version ");
    if (at == std::string::npos) {
        return installation;
    }
    // version_line keeps the text from "Version " on, trimmed; the version is the first word after
    // those eight characters.
    installation.version_line = trim(first_line.substr(at));
    std::stringstream words(first_line.substr(at + 8));
    words >> installation.version;
    return installation;
}

Installation installation_of(const std::string& argv0) {
    const fs::path program = program_path(argv0);
    if (!program.empty()) {
        // The root is the folder above the one holding the program, so "<root>/bin/quartus_map"
        // gives "<root>".
        const fs::path root = program.parent_path().parent_path();
        std::ifstream readme(root / "readme.txt");
        std::string first_line;
        if (readme && std::getline(readme, first_line)) {
            Installation installation = parse_readme_line(first_line);
            if (!installation.version.empty()) {
                installation.root = root.string();
                return installation;
            }
        }
    }
    Installation newest;
    newest.version = kNewestVersion;
    newest.version_line = std::string("Version ") + kNewestVersion;
    return newest;
}

} // namespace vendorsim
