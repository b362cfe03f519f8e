/*
 * Keeps two process-wide name tables, one of server modules and one of server views, each in a
 * heap map that is never freed. Registering under a name already present replaces the earlier
 * entry.
 */
#include "hostkit/server_modules.h"

#include "platform/files.h"

#include <map>

namespace hostkit {

namespace {

std::map<std::string, com::DispatchPtr>& servers() {
    // Never freed: a server may be asked for while statics are destroyed.
    static auto* map = new std::map<std::string, com::DispatchPtr>;
    return *map;
}

std::map<std::string, com::DispatchPtr>& views() {
    // Never freed, for the same reason as servers().
    static auto* map = new std::map<std::string, com::DispatchPtr>;
    return *map;
}

} // namespace

void register_server_view(const std::string& name, com::DispatchPtr view) {
    views()[name] = std::move(view);
}

void unregister_server_view(const std::string& name) {
    views().erase(name);
}

com::DispatchPtr find_server_view(const std::string& name) {
    const auto it = views().find(name);
    // Views are found by their exact name, unlike servers.
    return it == views().end() ? com::DispatchPtr() : it->second;
}

std::vector<std::string> server_view_names() {
    std::vector<std::string> names;
    for (const auto& [name, view] : views())
        names.push_back(name);
    return names;
}

void register_server_module(const std::string& name, com::DispatchPtr server) {
    servers()[name] = std::move(server);
}

void unregister_server_module(const std::string& name) {
    servers().erase(name);
}

com::DispatchPtr find_server_module(const std::string& name) {
    // A linear scan that ignores case, so "sch" finds a server registered as "Sch"; among names
    // that differ only in case, the first in map order wins.
    for (const auto& [known, server] : servers())
        if (platform::SameTextIgnoringCase(known, name)) return server;
    return {};
}

} // namespace hostkit
