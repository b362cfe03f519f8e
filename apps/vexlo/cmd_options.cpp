// vexlo options: the FPGA option sets of the build stages.
//   lines  the lines an option set produces for a device and tool version (script or command lines)
//   show   a stage's options in a project: value, default and whether the project stores a value
//   set    change a stage's options in a project (stored in the project file)
//   edit   the build flow stage's own options dialog (its properties member), in a window or driven
//          by a script; the stage stores the edit in the project on OK
// The option model is the plug-in's own code, linked in: the host has no door to it other than the
// stages' property dialog.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/device_manager.h"
#include "hostkit/gui_session.h"
#include "hostkit/host.h"
#include "hostkit/project.h"
#include "options/fpga_options.h"
#include "options/option_matching.h"
#include "output.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"
#include "stand_in_quartus.h"
#include "usage.h"

#include <algorithm>
#include <filesystem>
#include <fmt/core.h>

namespace vexlo {
namespace {

using tarsen::TFPGAOption_Abstract;
using tarsen::TFPGAOptions;

struct StageOptions {
    const char* stage;
    const char* name;    // the stage's name in the build flow
    const char* section; // stage name followed by the tool name
    const char* defaults;
};

// The vendor stages that have default options.
constexpr StageOptions kStages[] = {
    {"script", "Translate Design", "Translate DesignQuartus_sh", "DefaultOptions_Quartus.xml"},
    {"timing", "Timing Analysis", "Timing AnalysisQuartus_Tan", "DefaultOptions_Quartus_Tan.xml"},
    {"timequest", "Timing Analysis", "Timing AnalysisQuartus_Sta", "DefaultOptions_Quartus_Tan.xml"},
};

struct Arguments {
    std::string defaults, device, tool, project, stage = "script", section;
    bool commands = false;
    std::vector<std::string> assignments, unset;
    std::string advanced, custom_commands_file, custom_script_file;
    bool clear_custom = false;
    std::string png, screenshot;
    bool ok = false, cancel = false;
};

const StageOptions& stage_of(const std::string& name) {
    for (const StageOptions& s : kStages)
        if (platform::SameTextIgnoringCase(name, s.stage)) return s;
    throw UserError("unknown stage \"" + name + "\" (script, timing or timequest)");
}

// A defaults file named on the command line, or the stage's file looked up as the stage does: beside
// the plug-in first, then in the host's system folder.
std::string defaults_file(Context& context, const Arguments& a, const StageOptions& stage) {
    if (!a.defaults.empty()) {
        if (!platform::FileExistsIgnoringCase(a.defaults)) throw UserError("no such file: " + a.defaults);
        return platform::ResolveFileIgnoringCase(a.defaults);
    }
    const std::string plugin =
        context.plugin_path.empty() ? hostkit::Plugin::default_path() : context.plugin_path;
    for (const std::string& folder :
         {platform::ExtractFilePath(plugin), hostkit::Host::instance().system_folder()})
        if (std::string found = platform::ResolveFileIgnoringCase(folder + stage.defaults); !found.empty())
            return found;
    throw UserError(std::string("default options file \"") + stage.defaults + "\" not found");
}

void load_defaults(TFPGAOptions& options, const std::string& file) {
    try {
        options.LoadOptions(file);
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
}

std::string kind_name(const TFPGAOption_Abstract& o) {
    static const char* names[] = {"string", "integer", "boolean", "enum", "real"};
    return o.Kind >= 0 && o.Kind < 5 ? names[o.Kind] : "?";
}

// The plug-in's devices in the host's device manager, so that options are matched to the device's
// family, base device, package and speed grade. --device names a variant or gives its index, as for
// every other command; the name is replaced by the variant's own.
void register_devices(Context& context, std::string& device) {
    if (device.empty()) return;
    device = resolve_driver(context, device).name;
    auto& manager = hostkit::DeviceManager::instance();
    if (manager.device_count() == 0) manager.add_plugin_devices(context.plugin());
}

// The tool versions the host accepts (AlteraVersions.Txt in its system folder); an option set matched to
// any other would silently give the lines of no version at all.
void check_tool_version(const std::string& tool) {
    if (tool.empty()) return;
    const std::string file =
        platform::ResolveFileIgnoringCase(hostkit::Host::instance().system_folder() + "AlteraVersions.Txt");
    if (file.empty()) return; // nothing to check against: the host accepts no version either
    std::vector<std::string> versions;
    for (std::string line : tarsen::SplitTextLines(platform::ReadFileText(file))) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty()) versions.push_back(line);
    }
    for (const std::string& v : versions)
        if (platform::SameTextIgnoringCase(v, tool)) return;
    std::string nearest;
    for (const std::string& v : nearest_words(tool, versions, 3))
        nearest += (nearest.empty() ? "" : ", ") + v;
    throw UsageError(fmt::format("--tool {}: not a tool version the host knows (nearest: {}; all in {})",
                                 tool, nearest, file));
}

// The default as GetValue would show it: a boolean's default is its logical value, shown as its
// display value where it has them (GetValue already gives the display value).
std::string default_shown(const TFPGAOption_Abstract& o) {
    if (auto* b = dynamic_cast<const tarsen::TFPGAOption_Boolean*>(&o))
        return b->DisplayValueOf(o.GetDefaultValue());
    return o.GetDefaultValue();
}

std::string shown(const std::string& value) {
    return value.empty() ? "''" : value;
}

void run_lines(Context& context, Arguments a) {
    register_devices(context, a.device);
    check_tool_version(a.tool);
    const std::string defaults = defaults_file(context, a, stage_of(a.stage));
    TFPGAOptions options(a.device, a.tool);
    load_defaults(options, defaults);
    tarsen::TStringList lines;
    try {
        options.GetLines(a.commands, lines, a.device, a.tool);
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
    if (context.json) {
        std::string list;
        for (const std::string& line : lines)
            list += (list.empty() ? "\n  " : ",\n  ") + json_escape(line);
        fmt::print("{{\"defaults\": {}, \"device\": {}, \"tool\": {}, \"kind\": \"{}\", \"lines\": [{}]}}\n",
                   json_escape(defaults), json_escape(a.device), json_escape(a.tool),
                   a.commands ? "commands" : "script", list);
        return;
    }
    for (const std::string& line : lines)
        fmt::print("{}\n", line);
}

struct ProjectOptions {
    com::ComPtr<hostkit::Project> project;
    std::string section, defaults;
    std::unique_ptr<TFPGAOptions> options;
};

ProjectOptions open_options(Context& context, Arguments a, bool must_exist) {
    if (must_exist && !platform::FileExistsIgnoringCase(a.project))
        throw UserError("no such project: " + a.project);
    const StageOptions& stage = stage_of(a.stage);
    register_devices(context, a.device);
    check_tool_version(a.tool);
    ProjectOptions p;
    p.section = a.section.empty() ? stage.section : a.section;
    p.defaults = defaults_file(context, a, stage);
    p.project = hostkit::Projects::instance().open(a.project);
    p.options = std::make_unique<TFPGAOptions>(a.device, a.tool);
    load_defaults(*p.options, p.defaults);
    p.options->LoadFromProject(tarsen::THostObject(com::DispatchPtr(p.project.get())), p.section);
    return p;
}

void print_options(const ProjectOptions& p, bool json) {
    const TFPGAOptions& o = *p.options;
    // Only the options for this device and tool version, as the options editor shows them.
    const tarsen::TDeviceFacts device = tarsen::LookupDeviceFacts(o.Device());
    std::vector<const TFPGAOption_Abstract*> listed;
    for (int32_t i = 0; i < o.GetOptionCount(); ++i)
        if (tarsen::OptionMatches(device, o.Tool(), *o.GetOptionAt(i))) listed.push_back(o.GetOptionAt(i));
    if (json) {
        fmt::print("{{\"project\": {}, \"section\": {}, \"defaults\": {}, \"advanced\": {}, "
                   "\"custom_commands\": {}, \"custom_script\": {}, \"options\": [",
                   json_escape(p.project->path()), json_escape(p.section), json_escape(p.defaults),
                   o.AdvancedMode ? "true" : "false", json_escape(o.CustomUser_Cmd),
                   json_escape(o.CustomUser_Scr));
        for (size_t i = 0; i < listed.size(); ++i) {
            const TFPGAOption_Abstract& opt = *listed[i];
            fmt::print("{}{{\"section\": {}, \"name\": {}, \"kind\": \"{}\", \"value\": {}, \"default\": {}, "
                       "\"stored\": {}, \"values\": {}}}",
                       i ? ",\n " : "\n ", json_escape(opt.Section), json_escape(opt.Name), kind_name(opt),
                       json_escape(opt.GetValue()), json_escape(default_shown(opt)),
                       p.project->has_option(p.section, opt.Name) ? "true" : "false",
                       json_escape(opt.GetValues()));
        }
        fmt::print("]}}\n");
        return;
    }
    print_table({{"project", p.project->path()},
                 {"section", p.section},
                 {"defaults", p.defaults},
                 {"advanced", o.AdvancedMode ? "True" : "False"}});
    if (!o.CustomUser_Cmd.empty()) fmt::print("custom commands:\n{}\n", o.CustomUser_Cmd);
    if (!o.CustomUser_Scr.empty()) fmt::print("custom script:\n{}\n", o.CustomUser_Scr);
    size_t width[3] = {7, 6, 5};
    for (const TFPGAOption_Abstract* listedOption : listed) {
        const TFPGAOption_Abstract& opt = *listedOption;
        width[0] = std::max(width[0], opt.Section.size());
        width[1] = std::max(width[1], opt.Name.size());
        width[2] = std::max(width[2], shown(opt.GetValue()).size());
    }
    fmt::print("\n{:<{}}  {:<{}}  {:<8} {:<{}}  {}\n", "section", width[0], "option", width[1], "kind",
               "value", width[2], "default");
    for (const TFPGAOption_Abstract* listedOption : listed) {
        const TFPGAOption_Abstract& opt = *listedOption;
        const bool stored = p.project->has_option(p.section, opt.Name);
        fmt::print("{:<{}}  {:<{}}  {:<8} {:<{}}  {}{}\n", opt.Section, width[0], opt.Name, width[1],
                   kind_name(opt), shown(opt.GetValue()), width[2], shown(default_shown(opt)),
                   stored ? "  (stored)" : "");
    }
    if (const size_t hidden = size_t(o.GetOptionCount()) - listed.size(); hidden == 1)
        fmt::print("(1 more option is not for this device and tool version)\n");
    else if (hidden > 1)
        fmt::print("({} more options are not for this device and tool version)\n", hidden);
}

void run_show(Context& context, const Arguments& a) {
    print_options(open_options(context, a, true), context.json);
}

// A value the option takes: what its check accepts, or for a boolean one of its display values.
bool acceptable(const TFPGAOption_Abstract& option, const std::string& value) {
    if (option.Kind == tarsen::eFPGAOption_Integer && option.CheckValue(value)) {
        // A range is set when the bounds differ; 0 and 0 is an option without one.
        const std::string min = option.GetMinValue(), max = option.GetMaxValue();
        if (!tarsen::IsDecimalInt32(min) || !tarsen::IsDecimalInt32(max)) return true;
        const long low = std::stol(min), high = std::stol(max), n = std::stol(value);
        return low >= high || (n >= low && n <= high);
    }
    if (option.CheckValue(value)) return true;
    if (auto* boolean = dynamic_cast<const tarsen::TFPGAOption_Boolean*>(&option))
        for (const std::string& display : boolean->BooleanValues)
            if (platform::SameTextIgnoringCase(display, value)) return true;
    return false;
}

// The value in the spelling the option's own values use, so the project file holds one form whatever
// case was typed: an enum's display value, a boolean's display value or True/False.
std::string written_form(const TFPGAOption_Abstract& option, const std::string& value) {
    if (auto* e = dynamic_cast<const tarsen::TFPGAOption_Enum*>(&option))
        for (const std::string& display : e->DisplayValues)
            if (platform::SameTextIgnoringCase(display, value)) return display;
    if (auto* b = dynamic_cast<const tarsen::TFPGAOption_Boolean*>(&option)) {
        const bool is_true = platform::SameTextIgnoringCase(value, "True"),
                   is_false = platform::SameTextIgnoringCase(value, "False");
        if (b->BooleanValues.size() < 2) return is_true ? "True" : is_false ? "False" : value;
        if (is_true) return b->BooleanValues[1];
        if (is_false) return b->BooleanValues[0];
        for (const std::string& display : b->BooleanValues)
            if (platform::SameTextIgnoringCase(display, value)) return display;
    }
    return value;
}

void run_set(Context& context, const Arguments& a) {
    ProjectOptions p = open_options(context, a, false);
    TFPGAOptions& o = *p.options;
    // As the options editor does: every option keeps the project's value, or stays at its default.
    for (int32_t i = 0; i < o.GetOptionCount(); ++i) {
        TFPGAOption_Abstract& opt = *o.GetOptionAt(i);
        opt.TemporaryActive = true;
        opt.TemporaryUnspecified = !p.project->has_option(p.section, opt.Name);
        opt.TemporaryValue = opt.FValue;
    }
    // Everything is checked before anything is stored.
    std::vector<std::pair<TFPGAOption_Abstract*, std::string>> changes;
    for (const std::string& assignment : a.assignments) {
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos) throw UserError("expected NAME=VALUE, got \"" + assignment + "\"");
        const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
        TFPGAOption_Abstract* opt = o.GetOption(name);
        if (!opt) throw UserError("no option \"" + name + "\" in " + p.defaults);
        if (!acceptable(*opt, value)) {
            std::string allowed = opt->GetValues();
            if (allowed.empty() && opt->Kind == tarsen::eFPGAOption_Boolean) allowed = "True,False";
            if (opt->Kind == tarsen::eFPGAOption_Integer && opt->GetMinValue() != opt->GetMaxValue())
                allowed = "from " + opt->GetMinValue() + " to " + opt->GetMaxValue();
            throw UserError("\"" + value + "\" is not a valid " + kind_name(*opt) + " value for \"" +
                            opt->Name + "\"" + (allowed.empty() ? "" : " (" + allowed + ")"));
        }
        changes.emplace_back(opt, written_form(*opt, value));
    }
    for (const std::string& name : a.unset)
        if (!o.GetOption(name)) throw UserError("no option \"" + name + "\" in " + p.defaults);
    if (!a.advanced.empty() && !platform::SameTextIgnoringCase(a.advanced, "on") &&
        !platform::SameTextIgnoringCase(a.advanced, "off"))
        throw UserError("--advanced takes on or off");

    for (auto& [opt, value] : changes)
        opt->SetValue(value);
    for (const std::string& name : a.unset)
        o.GetOption(name)->TemporaryUnspecified = true;
    if (!a.advanced.empty()) o.AdvancedMode = platform::SameTextIgnoringCase(a.advanced, "on");
    if (a.clear_custom) o.CustomUser_Cmd = o.CustomUser_Scr = "";
    if (!a.custom_commands_file.empty()) o.CustomUser_Cmd = platform::ReadFileText(a.custom_commands_file);
    if (!a.custom_script_file.empty()) o.CustomUser_Scr = platform::ReadFileText(a.custom_script_file);
    // The plug-in sees a project file it cannot write only as a failed storage call: find out first, so
    // the user reads which file it is.
    try {
        p.project->save();
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
    o.SaveToProject(tarsen::THostObject(com::DispatchPtr(p.project.get())), p.section);

    // Read back as a stage would.
    print_options(open_options(context, a, true), context.json);
}

// The flow members `edit` uses.
constexpr com::DISPID kBuildFlow = 0x7AFEE, kStageName = 0x7AF99, kProjectChanged = 0x7AFAB,
                      kSetBasePath = 0x7AFAC, kCanEditProperties = 0x7AFAE, kEditProperties = 0x7AFAF,
                      kChildCount = 0x7AFB4, kChild = 0x7AFB5;

// A stage of the build flow found by its name, below `node`; empty when there is none.
com::DispatchPtr find_stage(const com::DispatchPtr& node, const std::string& name) {
    if (com::Call<std::string>(node.get(), kStageName) == name) return node;
    const int32_t count = com::Call<int32_t>(node.get(), kChildCount);
    for (int32_t i = 0; i < count; ++i)
        if (com::DispatchPtr found = find_stage(com::Call<com::DispatchPtr>(node.get(), kChild, i), name))
            return found;
    return {};
}

// The dialog is the one a host shows: the build flow's stage of the project's device edits its own
// options through its properties member, and stores them in the project when OK closes it.
void run_edit(Context& context, const Arguments& a) {
    if (a.ok && a.cancel) throw UserError("--ok and --cancel exclude each other");
    const StageOptions& stage_options = stage_of(a.stage);
    if (platform::SameTextIgnoringCase(a.stage, "timequest"))
        throw UserError("the Timing Analysis stage edits its options as \"timing\" (TimeQuest is one of "
                        "them); use --stage timing");
    hostkit::DialogScript script;
    for (const std::string& assignment : a.assignments) {
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos) throw UserError("--set expects NAME=VALUE, got \"" + assignment + "\"");
        script.values.emplace_back(assignment.substr(0, eq), assignment.substr(eq + 1));
    }
    script.png = a.png;
    script.screenshot = a.screenshot;
    // A picture drawn offscreen stands in for the window; nobody is there to close it.
    script.close = a.ok                         ? hostkit::DialogScript::Close::ok
                   : a.cancel || !a.png.empty() ? hostkit::DialogScript::Close::cancel
                                                : hostkit::DialogScript::Close::by_user;

    const std::string project_path = std::filesystem::absolute(a.project).lexically_normal().string();
    auto project = hostkit::Projects::instance().open(project_path);
    Arguments shown_with = a;
    if (shown_with.device.empty()) shown_with.device = project->setting("Device");
    if (shown_with.device.empty())
        throw UserError("the project names no device (Device= in its [Project] section); give --device NAME");
    if (!a.tool.empty()) use_stand_in_quartus(a.tool);
    const DriverRef ref = resolve_driver(context, shown_with.device);
    shown_with.device = ref.name;
    register_devices(context, shown_with.device);

    com::DispatchPtr flow = com::Call<com::DispatchPtr>(ref.driver.get(), kBuildFlow);
    if (!flow) throw UserError(ref.name + " has no build flow");
    com::Call(flow.get(), kSetBasePath, platform::ChangeFileExt(project_path, ".edf"));
    com::Call(flow.get(), kProjectChanged, project_path);
    com::DispatchPtr stage = find_stage(flow, stage_options.name);
    if (!stage)
        throw UserError(
            fmt::format("the build flow of {} has no stage \"{}\"", ref.name, stage_options.name));
    if (!com::Call<bool>(stage.get(), kCanEditProperties))
        throw UserError(fmt::format("the stage \"{}\" has no options to edit (its {} was not found beside "
                                    "the plug-in or in the System folder)",
                                    stage_options.name, stage_options.defaults));

    std::unique_ptr<hostkit::GuiSession> gui;
    try {
        gui = hostkit::start_gui(!a.png.empty() && a.screenshot.empty());
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
    gui->drive_next_dialog(script);
    try {
        com::Call(stage.get(), kEditProperties);
    } catch (const com::DispatchError& e) {
        throw UserError(e.what());
    }
    if (!gui->script_error().empty()) throw UserError(gui->script_error());
    if (!gui->dialog_met()) throw UserError("the stage showed no dialog");
    if (!a.png.empty()) fmt::print("picture of the dialog: {}\n", a.png);
    if (!a.screenshot.empty()) fmt::print("screenshot of the dialog: {}\n", a.screenshot);
    if (!gui->dialog_accepted()) {
        fmt::print("cancelled: nothing stored\n");
        return;
    }
    print_options(open_options(context, shown_with, true), context.json);
}

void add_stage_options(CLI::App* cmd, Arguments& a) {
    cmd->add_option("--project", a.project, "project file")->required();
    cmd->add_option("--stage", a.stage, "script (Translate Design), timing or timequest");
    cmd->add_option("--section", a.section, "storage section (default: the stage's)");
    cmd->add_option("--defaults", a.defaults,
                    "default options file (default: the stage's, from the System folder)");
    cmd->add_option("--device", a.device, "device name or index defaults are resolved for");
    cmd->add_option("--tool", a.tool, "tool version defaults are resolved for");
}

const CommandRegistration registration(60, [](CLI::App& app, Context& context) {
    static Arguments a;
    CLI::App* options =
        app.add_subcommand("options", "FPGA option sets of the build stages: lines, show, set, edit");
    options->require_subcommand(1);

    CLI::App* lines =
        options->add_subcommand("lines", "print the script lines (or command lines) an option set gives");
    lines->add_option("--stage", a.stage, "script (Translate Design), timing or timequest")
        ->check(CLI::IsMember({"script", "timing", "timequest"}));
    lines->add_option("--defaults", a.defaults,
                      "default options file (default: the stage's, from the System folder)");
    lines->add_option("--device", a.device, "device name or index the options are matched to");
    lines->add_option("--tool", a.tool, "tool version the options are matched to (one the host knows)");
    lines->add_flag("--commands", a.commands, "command-file lines instead of script lines");
    lines->callback([&context] { run_lines(context, a); });

    CLI::App* show = options->add_subcommand("show", "a stage's options in a project");
    add_stage_options(show, a);
    show->callback([&context] { run_show(context, a); });

    CLI::App* set = options->add_subcommand("set", "set a stage's options in a project (NAME=VALUE ...)");
    add_stage_options(set, a);
    set->add_option("assignments", a.assignments, "option values, NAME=VALUE");
    set->add_option("--unset", a.unset, "option back to its default (not stored)");
    set->add_option("--advanced", a.advanced, "advanced options shown: on or off");
    set->add_option("--custom-commands", a.custom_commands_file,
                    "file whose text replaces the command lines");
    set->add_option("--custom-script", a.custom_script_file, "file whose text replaces the script lines");
    set->add_flag("--clear-custom", a.clear_custom, "remove both custom texts");
    set->callback([&context] { run_set(context, a); });

    CLI::App* edit = options->add_subcommand(
        "edit", "the build flow stage's options dialog; OK stores the edit in the project");
    edit->add_option("--project", a.project, "project file")->required();
    edit->add_option("--stage", a.stage, "script (Translate Design) or timing (Timing Analysis)");
    edit->add_option("--device", a.device, "device name or index (default: the project's Device setting)");
    edit->add_option("--tool", a.tool, "use the stand-in Quartus of that version built beside vexlo");
    edit->add_option("--set", a.assignments, "type a value into the dialog's row, NAME=VALUE (repeatable)");
    edit->add_option("--png", a.png, "draw the dialog offscreen into a PNG file instead of showing it");
    edit->add_option("--screenshot", a.screenshot,
                     "take the dialog's window from the screen into a PNG file");
    edit->add_flag("--ok", a.ok, "press OK after the values are set");
    edit->add_flag("--cancel", a.cancel, "press Cancel after the values are set");
    edit->callback([&context] { run_edit(context, a); });
});

} // namespace
} // namespace vexlo
