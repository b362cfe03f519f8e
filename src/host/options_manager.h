// The host's options manager (client member 1ED, our choice): a reader (11D) and a writer (11E) of one
// server's settings; booleans read (111: section, key, default) and written (119: section, key, value).
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class IOptionsReader : public THostObject {
public:
    using THostObject::THostObject;
    bool ReadBoolean(const std::string& section, const std::string& key, bool defaultValue) const {
        return Call<bool>(0x111, section, key, defaultValue);
    }
};

class IOptionsWriter : public THostObject {
public:
    using THostObject::THostObject;
    void WriteBoolean(const std::string& section, const std::string& key, bool value) const {
        Call(0x119, section, key, value);
    }
};

class IOptionsManager : public THostObject {
public:
    using THostObject::THostObject;
    IOptionsReader GetOptionsReader(const std::string& server) const {
        return IOptionsReader(Call<com::DispatchPtr>(0x11D, server));
    }
    IOptionsWriter GetOptionsWriter(const std::string& server) const {
        return IOptionsWriter(Call<com::DispatchPtr>(0x11E, server));
    }
};

// The options manager; empty without a client or when the client has none.
IOptionsManager HostOptionsManager();

} // namespace tarsen
