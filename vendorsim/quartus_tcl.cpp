/*
 * Builds Tcl interpreters that understand the vendor's project and assignment commands, in two
 * setups: a full shell that can create, open, save and close projects and post messages, and a
 * restricted interpreter that reads a settings file into a project the caller owns. Every command
 * is a C++ function registered with a pointer to the shared State as its client data. parse_args
 * splits a command's words into valued options, flags and plain values, and guarded turns any
 * std::exception into the command's Tcl error. Assignment commands need State::project to be set,
 * either by the caller or by project_new or project_open in the shell.
 */
#include "vendorsim/quartus_tcl.h"

#include "driver/catalog/catalog.h"
#include "vendorsim/console.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tcl.h>
#include <vector>

namespace vendorsim {

namespace fs = std::filesystem;

struct QuartusTcl::State {
    // In the settings interpreter this points at the caller's project for the interpreter's whole
    // life; in the shell it points into `own` while a project is open and is null otherwise.
    QuartusProject* project = nullptr; // where assignments go
    Installation installation;
    Console* console = nullptr;        // the full shell only
    // project_new and project_open put the project here and project_close resets it, so `project`
    // and `own` must change together or `project` would dangle.
    std::optional<QuartusProject> own; // a project the script opened
};

namespace {

// Assignment names and pin values are upper-cased so that "device" and "DEVICE" name the same
// setting.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Drops whitespace and underscores and lower-cases the rest: "Arria II GX" and "ARRIA_II_GX" both
// become "arriaiigx".
std::string normalized_family(const std::string& family) {
    std::string letters;
    for (const unsigned char c : family) {
        if (!std::isspace(c) && c != '_') {
            letters += static_cast<char>(std::tolower(c));
        }
    }
    return letters;
}

// Options and the one value of an assignment command: "-name N -to T VALUE".
struct CommandArgs {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags; // options without a value (-remove, -overwrite)
    std::vector<std::string> values;

