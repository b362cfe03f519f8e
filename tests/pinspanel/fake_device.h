// A boundary-scan entity made in a test, and a driver's device information with a few pins, both
// reached through dispatch as the pins panel reaches the real ones.
#pragma once

#include "bsdl/boundary_cell.h"
#include "bsdl/bsdl_entity.h"
#include "bsdl/scan_pin.h"
#include "hostkit/host_object.h"

#include <string>
#include <vector>

namespace viewer_test {

// The facts one pin reports; every flag is false unless a test sets it.
struct FakePinFacts {
    std::string number, bank;
    bool io = false, clock = false, vref = false, special = false;
};

// Each getter returns its fact, reached through the dispatch ids in the table as the panel reaches
// a driver's pin.
class FakeDevicePin : public hostkit::TableObject<FakeDevicePin> {
public:
    explicit FakeDevicePin(FakePinFacts facts) : TableObject("FakeDevicePin"), facts_(std::move(facts)) {}
    static const com::DispatchTable<FakeDevicePin>& members() {
        using com::Member;
        static const com::DispatchTable<FakeDevicePin> table = {
            {0x7AEE5, Member<&FakeDevicePin::number>}, {0x7AEE6, Member<&FakeDevicePin::bank>},
            {0x7AEE7, Member<&FakeDevicePin::io>},     {0x7AEE8, Member<&FakeDevicePin::clock>},
            {0x7AEE9, Member<&FakeDevicePin::vref>},   {0x7AEEA, Member<&FakeDevicePin::special>},
        };
        return table;
    }
    std::string number() { return facts_.number; }
    std::string bank() { return facts_.bank; }
    bool io() { return facts_.io; }
    bool clock() { return facts_.clock; }
    bool vref() { return facts_.vref; }
    bool special() { return facts_.special; }

private:
    FakePinFacts facts_;
};

class FakeDeviceInformation : public hostkit::TableObject<FakeDeviceInformation> {
public:
    // Each fact becomes its own pin object at construction, in the given order, so pin(i) answers
    // for the i-th entry.
    explicit FakeDeviceInformation(const std::vector<FakePinFacts>& pins)
        : TableObject("FakeDeviceInformation") {
        for (const FakePinFacts& p : pins)
            pins_.push_back(hostkit::make_object<FakeDevicePin>(p));
    }
    static const com::DispatchTable<FakeDeviceInformation>& members() {
        using com::Member;
        static const com::DispatchTable<FakeDeviceInformation> table = {
            {0x7AE71, Member<&FakeDeviceInformation::count>},
            {0x7AE73, Member<&FakeDeviceInformation::pin>},
            {0x7AE54, Member<&FakeDeviceInformation::name>},
            {0x7AE58, Member<&FakeDeviceInformation::library>},
            {0x7AE6F, Member<&FakeDeviceInformation::vendor>},
            {0x7AE56, Member<&FakeDeviceInformation::family>},
            {0x7AE6D, Member<&FakeDeviceInformation::bsdl_file>},
        };
        return table;
    }
    // The count and pin(index) let a caller walk the pins. pin uses at, so an index past the end
    // throws std::out_of_range, and so does a negative one, which size_t turns into a huge value.
    int32_t count() { return int32_t(pins_.size()); }
    com::DispatchPtr pin(int32_t index) { return com::DispatchPtr(pins_.at(size_t(index)).get()); }
    std::string name() { return "FAKE1"; }
    std::string library() { return "Fake.SchLib"; }
    std::string vendor() { return "Fake"; }
    std::string family() { return "FakeFamily"; }
    std::string bsdl_file() { return bsdl_file_name; }
    // Public, so a test can point the information at another boundary-scan file name.
    std::string bsdl_file_name = "FAKE1.bsd";

private:
    std::vector<com::ComPtr<FakeDevicePin>> pins_;
};

// Scan pins with these numbers (names "N" + number), each with one boundary cell numbered by its index.
inline tarsen::TScanPin* AddScanPin(tarsen::TBSDLEntity& entity, const std::string& number,
                                    const std::string& name = "") {
    // An empty name becomes "N" plus the number; for example, number "A1" gives "NA1". The pin is
    // returned after being added, so the caller can set it up further.
    tarsen::TScanPin* pin = tarsen::TScanPin::Create(entity);
    pin->SetPinNumber(number);
    pin->SetPinName(name.empty() ? "N" + number : name);
    entity.AddPin(pin);
    return pin;
}

} // namespace viewer_test
