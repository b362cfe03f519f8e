// The host's process launcher (client member 271): a process name such as "FPGAFlow:DeviceAction" and
// its parameter text go to the server named before the colon. Every launch is recorded ("process" in
// the journal); a server the host kit does not have, or one that fails, writes its error to the output
// view, as a host shows a failed command.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hostkit {

struct Launch {
    std::string process;
    std::string parameters;
};

class ProcessLauncher {
public:
    // A server's handler: the part of the process name after the colon and the parameter text. It
    // raises an error for a command it cannot carry out.
    using Server = std::function<void(const std::string& process, const std::string& parameters)>;

    static ProcessLauncher& instance();

    void launch(const std::string& process, const std::string& parameters);
    void set_server(const std::string& name, Server server);
    void remove_server(const std::string& name);

    const std::vector<Launch>& launches() const { return launches_; }
    void reset();

private:
    std::map<std::string, Server> servers_; // by upper-case name
    std::vector<Launch> launches_;
};

} // namespace hostkit