    // Returns the first occurrence of the option, or an empty string when it is absent, so an
    // absent option and an empty one look the same to callers.
    std::string option(const std::string& name) const {
        for (const auto& [key, value] : options) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }
    bool flag(const std::string& name) const {
        return std::find(flags.begin(), flags.end(), name) != flags.end();
    }
};

// A word longer than one character that starts with '-' is an option key; a lone "-" is a value. A
// valued option takes the next word whatever it is. For "-name DEVICE -remove X", this gives
// options {name, DEVICE}, flags {remove} and values {X}. A missing value or an unlisted option
// throws std::invalid_argument, which guarded reports as a Tcl error.
CommandArgs parse_args(int objc, Tcl_Obj* const objv[], std::initializer_list<const char*> valued,
                       std::initializer_list<const char*> unvalued) {
    CommandArgs args;
    const std::string command = Tcl_GetString(objv[0]);
    for (int i = 1; i < objc; ++i) {
        const std::string word = Tcl_GetString(objv[i]);
        if (word.size() > 1 && word[0] == '-') {
            const std::string key = word.substr(1);
            if (std::find_if(valued.begin(), valued.end(), [&](const char* v) { return key == v; }) !=
                valued.end()) {
                if (i + 1 >= objc) {
                    throw std::invalid_argument(fmt::format("{}: option {} needs a value", command, word));
                }
                args.options.emplace_back(key, Tcl_GetString(objv[++i]));
                continue;
            }
            if (std::find_if(unvalued.begin(), unvalued.end(), [&](const char* v) { return key == v; }) !=
                unvalued.end()) {
                args.flags.push_back(key);
                continue;
            }
            throw std::invalid_argument(fmt::format("{}: unknown option {}", command, word));
        }
        args.values.push_back(word);
    }
    return args;
}

// The client data is the State registered through add_command. The destructor deletes the
// interpreter in its body, before the state_ member is destroyed, so no command can run against a
// freed State.
QuartusTcl::State& state_of(ClientData data) {
    return *static_cast<QuartusTcl::State*>(data);
}

// Runs a command body; a C++ exception becomes the command's Tcl error.
template <class F> int guarded(Tcl_Interp* interp, F&& body) {
    try {
        const std::string result = body();
        Tcl_SetObjResult(interp, Tcl_NewStringObj(result.c_str(), static_cast<int>(result.size())));
        return TCL_OK;
    } catch (const std::exception& e) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
        return TCL_ERROR;
    }
}

// This never throws in the settings interpreter, whose project is set at construction.
QuartusProject& current_project(QuartusTcl::State& state, const char* command) {
    QuartusProject* project = state.project;
    if (!project) {
        throw std::runtime_error(
            fmt::format("{}: no project is open; use project_new or project_open", command));
    }
    return *project;
}

// Exactly one positional word is required: "set_global_assignment -name DEVICE" fails with
// "expected one value, got 0".
std::string one_value(const CommandArgs& args, const char* command) {
    if (args.values.size() != 1) {
        throw std::invalid_argument(
            fmt::format("{}: expected one value, got {}", command, args.values.size()));
    }
    return args.values.front();
}

int cmd_set_global(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args =
            parse_args(objc, objv, {"name", "section_id", "entity", "comment", "tag"}, {"remove", "disable"});
        QuartusProject& project = current_project(state, "set_global_assignment");
        Assignment assignment;
        assignment.name = upper(args.option("name"));
        if (assignment.name.empty()) {
            throw std::invalid_argument("set_global_assignment: -name is required");
        }
        assignment.section_id = args.option("section_id");
        // Removal returns before a value is demanded, so "-remove" needs no value word.
        if (args.flag("remove")) {
            project.remove_global(assignment.name, assignment.section_id);
            return std::string();
        }
        assignment.value = one_value(args, "set_global_assignment");
        // Validation comes before assign, so an illegal DEVICE or FAMILY never reaches the
        // project.
        check_assignment(assignment);
        project.assign(assignment);
        return std::string();
    });
}

int cmd_set_instance(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args =
            parse_args(objc, objv, {"name", "to", "from", "section_id", "entity", "comment", "tag"},
                       {"remove", "disable"});
        QuartusProject& project = current_project(state, "set_instance_assignment");
        Assignment assignment;
        assignment.kind = Assignment::Kind::Instance;
        assignment.name = upper(args.option("name"));
        if (assignment.name.empty()) {
            throw std::invalid_argument("set_instance_assignment: -name is required");
        }
        // -to and -from may be empty; assign then matches this assignment against other ones with
        // an empty target.
        assignment.to = args.option("to");
        assignment.from = args.option("from");
        assignment.section_id = args.option("section_id");
        assignment.value = one_value(args, "set_instance_assignment");
        project.assign(assignment);
        return std::string();
    });
}

int cmd_set_location(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args = parse_args(objc, objv, {"to", "comment", "tag"}, {"remove", "disable"});
        QuartusProject& project = current_project(state, "set_location_assignment");
        Assignment assignment;
        assignment.kind = Assignment::Kind::Location;
        // Every location assignment has the fixed name LOCATION; assign replaces an earlier one
        // only when the target is the same.
        assignment.name = "LOCATION";
        assignment.to = args.option("to");
        if (assignment.to.empty()) {
            throw std::invalid_argument("set_location_assignment: -to is required");
        }
        // The pin is upper-cased, so "pin_a5" is stored as "PIN_A5".
        assignment.value = upper(one_value(args, "set_location_assignment"));
        project.assign(assignment);
        return std::string();
    });
}

int cmd_get_global(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args =
            parse_args(objc, objv, {"name", "section_id", "entity"}, {"front_end", "default"});
        // An absent assignment yields an empty string, so a script cannot tell it apart from one
        // whose value is empty.
        return current_project(state, "get_global_assignment")
            .global(upper(args.option("name")))
            .value_or("");
    });
}

