// The host's options manager (client member 1ED, our choice): one store of settings per server name,
// reached through a reader (11D) and a writer (11E); booleans read with a default (111) and written
// (119). Kept for the life of the process; everything prints.
#pragma once

#include "hostkit/host_object.h"

#include <map>
#include <string>

namespace hostkit {

class OptionsManager : public TableObject<OptionsManager> {
public:
    static OptionsManager& instance();
    static const com::DispatchTable<OptionsManager>& members();

    com::DispatchPtr reader(std::string server); // 11D
    com::DispatchPtr writer(std::string server); // 11E

    // The stored value; none when never written.
    std::optional<bool> boolean(const std::string& server, const std::string& section,
                                const std::string& key) const;
    void set_boolean(const std::string& server, const std::string& section, const std::string& key,
                     bool value);
    // "server/section/key=True" lines, sorted.
    std::string print() const;
    void reset();

private:
    OptionsManager() : TableObject("OptionsManager") {}
    // Names compare without case, as the host's settings do.
    static std::string key_of(const std::string& server, const std::string& section, const std::string& key);
    std::map<std::string, bool> booleans_;
    std::map<std::string, std::string> spelled_; // the spelling first written, for printing
};

} // namespace hostkit
