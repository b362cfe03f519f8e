// `build/jtagsim serve` in a child process for the tests and benchmarks: a remote_bitbang server (and an
// XVC server when asked) on ephemeral loopback ports, stopped (by its process id) when the object goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace hostjtag_test {

class JtagsimServer {
public:
    // Starts `jtagsim serve --chain CHAIN [EXTRA...]` and waits until it reports its ports;
    // std::runtime_error when it does not start within a few seconds. Stops by itself after
    // `time_limit_s` seconds. Listens on `port` for remote_bitbang when given (a server started again
    // where an earlier one was).
    explicit JtagsimServer(const std::string& chain, int time_limit_s = 120, bool with_xvc = false,
                           const std::vector<std::string>& extra = {}, int port = 0);
    ~JtagsimServer();
    JtagsimServer(const JtagsimServer&) = delete;
    JtagsimServer& operator=(const JtagsimServer&) = delete;
    int port() const { return port_; }
    int xvc_port() const { return xvc_port_; }
    std::string address() const { return "remote_bitbang://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int xvc_port_ = 0;
    std::string port_file_;
};

} // namespace hostjtag_test