int cmd_project_new(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args = parse_args(objc, objv, {"revision", "family", "part"}, {"overwrite"});
        const std::string name = one_value(args, "project_new");
        // This is checked after the name is parsed, so a wrong argument count is reported first.
        if (state.project) {
            throw std::runtime_error("project_new: a project is already open; close it first");
        }
        // The project goes in the process's current directory, which a script can change with cd.
        const std::string folder = fs::current_path().string();
        if (fs::exists(fs::path(folder) / (name + ".qpf")) && !args.flag("overwrite")) {
            throw std::runtime_error(
                fmt::format("project_new: project {} already exists; use -overwrite to replace it", name));
        }
        // Without -revision, the revision takes the project name, so the settings file is
        // NAME.qsf.
        const std::string revision = args.option("revision").empty() ? name : args.option("revision");
        state.own.emplace(folder, name, revision);
        // The project counts as open from here on, before -family and -part are checked.
        state.project = &*state.own;
        if (!args.option("family").empty()) {
            Assignment family{Assignment::Kind::Global, "FAMILY", args.option("family"), {}, {}, {}};
            check_assignment(family);
            state.own->assign(family);
        }
        if (!args.option("part").empty()) {
            Assignment part{Assignment::Kind::Global, "DEVICE", args.option("part"), {}, {}, {}};
            check_assignment(part);
            state.own->assign(part);
        }
        // Both files are written right away, so the project exists on disk even if the script ends
        // without closing it.
        state.own->save(state.installation.version_line);
        return std::string();
    });
}

int cmd_project_open(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args = parse_args(objc, objv, {"revision"}, {"force"});
        const std::string name = one_value(args, "project_open");
        if (state.project) {
            throw std::runtime_error("project_open: a project is already open; close it first");
        }
        // open runs before emplace, so if it throws, `own` and `project` stay as they were and no
        // project is open.
        state.own.emplace(QuartusProject::open(fs::current_path().string(), name));
        state.project = &*state.own;
        return std::string();
    });
}

int cmd_project_exists(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        const CommandArgs args = parse_args(objc, objv, {}, {});
        // The path is relative to the current directory; the result "1" or "0" is a boolean for
        // Tcl's if.
        return std::string(fs::exists(one_value(args, "project_exists") + ".qpf") ? "1" : "0");
    });
}

int cmd_export_assignments(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        parse_args(objc, objv, {}, {"reorganize"});
        // Saves the project and leaves it open.
        current_project(state, "export_assignments").save(state.installation.version_line);
        return std::string();
    });
}

int cmd_project_close(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        parse_args(objc, objv, {}, {"dont_export_assignments"});
        QuartusProject& project = current_project(state, "project_close");
        // Saving happens first; if it throws, the project stays open. The pointer is cleared
        // before `own` is reset so it never points at a destroyed project.
        project.save(state.installation.version_line);
        state.project = nullptr;
        state.own.reset();
        return std::string();
    });
}

int cmd_post_message(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        auto& state = state_of(data);
        const CommandArgs args = parse_args(objc, objv, {"type", "submsgs"}, {});
        const std::string text = one_value(args, "post_message");
        // With no -type given, the message is posted as info; critical_warning and extra_info map
        // onto the console's warning and info.
        const std::string type = args.option("type").empty() ? "info" : args.option("type");
        if (type == "error") {
            // The console is set only by the shell constructor, the only one that registers
            // post_message.
            state.console->error(text);
        } else if (type == "warning" || type == "critical_warning") {
            state.console->warning(text);
        } else if (type == "info" || type == "extra_info") {
            state.console->info(text);
        } else {
            throw std::invalid_argument(fmt::format("post_message: unknown message type {}", type));
        }
        return std::string();
    });
}

