// What the peer tests share: the peer programs (a missing one fails the test: CI installs them with
// scripts/bootstrap.sh), and our own commands run the way a person runs them.
#pragma once

#include "peer_process.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace peers_test {

// The full path of a peer tool; an empty string after recording a test failure that says how to
// install it.
std::string require_peer(const std::string& name);

// `build/vexlo --plugin PLUGIN ARGS...` and `build/jtagsim ARGS...`.
ProgramRun vexlo(const std::vector<std::string>& arguments);
ProgramRun jtagsim(const std::vector<std::string>& arguments);

// A TAP as OpenOCD's `jtag newtap NAME tap -irlen N [-expected-id ID]` declares it ("NAME.tap").
struct OpenOcdTap {
    std::string name;
    int ir_length;
    std::optional<uint32_t> expected_id;
};

// OpenOCD over remote_bitbang to 127.0.0.1:PORT with `taps` declared (from the TDO end, as OpenOCD
// lists them), then `commands` and shutdown. Its own gdb, telnet and Tcl servers stay off, so runs side
// by side do not fight over ports.
ProgramRun openocd(int port, const std::vector<OpenOcdTap>& taps, const std::vector<std::string>& commands);

// The lines of `text` that start with `prefix`.
std::vector<std::string> lines_starting_with(const std::string& text, const std::string& prefix);

bool contains(const std::string& text, const std::string& part);

} // namespace peers_test
