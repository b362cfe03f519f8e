// The host's record of what the plug-in did: calls into host objects, message boxes and any line a
// host service wants kept. Tests read it as evidence; `vexlo` prints it.
#pragma once

#include "platform/com.h"

#include <string>
#include <vector>

namespace hostkit {

class Journal {
public:
    static Journal& instance();

    // Calls are recorded only while recording is on (off by default: hot paths stay cheap).
    void set_recording_calls(bool on) { recording_calls_ = on; }
    bool recording_calls() const { return recording_calls_; }
    void record_call(const std::string& object, com::DISPID member, const com::DISPPARAMS* params,
                     com::HRESULT status);

    void record(const std::string& kind, const std::string& text);

    struct Entry {
        std::string kind; // "call", "messagebox", ...
        std::string text;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> lines(const std::string& kind) const;
    void clear() { entries_.clear(); }
    std::string print() const;

private:
    bool recording_calls_ = false;
    std::vector<Entry> entries_;
};

// Readable argument list of a dispatch call, first argument first.
std::string describe_arguments(const com::DISPPARAMS* params);

} // namespace hostkit
