// A host JTAG device object (IJTagDevice) over a hand-made entity, whose capture writes the levels a
// test sets (or fails, like a device whose server went away), and a host device (ITarsenDevice) that
// tells its chain index.
#pragma once

#include "fake_device.h"

#include <functional>
#include <stdexcept>

namespace viewer_test {

class FakeJtagDevice : public hostkit::TableObject<FakeJtagDevice> {
public:
    FakeJtagDevice(tarsen::TBSDLEntity& entity, com::DispatchPtr info)
        : TableObject("FakeJtagDevice"), entity_(entity), info_(std::move(info)) {}
    static const com::DispatchTable<FakeJtagDevice>& members() {
        using com::Member;
        static const com::DispatchTable<FakeJtagDevice> table = {
            {0x7AEFE, Member<&FakeJtagDevice::entity>},
            {0x7AEFF, Member<&FakeJtagDevice::information>},
            {0x7AF06, Member<&FakeJtagDevice::description>},
            {0x7AF0E, Member<&FakeJtagDevice::capture>},
        };
        return table;
    }
    com::DispatchPtr entity() { return com::DispatchPtr(&entity_); }
    com::DispatchPtr information() { return info_; }
    std::string description() { return "FAKE1 (0x0ABCD0DD)"; }
    bool capture(com::DispatchPtr) {
        ++captures;
        if (failing) throw std::runtime_error("the cable is gone");
        if (on_capture) on_capture();
        return true;
    }

    int captures = 0;
    bool failing = false;
    std::function<void()> on_capture;

private:
    tarsen::TBSDLEntity& entity_;
    com::DispatchPtr info_;
};

class FakeTarsenDevice : public hostkit::TableObject<FakeTarsenDevice> {
public:
    FakeTarsenDevice() : TableObject("FakeTarsenDevice") {}
    static const com::DispatchTable<FakeTarsenDevice>& members() {
        static const com::DispatchTable<FakeTarsenDevice> table = {
            {0x7AF4D, com::Member<&FakeTarsenDevice::chain_index>}};
        return table;
    }
    int32_t chain_index() { return 2; }
};

} // namespace viewer_test