// "led[0]" in a settings file or script names a bus bit: the vendor's shell reads a bracketed number
// as itself instead of as a command. Any other unknown command goes to Tcl's own handler, when there is one.
int cmd_unknown(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc == 2) {
        const std::string word = Tcl_GetString(objv[1]);
        if (!word.empty() &&
            std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); })) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj(("[" + word + "]").c_str(), -1));
            return TCL_OK;
        }
    }
    if (Tcl_FindCommand(interp, "::tcl::unknown_before_quartus", nullptr, 0)) {
        // The earlier handler gets the same words with its own name in front. The new name object
        // is held by a reference for the duration of the call.
        std::vector<Tcl_Obj*> words(objv, objv + objc);
        words[0] = Tcl_NewStringObj("::tcl::unknown_before_quartus", -1);
        Tcl_IncrRefCount(words[0]);
        const int status = Tcl_EvalObjv(interp, objc, words.data(), 0);
        Tcl_DecrRefCount(words[0]);
        return status;
    }
    // With no earlier handler, the error uses Tcl's own wording for an unknown command.
    const std::string name = objc > 1 ? Tcl_GetString(objv[1]) : "";
    Tcl_SetObjResult(interp, Tcl_NewStringObj(("invalid command name \"" + name + "\"").c_str(), -1));
    return TCL_ERROR;
}

void add_unknown_handler(Tcl_Interp* interp) {
    // The existing handler is renamed before the new one is created, because creating a command
    // named "unknown" would otherwise replace it.
    if (Tcl_FindCommand(interp, "unknown", nullptr, 0)) {
        Tcl_Eval(interp, "rename unknown ::tcl::unknown_before_quartus");
    }
    Tcl_CreateObjCommand(interp, "unknown", cmd_unknown, nullptr, nullptr);
}

void add_command(Tcl_Interp* interp, const char* name, Tcl_ObjCmdProc* proc, QuartusTcl::State* state) {
    // No delete callback is given: the State is owned by QuartusTcl, not by the interpreter.
    Tcl_CreateObjCommand(interp, name, proc, state, nullptr);
}

void add_assignment_commands(Tcl_Interp* interp, QuartusTcl::State* state) {
    add_command(interp, "set_global_assignment", cmd_set_global, state);
    add_command(interp, "set_instance_assignment", cmd_set_instance, state);
    add_command(interp, "set_location_assignment", cmd_set_location, state);
    add_command(interp, "get_global_assignment", cmd_get_global, state);
}

} // namespace

// Only global DEVICE and FAMILY values are checked. DEVICE "auto" in any case passes, and any
// other part must be known to the catalog. FAMILY "Arria II GX" and "arria2gx" both pass once
// normalized.
void check_assignment(const Assignment& assignment) {
    if (assignment.kind != Assignment::Kind::Global) {
        return;
    }
    if (assignment.name == "DEVICE" && upper(assignment.value) != "AUTO" &&
        !tarsen::catalog::FindKind(assignment.value)) {
        throw std::invalid_argument(fmt::format(
            "Illegal value ({}) for DEVICE: not a device of the Arria II GX family", assignment.value));
    }
    if (assignment.name == "FAMILY") {
        const std::string family = normalized_family(assignment.value);
        if (family != "arriaiigx" && family != "arria2gx") {
            throw std::invalid_argument(
                fmt::format("Illegal value ({}) for FAMILY: unknown device family", assignment.value));
        }
    }
}

