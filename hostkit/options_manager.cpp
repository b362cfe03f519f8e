/*
 * Keeps boolean settings per server, section and key in one map held by a single manager that
 * lasts for the whole process. The manager's members 11D and 11E hand out small reader and writer
 * objects bound to a server name. Their members 111 and 119 pass the section and key back to the
 * manager, so every reader and writer of a server sees the same values. Keys are folded to lower
 * case for lookup, while a second map keeps the spelling of the first write for print.
 */
#include "hostkit/options_manager.h"

#include <algorithm>
#include <cctype>

namespace hostkit {

using com::Member;

namespace {

class OptionsReader : public TableObject<OptionsReader> {
public:
    explicit OptionsReader(std::string server) : TableObject("OptionsReader"), server_(std::move(server)) {}
    static const com::DispatchTable<OptionsReader>& members() {
        static const com::DispatchTable<OptionsReader> table = {
            {0x111, Member<&OptionsReader::read_boolean>}};
        return table;
    }
    bool read_boolean(std::string section, std::string key, bool by_default) {
        // A missing setting answers the caller's default, and that default is not stored.
        return OptionsManager::instance().boolean(server_, section, key).value_or(by_default);
    }

private:
    std::string server_;
};

class OptionsWriter : public TableObject<OptionsWriter> {
public:
    explicit OptionsWriter(std::string server) : TableObject("OptionsWriter"), server_(std::move(server)) {}
    static const com::DispatchTable<OptionsWriter>& members() {
        static const com::DispatchTable<OptionsWriter> table = {
            {0x119, Member<&OptionsWriter::write_boolean>}};
        return table;
    }
    void write_boolean(std::string section, std::string key, bool value) {
        OptionsManager::instance().set_boolean(server_, section, key, value);
    }

private:
    std::string server_;
};

} // namespace

OptionsManager& OptionsManager::instance() {
    // Never freed: the plug-in may keep references to it until the process ends.
    static OptionsManager* manager = [] {
        auto* m = new OptionsManager();
        // The reference taken here is never released.
        m->AddRef();
        return m;
    }();
    return *manager;
}

const com::DispatchTable<OptionsManager>& OptionsManager::members() {
    static const com::DispatchTable<OptionsManager> table = {
        {0x11D, Member<&OptionsManager::reader>},
        {0x11E, Member<&OptionsManager::writer>},
    };
    return table;
}

com::DispatchPtr OptionsManager::reader(std::string server) {
    // Each call builds a new reader that holds only the server name, so two readers for one server
    // read the same store.
    return com::DispatchPtr(make_object<OptionsReader>(std::move(server)).get());
}

com::DispatchPtr OptionsManager::writer(std::string server) {
    return com::DispatchPtr(make_object<OptionsWriter>(std::move(server)).get());
}

std::string OptionsManager::key_of(const std::string& server, const std::string& section,
                                   const std::string& key) {
    // Server, Display and ShowGrid give "server/display/showgrid"; each byte goes through
    // std::tolower as an unsigned char.
    std::string k = server + "/" + section + "/" + key;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return k;
}

std::optional<bool> OptionsManager::boolean(const std::string& server, const std::string& section,
                                            const std::string& key) const {
    const auto it = booleans_.find(key_of(server, section, key));
    if (it == booleans_.end()) return std::nullopt;
    return it->second;
}

void OptionsManager::set_boolean(const std::string& server, const std::string& section,
                                 const std::string& key, bool value) {
    const std::string k = key_of(server, section, key);
    booleans_[k] = value;
    // emplace leaves an existing entry alone, so the first spelling stays: writing Display and
    // then DISPLAY prints Display.
    spelled_.emplace(k, server + "/" + section + "/" + key);
}

std::string OptionsManager::print() const {
    std::string text;
    // Walks the lower-case map, so lines come sorted by folded key; at() always finds its entry
    // because set_boolean fills both maps together and reset clears both.
    for (const auto& [k, value] : booleans_)
        text += spelled_.at(k) + "=" + (value ? "True" : "False") + "\n";
    return text;
}

void OptionsManager::reset() {
    booleans_.clear();
    spelled_.clear();
}

} // namespace hostkit
