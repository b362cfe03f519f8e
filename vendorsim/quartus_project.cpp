/*
 * Holds a project's folder, name and current revision together with its ordered list of
 * assignments. open reads the revision from the ".qpf" file and, when the revision's ".qsf"
 * exists, evaluates it through QuartusTcl, which is given this project to store assignments in.
 * The query and edit methods work on that list; save writes both files back from it. Assignments
 * keep their order of first appearance, and one matching an existing entry replaces it in place.
 */
#include "vendorsim/quartus_project.h"

#include "vendorsim/console.h"
#include "vendorsim/quartus_tcl.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vendorsim {

namespace fs = std::filesystem;

namespace {

// Case-insensitive comparison of single bytes, so the lengths must match exactly.
bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Reads the whole file in binary mode, keeping CR bytes; a file that cannot be opened throws.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(fmt::format("Can't open file {}", path.string()));
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream state is checked after writing, so both an open failure and a write failure throw.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
        throw std::runtime_error(fmt::format("Can't write file {}", path.string()));
    }
}

// The revision a project file names: PROJECT_REVISION = "blinky".
std::string revision_in(const std::string& project_text) {
    std::stringstream lines(project_text);
    std::string line;
    std::string revision;
    while (std::getline(lines, line)) {
        const auto at = line.find("PROJECT_REVISION");
        const auto eq = line.find('=');
        // A line where "#" comes before the key is skipped as a comment; the value is everything
        // after the first "=", with quotes and all white space removed.
        if (at == std::string::npos || eq == std::string::npos || line.find('#') < at) {
            continue;
        }
        std::string value = line.substr(eq + 1);
        std::erase(value, '"');
        std::erase_if(value, [](unsigned char c) { return std::isspace(c); });
        if (!value.empty()) {
            revision = value; // the last revision listed is the current one
        }
    }
    return revision;
}

} // namespace

QuartusProject::QuartusProject(std::string folder, std::string name, std::string revision)
    : folder_(std::move(folder)), name_(std::move(name)), revision_(std::move(revision)) {}

QuartusProject QuartusProject::open(const std::string& folder, const std::string& name) {
    const fs::path project_file = fs::path(folder) / (name + ".qpf");
    if (!fs::exists(project_file)) {
        throw std::runtime_error(fmt::format("Project file {} does not exist", project_file.string()));
    }
    std::string revision = revision_in(read_file(project_file));
    // A project file without a revision uses the project name as its revision, which also names
    // the settings file.
    QuartusProject project(folder, name, revision.empty() ? name : revision);
    const fs::path settings = project.settings_file();
    if (fs::exists(settings)) {
        project.read_settings(read_file(settings), settings.filename().string());
    }
    return project;
}

std::string QuartusProject::project_file() const {
    return (fs::path(folder_) / (name_ + ".qpf")).string();
}

std::string QuartusProject::settings_file() const {
    return path("qsf");
}

std::string QuartusProject::path(const std::string& extension) const {
    return (fs::path(folder_) / (revision_ + "." + extension)).string();
}

void QuartusProject::assign(Assignment assignment) {
    // Names compare case-insensitively, while section, from and to must match exactly; a match is
    // replaced where it stands, so file order is kept.
    const auto same = [&](const Assignment& other) {
        return other.kind == assignment.kind && same_text(other.name, assignment.name) &&
               other.section_id == assignment.section_id && other.to == assignment.to &&
               other.from == assignment.from;
    };
    const auto it = std::find_if(assignments_.begin(), assignments_.end(), same);
    if (it != assignments_.end()) {
        *it = std::move(assignment);
    } else {
        assignments_.push_back(std::move(assignment));
    }
}

// Removes only global assignments whose section id is the one given, matching the name
// case-insensitively.
void QuartusProject::remove_global(const std::string& name, const std::string& section_id) {
    std::erase_if(assignments_, [&](const Assignment& a) {
        return a.kind == Assignment::Kind::Global && same_text(a.name, name) && a.section_id == section_id;
    });
}

// Only assignments without a section count, and the first match in list order answers.
std::optional<std::string> QuartusProject::global(const std::string& name) const {
    for (const Assignment& a : assignments_) {
        if (a.kind == Assignment::Kind::Global && a.section_id.empty() && same_text(a.name, name)) {
            return a.value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> QuartusProject::location_of(const std::string& target) const {
    for (const Assignment& a : assignments_) {
        if (a.kind == Assignment::Kind::Location && a.to == target) {
            return a.value;
        }
    }
    return std::nullopt;
}

std::string tcl_quote(const std::string& value) {
    // Letters, digits and "_ . - / : [ ]" pass unquoted; anything else, such as "my pin", is
    // wrapped in quotes with a backslash before each quote, backslash, dollar sign and bracket.
    const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '/' || c == ':' || c == '[' ||
               c == ']';
    });
    // Bus bits stay bare ("led[0]"), as the vendor writes them; the interpreter reads "[0]" back as text.
    if (plain) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\' || c == '$' || c == '[' || c == ']') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string QuartusProject::settings_text(const std::string& version_line) const {
    std::string text = fmt::format("# Quartus II {}\n# File: {}.qsf\n# Generated on: {}\n\n", version_line,
                                   revision_, timestamp_now());
    // One line per assignment, in list order, with -from, -to and -section_id appended only when
    // set.
    for (const Assignment& a : assignments_) {
        switch (a.kind) {
        case Assignment::Kind::Global:
            text += fmt::format("set_global_assignment -name {} {}", a.name, tcl_quote(a.value));
            break;
        case Assignment::Kind::Instance:
            text += fmt::format("set_instance_assignment -name {} {}", a.name, tcl_quote(a.value));
            break;
        case Assignment::Kind::Location:
            text += fmt::format("set_location_assignment {}", tcl_quote(a.value));
            break;
        }
        if (!a.from.empty()) {
            text += " -from " + tcl_quote(a.from);
        }
        if (!a.to.empty()) {
            text += " -to " + tcl_quote(a.to);
        }
        if (!a.section_id.empty()) {
            text += " -section_id " + tcl_quote(a.section_id);
        }
        text += "\n";
    }
    return text;
}

std::string QuartusProject::project_text(const std::string& version, const std::string& version_line) const {
    return fmt::format("# Quartus II {}\n# Date created = {}\n\nQUARTUS_VERSION = \"{}\"\nDATE = \"{}\"\n\n"
                       "# Revisions\n\nPROJECT_REVISION = \"{}\"\n",
                       version_line, timestamp_now(), version, timestamp_now(), revision_);
}

void QuartusProject::save(const std::string& version_line) const {
    std::string version = version_line;
    // "Version 9.1 Build 222" gives "9.1"; with no space after the number the rest of the line is
    // used, and a line not starting with "Version " is used whole.
    if (version.starts_with("Version ")) {
        version = version.substr(8, version.find(' ', 8) - 8);
    }
    write_file(project_file(), project_text(version, version_line));
    write_file(settings_file(), settings_text(version_line));
}

void QuartusProject::read_settings(const std::string& text, const std::string& file_name) {
    std::string script = text;
    // Carriage returns are removed so a settings file written with CR LF evaluates the same as one
    // with LF.
    std::erase(script, '\r');
    // The reader stores what the script sets into this project, so assignments read here follow
    // the same replace rules as assign.
    QuartusTcl reader(*this);
    if (!reader.eval(script, file_name)) {
        throw std::runtime_error(fmt::format("{}: {}", file_name, reader.error_message()));
    }
}

} // namespace vendorsim
