// `quartus`: the stand-in vendor tools in one program, acting as the tool it is started as.
#include "vendorsim/tools.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

// Picks the tool by the name the program was started as, so one binary can be linked under several
// names.
int main(int argc, char** argv) {
    using namespace vendorsim;
    static const std::map<std::string, int (*)(const ToolRun&)> tools = {
        {"quartus_sh", run_shell},           {"quartus_map", run_map},       {"quartus_fit", run_fit},
        {"quartus_tan", run_classic_timing}, {"quartus_sta", run_timequest}, {"quartus_asm", run_assembler},
        {"quartus_cmd", run_command},
    };
    ToolRun run;
    // The file name is lowercased and a trailing ".exe" is removed, so "QUARTUS_MAP.exe" selects
    // quartus_map.
    run.program = std::filesystem::path(argv[0]).filename().string();
    std::transform(run.program.begin(), run.program.end(), run.program.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (run.program.ends_with(".exe")) {
        run.program.resize(run.program.size() - 4);
    }
    const auto tool = tools.find(run.program);
    // An unknown name exits with status 2 before any installation lookup or argument handling.
    if (tool == tools.end()) {
        std::fprintf(stderr, "quartus: start this program as one of its tools (quartus_sh, quartus_map, "
                             "quartus_fit, quartus_tan, quartus_sta, quartus_asm, quartus_cmd)\n");
        return 2;
    }
    run.installation = installation_of(argv[0]);
    run.args.assign(argv + 1, argv + argc);
    // Any exception a tool lets escape becomes an internal-error line ended by CR LF and exit
    // status 3.
    try {
        return tool->second(run);
    } catch (const std::exception& e) {
        std::printf("Error: Internal Error: %s\r\n", e.what());
        return 3;
    }
}
