/*
 * Builds argument vectors for the project's own vexlo and jtagsim and for an installed OpenOCD,
 * and hands each to run_program with its own time limit. Two small text helpers let tests pick
 * lines and pieces out of the captured output.
 */
#include "peer_tools.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sstream>

namespace peers_test {

std::string require_peer(const std::string& name) {
    std::string path = find_on_path(name);
    // ADD_FAILURE records a failure without ending the test, so callers must check for the empty
    // path themselves.
    if (path.empty())
        ADD_FAILURE() << name
                      << " is not installed; the peer checks need it (run scripts/bootstrap.sh as root)";
    return path;
}

ProgramRun vexlo(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {std::string(TARSEN_BUILD_DIR) + "/vexlo", "--plugin",
                                     TARSEN_PLUGIN_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv, std::chrono::seconds(120));
}

ProgramRun jtagsim(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {std::string(TARSEN_BUILD_DIR) + "/jtagsim"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv, std::chrono::seconds(60));
}

ProgramRun openocd(int port, const std::vector<OpenOcdTap>& taps, const std::vector<std::string>& commands) {
    const std::string program = require_peer("openocd");
    // A missing OpenOCD returns a default ProgramRun: status -1, not timed out, empty output.
    if (program.empty()) return {};
    std::vector<std::string> argv = {program};
    auto command = [&](const std::string& c) {
        argv.push_back("-c");
        argv.push_back(c);
    };
    command("adapter driver remote_bitbang");
    command("remote_bitbang host 127.0.0.1");
    command(fmt::format("remote_bitbang port {}", port));
    command("gdb_port disabled");
    command("telnet_port disabled");
    command("tcl_port disabled");
    // Tap {"fpga", 10, 0x1234} becomes "jtag newtap fpga tap -irlen 10 -expected-id 0x00001234";
    // without an ID the suffix is empty.
    for (const OpenOcdTap& tap : taps)
        command(fmt::format("jtag newtap {} tap -irlen {}{}", tap.name, tap.ir_length,
                            tap.expected_id ? fmt::format(" -expected-id 0x{:08x}", *tap.expected_id) : ""));
    for (const std::string& c : commands)
        command(c);
    // shutdown comes last so OpenOCD exits after the commands instead of running on until the 120
    // s limit kills it.
    command("shutdown");
    return run_program(argv, std::chrono::seconds(120));
}

std::vector<std::string> lines_starting_with(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // getline drops the newline but keeps any carriage return; an empty prefix matches every line.
    while (std::getline(in, line))
        if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
}

bool contains(const std::string& text, const std::string& part) {
    // An empty part is always found.
    return text.find(part) != std::string::npos;
}

} // namespace peers_test
