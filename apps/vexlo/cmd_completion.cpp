// vexlo completion bash|zsh: a completion script for the shell, made from the commands and options
// vexlo registers, so it never falls behind them. The build writes both beside vexlo (share/...).
#include "command.h"
#include "output.h"

#include <fmt/core.h>
#include <map>

namespace vexlo {
namespace {

struct CompletionOptions {
    std::string shell;
    std::string out;
};

// What the shell needs to know at one command path ("" for vexlo itself, "options lines").
struct Level {
    std::vector<std::string> commands;
    std::vector<std::string> options;                        // every spelling, the ancestors' too
    std::vector<std::string> taking_value;                   // the spellings that take a value
    std::map<std::string, std::vector<std::string>> choices; // by spelling, for a closed set; ""
                                                             // for the command's own arguments
};

// "TEXT:{all,io,clock}" -> all io clock
std::vector<std::string> choices_of(const CLI::Option* option) {
    // Reads the closed set from CLI11's type name: the text between the first { and the next },
    // split on commas with spaces dropped. A type name without both braces, such as "TEXT", gives
    // no choices.
    const std::string type = option->get_type_name();
    const size_t open = type.find('{'), close = type.find('}', open);
    std::vector<std::string> values;
    if (open == std::string::npos || close == std::string::npos) return values;
    std::string item;
    for (char c : type.substr(open + 1, close - open - 1)) {
        if (c == ',') {
            values.push_back(item);
            item.clear();
        } else if (c != ' ') {
            item += c;
        }
    }
    // The last item has no comma after it, so it is added after the loop; an empty last item is
    // dropped.
    if (!item.empty()) values.push_back(item);
    return values;
}

// An option with neither long nor short names is a positional argument. Its choices go under the
// "" key, which the scripts use to complete the command's own argument.
void add_options(const CLI::App* command, Level& level) {
    for (const CLI::Option* option : command->get_options()) {
        if (option->get_lnames().empty() && option->get_snames().empty()) { // an argument
            if (auto values = choices_of(option); !values.empty()) level.choices[""] = values;
            continue;
        }
        std::vector<std::string> spellings;
        for (const std::string& n : option->get_lnames())
            spellings.push_back("--" + n);
        for (const std::string& n : option->get_snames())
            spellings.push_back("-" + n);
        for (const std::string& s : spellings) {
            level.options.push_back(s);
            // Options with type size zero take no value. They are offered for completion but never
            // marked as taking a value, so the scripts do not skip the word after them.
            if (option->get_type_size() == 0) continue; // a flag
            level.taking_value.push_back(s);
            if (auto values = choices_of(option); !values.empty()) level.choices[s] = values;
        }
    }
}

// Walks the command tree depth first and stores one Level per space-separated path. Each level
// starts from a copy of its parent's options, value spellings and option choices, so ancestors'
// options also complete under subcommands.
void collect(const CLI::App* command, const std::string& path, Level inherited,
             std::map<std::string, Level>& levels) {
    Level& level = levels[path];
    level = std::move(inherited);
    add_options(command, level);
    for (const CLI::App* sub : command->get_subcommands([](const CLI::App*) { return true; }))
        level.commands.push_back(sub->get_name());
    // Children inherit options but not the list of commands. The "" choices are erased because a
    // parent's positional values do not apply to a child's argument.
    Level passed_down{{}, level.options, level.taking_value, level.choices};
    passed_down.choices.erase("");
    for (const CLI::App* sub : command->get_subcommands([](const CLI::App*) { return true; }))
        collect(sub, path.empty() ? sub->get_name() : path + " " + sub->get_name(), passed_down, levels);
}

std::string words(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& w : list)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

// The tables as shell functions both bash and zsh read.
std::string tables(const std::map<std::string, Level>& levels) {
    // Each function is a shell case on the command path, or on the path and the option spelling.
    // std::map iterates paths in sorted order, so the generated script is the same from run to
    // run.
    std::string commands = "_vexlo_commands() {\n    case \"$1\" in\n";
    std::string options = "_vexlo_options() {\n    case \"$1\" in\n";
    // All value-taking spellings of a path are joined with | into one case pattern, e.g. "bsdl
    // --export"|"bsdl -o" among those of bsdl.
    std::string takes = "_vexlo_takes_value() {\n    case \"$1 $2\" in\n";
    std::string values = "_vexlo_values() {\n    case \"$1 $2\" in\n";
    for (const auto& [path, level] : levels) {
        // Paths without subcommands get no entry, so the scripts fall back to the argument's
        // values or to file names.
        if (!level.commands.empty())
            commands += fmt::format("    \"{}\") echo \"{}\" ;;\n", path, words(level.commands));
        options += fmt::format("    \"{}\") echo \"{}\" ;;\n", path, words(level.options));
        std::string patterns;
        for (const std::string& s : level.taking_value)
            patterns += (patterns.empty() ? "" : "|") + fmt::format("\"{} {}\"", path, s);
        if (!patterns.empty()) takes += "    " + patterns + ") return 0 ;;\n";
        for (const auto& [spelling, list] : level.choices)
            values += fmt::format("    \"{} {}\") echo \"{}\" ;;\n", path, spelling, words(list));
    }
    // `vexlo help COMMAND` names the commands of vexlo itself.
    if (auto root = levels.find(""); root != levels.end())
        commands += fmt::format("    \"help\") echo \"{}\" ;;\n", words(root->second.commands));
    // Only _vexlo_takes_value ends with return 1 after its case, so an option that matches no
    // pattern is treated as a flag.
    return commands + "    esac\n}\n" + options + "    esac\n}\n" + takes + "    esac\n    return 1\n}\n" +
           values + "    esac\n}\n";
}

// The words before the cursor name a command path; an option's value is skipped.
constexpr const char* kBash = R"SH(
_vexlo() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} cmdpath="" i w
    for ((i = 1; i < COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if [[ $w == -* ]]; then
            _vexlo_takes_value "$cmdpath" "$w" && ((i++))
            continue
        fi
        [[ " $(_vexlo_commands "$cmdpath") " == *" $w "* ]] && cmdpath=${cmdpath:+$cmdpath }$w
    done
    if ((COMP_CWORD > 1)) && [[ $prev == -* ]] && _vexlo_takes_value "$cmdpath" "$prev"; then
        local values=$(_vexlo_values "$cmdpath" "$prev")
        if [[ -n $values ]]; then
            COMPREPLY=($(compgen -W "$values" -- "$cur"))
        else
            COMPREPLY=($(compgen -f -- "$cur"))
        fi
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vexlo_options "$cmdpath")" -- "$cur"))
        return 0
    fi
    local commands=$(_vexlo_commands "$cmdpath")
    [[ -z $commands ]] && commands=$(_vexlo_values "$cmdpath" "")
    if [[ -n $commands ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
    return 0
}
complete -o filenames -F _vexlo vexlo
)SH";

// The zsh words array starts at 1 with the command itself, so the scan starts at 2 where the bash
// one starts at 1. ${=...} splits each echoed list into separate words for compadd.
constexpr const char* kZsh = R"SH(
_vexlo() {
    local cur=${words[CURRENT]} prev=${words[CURRENT-1]} cmdpath="" i w
    for ((i = 2; i < CURRENT; i++)); do
        w=${words[i]}
        if [[ $w == -* ]]; then
            _vexlo_takes_value "$cmdpath" "$w" && ((i++))
            continue
        fi
        [[ " $(_vexlo_commands "$cmdpath") " == *" $w "* ]] && cmdpath=${cmdpath:+$cmdpath }$w
    done
    if ((CURRENT > 2)) && [[ $prev == -* ]] && _vexlo_takes_value "$cmdpath" "$prev"; then
        local values=$(_vexlo_values "$cmdpath" "$prev")
        if [[ -n $values ]]; then
            compadd -- ${=values}
        else
            _files
        fi
        return 0
    fi
    if [[ $cur == -* ]]; then
        compadd -- ${=$(_vexlo_options "$cmdpath")}
        return 0
    fi
    local commands=$(_vexlo_commands "$cmdpath")
    [[ -z $commands ]] && commands=$(_vexlo_values "$cmdpath" "")
    if [[ -n $commands ]]; then
        compadd -- ${=commands}
    else
        _files
    fi
    return 0
}
)SH";

// Builds the tables from the live CLI tree and puts them before the shell function. Only zsh gets
// the #compdef header and a trailing call to _vexlo; bash registers itself with complete inside
// kBash.
void run_completion(const CLI::App& app, const CompletionOptions& o) {
    std::map<std::string, Level> levels;
    collect(&app, "", {}, levels);
    std::string script;
    // Any shell other than bash gets the zsh script; the IsMember check on the option limits the
    // value to bash or zsh.
    if (o.shell == "bash")
        script = "# bash completion for vexlo (vexlo completion bash)\n" + tables(levels) + kBash;
    else
        script = "#compdef vexlo\n# zsh completion for vexlo (vexlo completion zsh)\n" + tables(levels) +
                 kZsh + "\n_vexlo \"$@\"\n";
    // Without --out the script goes to standard output, which is what `source <(vexlo completion
    // bash)` reads.
    if (o.out.empty()) {
        fmt::print("{}", script);
        return;
    }
    write_output_file(o.out, script);
}

const CommandRegistration registration(98, [](CLI::App& app, Context&) {
    static CompletionOptions options;
    auto* sub = app.add_subcommand("completion", "print a completion script for bash or zsh");
    sub->add_option("shell", options.shell, "the shell")->required()->check(CLI::IsMember({"bash", "zsh"}));
    sub->add_option("-o,--out", options.out, "write the script to this file instead");
    sub->footer("Examples:\n  source <(vexlo completion bash)\n"
                "  vexlo completion zsh -o ~/.zfunc/_vexlo     (with ~/.zfunc in $fpath)");
    // Captures the root app by reference, so the whole command tree is walked as it stands when
    // this command runs.
    sub->callback([&app] { run_completion(app, options); });
});

} // namespace
} // namespace vexlo
