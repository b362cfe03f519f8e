// quartus_sh: runs a Tcl script (-t SCRIPT [ARGS...]) in the vendor's shell, with the project commands.
#include "vendorsim/console.h"
#include "vendorsim/quartus_tcl.h"
#include "vendorsim/tools.h"

#include <fmt/format.h>
#include <sstream>
#include <tcl.h>

namespace vendorsim {

// Joins the program name and each argument with single spaces and adds no quoting, so an argument
// containing a space reads as several; e.g. program "quartus_sh" with args {"-t", "a.tcl"} gives
// "quartus_sh -t a.tcl".
std::string ToolRun::command_line() const {
    std::string line = program;
    for (const std::string& arg : args) {
        line += " " + arg;
    }
    return line;
}

int run_shell(const ToolRun& run) {
    Console console;
    const std::string title = "Quartus II Shell";
    // A lone version flag prints one line and returns 0 before any banner; alongside other
    // arguments the flag falls through to the -t check and is rejected there.
    if (run.args.size() == 1 && (run.args[0] == "--version" || run.args[0] == "-v")) {
        console.plain(fmt::format("Quartus II Shell {}", run.installation.version_line));
        return 0;
    }
    console.banner(title, run.installation.version_line, run.command_line());
    // Only the first two arguments are checked; anything after the script name stays in run.args.
    if (run.args.size() < 2 || run.args[0] != "-t") {
        console.error("quartus_sh expects -t SCRIPT [ARGUMENTS...]");
        return console.finish(title);
    }
    const std::string& script = run.args[1];
    // Tcl_FindExecutable is called before the interpreter is built, as the Tcl library expects of
    // an embedding program.
    Tcl_FindExecutable(run.program.c_str());
    QuartusTcl shell(run.installation, console);
    if (shell.eval_file(script)) {
        console.info(fmt::format("Evaluation of Tcl script {} was successful", script));
    } else {
        console.error(shell.error_message());
        // The trace may span several lines, and each becomes its own plain console line between
        // the two error messages.
        std::stringstream trace(shell.error_trace());
        std::string line;
        while (std::getline(trace, line)) {
            console.plain(line);
        }
        console.error(fmt::format("Evaluation of Tcl script {} unsuccessful", script));
    }
    return console.finish(title);
}

int run_command(const ToolRun& run) {
    // The old command-line compiler: its presence marks an installation; it only reports its version.
    Console console;
    console.plain(fmt::format("Quartus II Compiler {}", run.installation.version_line));
    console.plain("Use quartus_map, quartus_fit, quartus_asm and the timing analyzers to compile a project.");
    return 0;
}

} // namespace vendorsim
