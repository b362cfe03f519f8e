/*
 * Runs yosys on a project's Verilog documents. run collects the .v and .sv documents and takes the
 * top module from the TopLevelEntity setting or the project name. It then writes a script to the
 * temporary folder and starts yosys with its output captured in a log; success needs exit status 0
 * and an existing output file. synthesize writes an EDIF netlist and elaborate writes the top
 * module's interface as RTLIL. synthesize_if_stale runs synthesize only when the host synthesizer
 * is chosen and a Verilog file beside the project is newer than the EDIF.
 */
#include "hostkit/synthesizer.h"

#include "hostkit/project.h"
#include "hostkit/project_file.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hostkit {

namespace fs = std::filesystem;
using namespace com;

namespace {

bool is_verilog(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // Lower-cased first, so "TOP.V" and "core.Sv" count too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".v" || ext == ".sv";
}

// Quotes a file name for a yosys script line.
std::string quoted(const std::string& path) {
    std::string text = "\"";
    for (const char c : path) {
        // A backslash is put before each double quote and backslash: a"b becomes "a\"b".
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

std::string last_error_line(const std::string& log) {
    std::string found;
    size_t start = 0;
    while (start < log.size()) {
        // std::min turns npos into the text's end, so a last line without a newline is read too.
        const size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        // A later error line replaces an earlier one, so the answer is the last "ERROR:" line, or
        // empty when there is none.
        if (line.find("ERROR:") != std::string::npos) {
            found = line;
        }
        start = end + 1;
    }
    return found;
}

// Runs yosys on a script, its output into `log`; answers its exit status (-1 when it cannot start).
int run_yosys(const std::string& program, const std::string& script, const std::string& folder,
              std::string& log) {
    // The log sits beside the script with ".log" in place of ".ys" and is deleted once read.
    const fs::path log_file = fs::path(script).replace_extension(".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error becomes a copy of the log's descriptor, so both streams land in one file in
    // the order written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<std::string> args = {program, "-q", "-s", script};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH when the program name has no slash.
    const int started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    if (started == 0 && waitpid(pid, &status, 0) == pid) {
        // A normal exit answers its status, and a kill by a signal answers 128 plus the signal
        // number (signal 9 gives 137); a failed start or wait answers -1.
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        status = -1;
    }
    // After a failed start no log was made, and log is left empty.
    std::ifstream in(log_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    log = text.str();
    std::error_code ignored;
    fs::remove(log_file, ignored);
    return status;
}

} // namespace

Synthesizer& Synthesizer::instance() {
    // Lives as long as the host; never released through its count.
    static Synthesizer* synthesizer = [] {
        auto* s = new Synthesizer();
        // One reference is taken at creation, so releases by the plug-in's holders never bring the
        // count to zero.
        s->AddRef();
        return s;
    }();
    return *synthesizer;
}

const DispatchTable<Synthesizer>& Synthesizer::members() {
    static const DispatchTable<Synthesizer> table = {
        {0x7C901, Member<&Synthesizer::synthesizer_name>},
    };
    return table;
}

std::optional<Synthesizer::Result> Synthesizer::synthesize_if_stale(const Project& project,
                                                                    const std::string& project_path,
                                                                    const std::string& edif) {
    namespace fs = std::filesystem;
    // When the project's settings name another synthesizer, nothing is done here.
    if (synthesizer_name(project_path) != kHostSynthesizerName) return std::nullopt;
    // The newest Verilog file beside the project; without one there is nothing to synthesize and the
    // flow reports the missing netlist its own way.
    std::error_code error;
    std::optional<fs::file_time_type> newest;
    // Only the project's own folder is scanned, not its subfolders or its document list; an
    // unreadable folder leaves newest empty through the error code.
    for (const auto& entry : fs::directory_iterator(fs::path(project_path).parent_path(), error)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension != ".v" && extension != ".sv") continue;
        const auto written = entry.last_write_time(error);
        if (!newest || written > *newest) newest = written;
    }
    if (!newest) return std::nullopt;
    // Stale when the EDIF is missing or older than the newest Verilog file; an EDIF with the same
    // write time counts as current.
    const bool stale = !fs::exists(edif, error) || fs::last_write_time(edif, error) < *newest;
    if (!stale) return std::nullopt;
    return synthesize(project, edif);
}

std::string Synthesizer::synthesizer_name(std::string project_path) {
    // An open project's in-memory settings come first; otherwise an existing file is parsed into a
    // temporary Project, whose constructor throws when the file is not a project file.
    if (const auto project = Projects::instance().find(project_path)) {
        return project->setting("Synthesizer", kHostSynthesizerName);
    }
    std::error_code error;
    if (!project_path.empty() && fs::exists(project_path, error)) {
        return Project(project_path).setting("Synthesizer", kHostSynthesizerName);
    }
    return kHostSynthesizerName;
}

std::string Synthesizer::program() const {
    // Taken in this order: an explicit program_, then the environment variable when it is set and
    // not empty, then "yosys" found through PATH.
    if (!program_.empty()) {
        return program_;
    }
    const char* configured = std::getenv("VEXLO_YOSYS");
    return configured && *configured ? configured : "yosys";
}

std::string Synthesizer::script(const std::vector<std::string>& sources, const std::string& top,
                                const std::string& edif) {
    std::string text = "# Written by the host's synthesizer\n";
    for (const std::string& source : sources) {
        text += "read_verilog -sv " + quoted(source) + "\n";
    }
    text += fmt::format("synth -flatten -top {}\n"
                        // Only plain flip-flops and the simple gates: what the device runs.
                        "dfflegalize -cell $_DFF_P_ 01 -cell $_DFF_N_ 01\n"
                        "abc -g AND,NAND,OR,NOR,XOR,XNOR,ANDNOT,ORNOT,MUX\n"
                        // One net per bit, so each register's start-up level is its own.
                        "splitnets -ports\n"
                        "opt_clean -purge\n"
                        "stat\n"
                        "write_edif -attrprop {}\n",
                        top, quoted(edif));
    return text;
}

Synthesizer::Result Synthesizer::synthesize(const Project& project, const std::string& edif) const {
    const std::string folder = fs::path(project.path()).parent_path().string();
    // Without an explicit EDIF path the output goes beside the project: a project named "blink" in
    // "/w" gives "/w/blink.edf".
    const std::string output = edif.empty() ? (fs::path(folder) / (project.name() + ".edf")).string() : edif;
    return run(project, output, [&](const std::vector<std::string>& sources, const std::string& top) {
        return script(sources, top, output);
    });
}

Synthesizer::Result Synthesizer::elaborate(const Project& project, const std::string& rtlil) const {
    // The same run as synthesize, with a script that only resolves the hierarchy under the top
    // module and writes it as RTLIL.
    return run(project, rtlil, [&](const std::vector<std::string>& sources, const std::string& top) {
        std::string text = "# Written by the host's synthesizer: the top module's interface\n";
        for (const std::string& source : sources)
            text += "read_verilog -sv " + quoted(source) + "\n";
        return text + fmt::format("hierarchy -top {}\nwrite_rtlil {}\n", top, quoted(rtlil));
    });
}

Synthesizer::Result
Synthesizer::run(const Project& project, const std::string& output,
                 const std::function<std::string(const std::vector<std::string>&, const std::string&)>&
                     make_script) const {
    Result result;
    const std::string folder = fs::path(project.path()).parent_path().string();
    result.edif = output;
    std::vector<std::string> sources;
    for (const std::string& document : project.documents()) {
        if (is_verilog(document)) {
            sources.push_back(document);
        }
    }
    // With no Verilog document an error is answered before any script is written or yosys is
    // started.
    if (sources.empty()) {
        result.error = fmt::format("project {} has no Verilog documents to synthesize", project.path());
        return result;
    }
    // The top module defaults to the project's name, "blink" for project "blink", when
    // TopLevelEntity is not set.
    const std::string top = project.setting("TopLevelEntity", project.name());
    // The process id and project name keep scripts of different hosts and projects apart in the
    // shared temporary folder.
    const fs::path script_file =
        fs::temp_directory_path() / fmt::format("vexlo_synth_{}_{}.ys", getpid(), project.name());
    {
        std::ofstream out(script_file, std::ios::binary | std::ios::trunc);
        out << make_script(sources, top);
        if (!out) {
            result.error = fmt::format("cannot write the synthesis script {}", script_file.string());
            return result;
        }
    }
    std::error_code ignored;
    // The old output is removed first, so a file left from an earlier run cannot be taken for
    // success.
    fs::remove(result.edif, ignored);
    const int exit_code = run_yosys(program(), script_file.string(), folder, result.log);
    if (exit_code < 0) {
        fs::remove(script_file, ignored);
        result.error = fmt::format("cannot run yosys ({})", program());
        return result;
    }
    fs::remove(script_file, ignored);
    // A non-zero status or a missing output answers the last "ERROR:" line of the log, or else the
    // status, as in "yosys ended with status 1".
    if (exit_code != 0 || !fs::exists(result.edif)) {
        const std::string line = last_error_line(result.log);
        result.error = line.empty() ? fmt::format("yosys ended with status {}", exit_code) : line;
        // A partial output is deleted, so a later staleness check sees it as missing.
        fs::remove(result.edif, ignored);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace hostkit

// ---- entry point the plug-in looks up at run time ("GetEditVHDLSynthesizer" of "EditVHDL.DLL")

extern "C" __attribute__((visibility("default"))) com::HRESULT
GetEditVHDLSynthesizer(com::IDispatch** object) {
    // A null out-pointer answers E_POINTER.
    if (!object) return com::E_POINTER;
    hostkit::Synthesizer& synthesizer = hostkit::Synthesizer::instance();
    // Each pointer handed out carries its own reference for the caller to release, apart from the
    // one taken in instance().
    synthesizer.AddRef();
    *object = &synthesizer;
    return com::S_OK;
}
