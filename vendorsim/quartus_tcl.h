// A Tcl 8.6 interpreter with the vendor's project commands (package ::quartus::project):
//
//   project_new NAME [-revision REV] [-overwrite]     project_open NAME [-revision REV]
//   project_exists NAME                                project_close
//   set_global_assignment -name N [-section_id S] [-remove] VALUE
//   set_instance_assignment -name N [-to T] [-from F] [-section_id S] VALUE
//   set_location_assignment [-to T] VALUE              get_global_assignment -name N
//   export_assignments                                 post_message [-type info|warning|error] TEXT
//
// A settings file is read with the assignment commands alone, into the project given.
#pragma once

#include "vendorsim/installation.h"
#include "vendorsim/quartus_project.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct Tcl_Interp;

namespace vendorsim {

class Console;

class QuartusTcl {
public:
    // The full shell: project commands, messages through `console`, files written as `installation`.
    QuartusTcl(const Installation& installation, Console& console);
    // Assignment commands only, adding to `project`.
    explicit QuartusTcl(QuartusProject& project);
    ~QuartusTcl();
    QuartusTcl(const QuartusTcl&) = delete;
    QuartusTcl& operator=(const QuartusTcl&) = delete;

    // Evaluates a script; false on a Tcl error, whose message and trace error_message()/error_trace() give.
    bool eval(const std::string& script, const std::string& file_name);
    bool eval_file(const std::string& path);
    std::string error_message() const;
    std::string error_trace() const;

    // The project the script left open, if any.
    QuartusProject* open_project();

    struct State;

private:
    std::unique_ptr<State> state_;
    Tcl_Interp* interp_ = nullptr;
};

// Checks a global assignment's value the tools depend on: the DEVICE must be a part of the family and
// the FAMILY the family itself. Throws std::invalid_argument with the vendor's message otherwise.
void check_assignment(const Assignment& assignment);

} // namespace vendorsim
