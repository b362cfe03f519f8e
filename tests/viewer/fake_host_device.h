// Host device and driver stand-ins for the viewer tests: a chain index, a name, a channel or none, a
// driver whose device state the test sets (and which counts the checks), processor registers.
#pragma once

#include "hostkit/host_object.h"
#include "platform/dispatch_call.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace viewer_test {

// Answers one dispatch member, GetDeviceState, through its table. A test steers what the checking
// code sees by setting state or unreachable, and counts the checks through checks.
class FakeDriver : public hostkit::TableObject<FakeDriver> {
public:
    FakeDriver() : TableObject("FakeDriver") {}
    static const com::DispatchTable<FakeDriver>& members() {
        static const com::DispatchTable<FakeDriver> table = {
            {0x7AFEB, com::Member<&FakeDriver::GetDeviceState>}};
        return table;
    }
    // The counter goes up before the reachability test, so checks also counts the calls that end
    // in the thrown error while unreachable is set.
    int32_t GetDeviceState() {
        ++checks;
        if (unreachable) throw std::runtime_error("device not reachable");
        return state;
    }
    // Starts at 1 until a test sets another device state; the value is returned as it stands, with
    // no range check.
    int32_t state = 1;
    bool unreachable = false;
    int checks = 0;
};

class FakeRegister : public hostkit::TableObject<FakeRegister> {
public:
    FakeRegister() : TableObject("FakeRegister") {}
    static const com::DispatchTable<FakeRegister>& members() {
        static const com::DispatchTable<FakeRegister> table = {{0x7B01F, com::Member<&FakeRegister::Read>},
                                                               {0x7B024, com::Member<&FakeRegister::Write>}};
        return table;
    }
    // When set, on_read replaces the stored value completely and leaves value untouched, so a test
    // can re-enter the caller or throw in the middle of a read.
    int32_t Read() { return on_read ? on_read() : value; }
    // The hook runs before value is assigned, so it sees the moment of the write. A hook that
    // throws leaves value at its old contents.
    void Write(int32_t v) {
        if (on_write) on_write();
        value = v;
    }
    int32_t value = 0;
    std::function<int32_t()> on_read;
    std::function<void()> on_write;
};

class FakePort : public hostkit::TableObject<FakePort> {
public:
    FakePort() : TableObject("FakePort") {}
    static const com::DispatchTable<FakePort>& members() {
        static const com::DispatchTable<FakePort> table = {{2, com::Member<&FakePort::Number>}};
        return table;
    }
    int32_t Number() { return number; }
    int32_t number = 3;
};

class FakeChannel : public hostkit::TableObject<FakeChannel> {
public:
    // Each channel creates and owns its port, so GetPort never returns an empty pointer; the port
    // number defaults to 3, which the core-information test expects as PortID.
    FakeChannel() : TableObject("FakeChannel"), port(hostkit::make_object<FakePort>()) {}
    static const com::DispatchTable<FakeChannel>& members() {
        static const com::DispatchTable<FakeChannel> table = {{0x7AF3B, com::Member<&FakeChannel::GetPort>}};
        return table;
    }
    com::DispatchPtr GetPort() { return com::DispatchPtr(port.get()); }
    com::ComPtr<FakePort> port;
};

class FakeDevice : public hostkit::TableObject<FakeDevice> {
public:
    // A device always gets its own driver. Its channel stays empty and its register map starts
    // empty until a test fills them.
    FakeDevice() : TableObject("FakeDevice"), driver(hostkit::make_object<FakeDriver>()) {}
    static const com::DispatchTable<FakeDevice>& members() {
        static const com::DispatchTable<FakeDevice> table = {
            {0x7AF4D, com::Member<&FakeDevice::ChainIndex>}, {0x7AF4E, com::Member<&FakeDevice::Channel>},
            {0x7AF53, com::Member<&FakeDevice::Driver>},     {0x7AE54, com::Member<&FakeDevice::Name>},
            {0x7AF6D, com::Member<&FakeDevice::Register>},
        };
        return table;
    }
    int32_t ChainIndex() { return index; }
    // An unset channel is returned as an empty dispatch pointer, which the viewer form treats as
    // "no port", giving PortID -1.
    com::DispatchPtr Channel() { return channel ? com::DispatchPtr(channel.get()) : com::DispatchPtr(); }
    com::DispatchPtr Driver() { return com::DispatchPtr(driver.get()); }
    std::string Name() { return name; }
    // Uses find rather than operator[], so asking for an unknown index returns an empty pointer
    // and adds no entry to the map.
    com::DispatchPtr Register(int32_t i) {
        auto it = registers.find(i);
        return it == registers.end() ? com::DispatchPtr() : com::DispatchPtr(it->second.get());
    }

    int32_t index = 0;
    // This default name is what the core-information test sees in its caption, as "(EP2AGX45CU17C4
    // )".
    std::string name = "EP2AGX45CU17C4";
    com::ComPtr<FakeDriver> driver;
    com::ComPtr<FakeChannel> channel;
    std::map<int32_t, com::ComPtr<FakeRegister>> registers;
};

} // namespace viewer_test