QuartusTcl::QuartusTcl(const Installation& installation, Console& console)
    : state_(std::make_unique<State>()), interp_(Tcl_CreateInterp()) {
    state_->installation = installation;
    state_->console = &console;
    // Without the Tcl library scripts the built-in commands still work; only package loading needs them.
    Tcl_Init(interp_);
    // The handler is installed after Tcl_Init, so a library-defined unknown procedure is in place
    // to be renamed.
    add_unknown_handler(interp_);
    add_assignment_commands(interp_, state_.get());
    add_command(interp_, "project_new", cmd_project_new, state_.get());
    add_command(interp_, "project_open", cmd_project_open, state_.get());
    add_command(interp_, "project_exists", cmd_project_exists, state_.get());
    add_command(interp_, "project_close", cmd_project_close, state_.get());
    add_command(interp_, "export_assignments", cmd_export_assignments, state_.get());
    add_command(interp_, "post_message", cmd_post_message, state_.get());
    // Declaring these packages lets scripts run "package require ::quartus::project" without
    // error.
    Tcl_PkgProvide(interp_, "::quartus::project", "1.0");
    Tcl_PkgProvide(interp_, "::quartus::misc", "1.0");
}

QuartusTcl::QuartusTcl(QuartusProject& project)
    : state_(std::make_unique<State>()), interp_(Tcl_CreateInterp()) {
    state_->project = &project;
    // A settings file is data: it gets no file, process or channel access, and it cannot run forever.
    // Loops without an end condition in the data are hidden (foreach stays: its list bounds it), and a
    // command budget far above what any real settings file runs stops recursion that multiplies. The
    // budget counts commands, and only `while`, `for` and `time` can repeat an empty body uncounted.
    Tcl_MakeSafe(interp_);
    for (const char* command : {"while", "for", "time", "lrepeat"})
        Tcl_HideCommand(interp_, command, command);
    // The limit only takes effect once the command limit type is enabled on the next line. When it
    // is exceeded, evaluation fails with a Tcl error, and eval returns false.
    Tcl_LimitSetCommands(interp_, 1'000'000);
    Tcl_LimitTypeSet(interp_, TCL_LIMIT_COMMANDS);
    // The bracket handler is installed here too, so "led[0]" targets in settings files read as bus
    // bits.
    add_unknown_handler(interp_);
    add_assignment_commands(interp_, state_.get());
}

QuartusTcl::~QuartusTcl() {
    Tcl_DeleteInterp(interp_);
}

QuartusProject* QuartusTcl::open_project() {
    // In the settings interpreter this is always the project given to the constructor.
    return state_->project;
}

bool QuartusTcl::eval(const std::string& script, const std::string& file_name) {
    Tcl_Obj* text = Tcl_NewStringObj(script.c_str(), static_cast<int>(script.size()));
    // The script object is kept alive by this reference during evaluation and freed afterwards.
    Tcl_IncrRefCount(text);
    // The script runs at global level, so its variables are globals, as in a sourced file.
    const int status = Tcl_EvalObjEx(interp_, text, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(text);
    if (status != TCL_OK) {
        const std::string line = std::to_string(Tcl_GetErrorLine(interp_));
        Tcl_AddErrorInfo(interp_, ("\n    (file \"" + file_name + "\" line " + line + ")").c_str());
        return false;
    }
    return true;
}

bool QuartusTcl::eval_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Tcl_SetObjResult(interp_, Tcl_NewStringObj(("couldn't read file \"" + path + "\"").c_str(), -1));
        // errorInfo is cleared so that error_trace does not show an older script's trace alongside
        // this message.
        Tcl_SetVar(interp_, "errorInfo", "", TCL_GLOBAL_ONLY);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Scripts written on Windows end their lines with CR LF; Tcl reads those files in text mode.
    std::string script = text.str();
    // The file is read in binary mode, so carriage returns are removed here by hand.
    std::erase(script, '\r');
    Tcl_SetVar(interp_, "argv0", path.c_str(), TCL_GLOBAL_ONLY);
    return eval(script, path);
}

std::string QuartusTcl::error_message() const {
    return Tcl_GetStringResult(interp_);
}

std::string QuartusTcl::error_trace() const {
    const char* trace = Tcl_GetVar(interp_, "errorInfo", TCL_GLOBAL_ONLY);
    return trace ? trace : "";
}

} // namespace vendorsim
