/*
 * Routes host process commands of the form server:action to handlers registered per server name,
 * with names folded to upper case. Every launch is logged before it is dispatched. Any failure, an
 * unknown server included, becomes a journal line and an output-view line instead of leaving
 * launch.
 */
#include "hostkit/process_launcher.h"

#include "hostkit/journal.h"
#include "hostkit/workspace.h"
#include "platform/files.h"

namespace hostkit {

ProcessLauncher& ProcessLauncher::instance() {
    static ProcessLauncher launcher;
    return launcher;
}

void ProcessLauncher::set_server(const std::string& name, Server server) {
    servers_[platform::ToUpperAscii(name)] = std::move(server);
}

void ProcessLauncher::remove_server(const std::string& name) {
    servers_.erase(platform::ToUpperAscii(name));
}

void ProcessLauncher::launch(const std::string& process, const std::string& parameters) {
    launches_.push_back({process, parameters});
    Journal::instance().record("process", process + " " + parameters);
    const size_t colon = process.find(':');
    // "pcb:Zoom" gives server PCB and action Zoom; with no colon, substr(0, npos) takes the whole
    // text as the server and the action is empty.
    const std::string server = platform::ToUpperAscii(process.substr(0, colon));
    const std::string action = colon == std::string::npos ? "" : process.substr(colon + 1);
    auto it = servers_.find(server);
    try {
        if (it == servers_.end()) throw std::runtime_error("no server for process \"" + process + "\"");
        it->second(action, parameters);
    } catch (const std::exception& e) {
        Journal::instance().record("process", std::string("failed: ") + e.what());
        Workspace::instance().output().write_line(process + ": " + e.what(), false, false);
    }
}

// Clears the log only; the registered servers remain.
void ProcessLauncher::reset() {
    launches_.clear();
}

} // namespace hostkit
