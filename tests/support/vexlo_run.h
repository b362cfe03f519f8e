// Runs the built `vexlo` on the built plug-in, as a person would, and returns what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace vexlo_test {

struct CommandRun {
    int status;
    std::string output; // standard output and standard error together
};

// Any command line, through the shell.
inline CommandRun RunCommand(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// `environment`: assignments put before the command ("TMPDIR=/x"). The person's own cable, chain and
// vexlo.ini are kept out unless `environment` sets them: every run starts from vexlo's defaults.
inline CommandRun Vexlo(const std::string& arguments, const std::string& environment = "") {
    return RunCommand("env -u VEXLO_CABLE -u VEXLO_CHAIN XDG_CONFIG_HOME=/nonexistent/vexlo-test-config " +
                      environment + " " + std::string(TARSEN_BUILD_DIR) + "/vexlo --plugin '" +
                      TARSEN_PLUGIN_PATH + "' " + arguments);
}

// A bitstream the simulated DEVICE accepts (a small design and USERCODE), written to OUT by the built
// jtagsim.
inline CommandRun WriteBitstream(const std::string& out, const std::string& device,
                                 const std::string& usercode) {
    return RunCommand(std::string(TARSEN_BUILD_DIR) + "/jtagsim bitstream --device " + device +
                      " --usercode " + usercode + " --out '" + out + "'");
}

// Whether `text` holds `part`.
inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// How often `what` occurs in `text`.
inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace vexlo_test
