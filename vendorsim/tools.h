// The tools of one installation. Each takes its command-line arguments (without the program name) and
// answers its exit status: 0 on success, 3 when it printed errors, 2 for a command line it cannot use.
#pragma once

#include "vendorsim/installation.h"

#include <string>
#include <vector>

namespace vendorsim {

struct ToolRun {
    Installation installation;
    std::string program;           // "quartus_map"
    std::vector<std::string> args; // after the program name
    std::string command_line() const;
};

int run_shell(const ToolRun& run);          // quartus_sh
int run_map(const ToolRun& run);            // quartus_map
int run_fit(const ToolRun& run);            // quartus_fit
int run_classic_timing(const ToolRun& run); // quartus_tan
int run_timequest(const ToolRun& run);      // quartus_sta
int run_assembler(const ToolRun& run);      // quartus_asm
int run_command(const ToolRun& run);        // quartus_cmd

} // namespace vendorsim
