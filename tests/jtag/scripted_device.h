// A host device object that answers reset, program, state and description from a script and records
// what it was asked; one of its members can be made to answer with an error.
#pragma once

#include "hostkit/host_object.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace jtagtest {

struct Script {
    bool reset = true;
    int32_t bits = 0;
    std::string failMember; // "Reset", "Program", "State" or "Description": answers with an error
    int32_t state = 2;
};

class ScriptedDevice : public hostkit::TableObject<ScriptedDevice> {
public:
    explicit ScriptedDevice(Script script) : TableObject("TarsenDevice"), script_(std::move(script)) {}
    static const com::DispatchTable<ScriptedDevice>& members() {
        static const com::DispatchTable<ScriptedDevice> table = {
            {0x7AF4D, com::Member<&ScriptedDevice::ChainIndex>},
            {0x7AF54, com::Member<&ScriptedDevice::Reset>},
            {0x7AF55, com::Member<&ScriptedDevice::State>},
            {0x7AF56, com::Member<&ScriptedDevice::Program>},
            {0x7AE55, com::Member<&ScriptedDevice::Description>},
        };
        return table;
    }
    int32_t ChainIndex() { return 0; }
    bool Reset() {
        called("Reset");
        return script_.reset;
    }
    int32_t State() {
        called("State");
        return script_.state;
    }
    int32_t Program(std::string file) {
        called("Program", " " + std::filesystem::path(file).filename().string());
        return script_.bits;
    }
    std::string Description() {
        called("Description");
        return "Test Board U1";
    }

    bool Asked(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    std::vector<std::string> calls;

private:
    void called(const std::string& member, const std::string& detail = "") {
        calls.push_back(member + detail);
        if (member == script_.failMember) throw std::runtime_error(member + " failed");
    }
    Script script_;
};

} // namespace jtagtest
