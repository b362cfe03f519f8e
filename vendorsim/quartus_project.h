// A Quartus project as the tools see it: the project file ("<name>.qpf", which names the revision) and
// the revision's settings file ("<revision>.qsf"), a Tcl file of assignments:
//
//     set_global_assignment -name DEVICE EP2AGX45CU17C4
//     set_global_assignment -name EDIF_FILE blinky.edf
//     set_location_assignment PIN_A5 -to led[0]
//     set_instance_assignment -name IO_STANDARD "2.5 V" -to led[0]
//
// Settings files are read by evaluating them in a Tcl interpreter that knows only the assignment
// commands, so everything the vendor's syntax allows (quoting, braces, comments) reads as it would there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vendorsim {

struct Assignment {
    enum class Kind { Global, Instance, Location };
    Kind kind = Kind::Global;
    std::string name;  // "DEVICE"; "LOCATION" for a location assignment
    std::string value; // "EP2AGX45CU17C4", "PIN_A5"
    std::string to;    // target of instance and location assignments
    std::string from;
    std::string section_id;
};

class QuartusProject {
public:
    QuartusProject() = default;
    QuartusProject(std::string folder, std::string name, std::string revision);

    // Opens the project "<name>.qpf" in `folder` and reads its revision's settings. Throws
    // std::runtime_error naming the file that is missing or cannot be read.
    static QuartusProject open(const std::string& folder, const std::string& name);

    const std::string& folder() const { return folder_; }
    const std::string& name() const { return name_; }
    const std::string& revision() const { return revision_; }
    std::string project_file() const;  // folder/name.qpf
    std::string settings_file() const; // folder/revision.qsf
    // A file of this revision beside the project: path("map.rpt") is folder/revision.map.rpt.
    std::string path(const std::string& extension) const;

    // Adds an assignment; a global one with the same name and section replaces the earlier one, an
    // instance or location assignment with the same name and target likewise.
    void assign(Assignment assignment);
    void remove_global(const std::string& name, const std::string& section_id = "");
    // The value of a global assignment (names compare without regard to case).
    std::optional<std::string> global(const std::string& name) const;
    // The pin a location assignment gives `target` ("PIN_A5"), if any.
    std::optional<std::string> location_of(const std::string& target) const;
    const std::vector<Assignment>& assignments() const { return assignments_; }

    // Writes the project and settings files (throws std::runtime_error when they cannot be written).
    void save(const std::string& version_line) const;
    std::string settings_text(const std::string& version_line) const;
    std::string project_text(const std::string& version, const std::string& version_line) const;

    // Reads assignments from Tcl text (a settings file); throws std::runtime_error with the
    // interpreter's message and line.
    void read_settings(const std::string& text, const std::string& file_name);

private:
    std::string folder_;
    std::string name_;
    std::string revision_;
    std::vector<Assignment> assignments_;
};

// Quotes a value the way the settings file writes it: bare when it is one plain word, in double quotes
// with Tcl escapes otherwise.
std::string tcl_quote(const std::string& value);

} // namespace vendorsim
