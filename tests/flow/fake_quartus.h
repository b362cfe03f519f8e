// A fake Quartus installation: shell scripts named like the vendor's tools that log their command line
// and write the files the real tools write (reports copied from the report fixtures), so the stages'
// file names, parameters, choices and report reading can be checked one rule at a time. The stand-in
// tools of vendorsim/ carry the end-to-end build.
#pragma once

#include "../toolchain/fake_install.h"

#include <filesystem>
#include <string>

namespace alteraflow {

namespace fs = std::filesystem;

const std::string kReports = std::string(TARSEN_SOURCE_DIR) + "/tests/flow/reports/";

// Each tool logs "<tool> <arguments>" and writes what its real namesake writes.
inline std::string ToolScript(const std::string& tool, const fs::path& log) {
    std::string body = "#!/bin/sh\necho \"" + tool + " $*\" >> '" + log.string() + "'\n";
    if (tool == "quartus_sh")
        body +=
            "script=\"$2\"\n[ -f \"$script\" ] || { echo \"Error: cannot open $script\"; exit 2; }\n"
            "name=\"${script%_Script.tcl}\"\necho \"Info: Evaluation of Tcl script $script was successful\"\n"
            ": > \"$name.qpf\"\n: > \"$name.qpf_orig\"\n: > \"$name.quartus_orig\"\n";
    else if (tool == "quartus_map")
        body += "echo 'Info: mapped'\necho map > \"$1.map.rpt\"\necho eqn > \"$1.map.eqn\"\n";
    else if (tool == "quartus_fit")
        body +=
            "printf 'Info: fitting\\r'\nprintf '; Fitter Resource Usage Summary ;\\n; Total registers ; 24 / "
            "1,000 ( 2 %% ) ;\\n\\n' > \"$1.fit.rpt\"\necho eqn > \"$1.fit.eqn\"\n";
    else if (tool == "quartus_tan")
        body += "cp '" + kReports + "classic.tan.rpt' \"$1.tan.rpt\"\n";
    else if (tool == "quartus_sta")
        body += "cp '" + kReports + "picorv32.sta.rpt' \"$1.sta.rpt\"\n";
    else if (tool == "quartus_asm")
        body += "case \"$2\" in *=ON) mode=ON;; *) mode=OFF;; esac\n"
                "[ -f \"fail_asm_$mode\" ] && { echo \"Error: assembler stopped ($mode)\"; exit 3; }\n"
                "echo $mode > \"$1.rbf\"\necho asm > \"$1.asm.rpt\"\n";
    return body;
}

// Installs the tools into <root>/bin and the read-me naming `version` into <root>; answers the bin folder.
inline fs::path InstallFakeQuartus(const fs::path& root, const std::string& version, const fs::path& log) {
    const fs::path bin = root / "bin";
    for (const char* tool : {"quartus_cmd", "quartus_sh", "quartus_map", "quartus_fit", "quartus_tan",
                             "quartus_sta", "quartus_asm"}) {
        testing_support::write_file(bin / tool, ToolScript(tool, log));
        fs::permissions(bin / tool, fs::perms::owner_all);
    }
    testing_support::write_file(root / "readme.txt",
                                "Quartus II Version " + version + " Build 1 SJ Full Version\r\n");
    return bin;
}

} // namespace alteraflow
