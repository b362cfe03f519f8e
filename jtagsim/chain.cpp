/*
 * Builds a chain from a list of devices or from a comma-separated spec, keeping raw pointers
 * beside the owning list for the per-edge loop. The TRST line and the instruction-length query are
 * applied across every device in chain order.
 */
#include "jtagsim/chain.h"

#include "jtagsim/device_factory.h"

#include <stdexcept>

namespace jtagsim {

Chain::Chain(std::vector<std::unique_ptr<Device>> devices) : devices_(std::move(devices)) {
    if (devices_.empty()) throw std::invalid_argument("a chain needs at least one device");
    for (auto& device : devices_) {
        // Rejecting null here lets the edge loop call through raw_ without checking.
        if (!device) throw std::invalid_argument("a chain cannot hold an empty device");
        raw_.push_back(device.get());
    }
}

std::unique_ptr<Chain> Chain::from_spec(const std::string& spec) {
    std::vector<std::unique_ptr<Device>> devices;
    size_t start = 0;
    for (;;) {
        size_t comma = spec.find(',', start);
        std::string name = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.erase(name.begin());
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        // A trailing or doubled comma yields an empty name, so "A," throws rather than quietly
        // ending the chain.
        if (name.empty())
            throw std::invalid_argument("chain '" + spec +
                                        "': empty device name (names are separated by commas)");
        devices.push_back(make_device(name));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return std::make_unique<Chain>(std::move(devices));
}

void Chain::set_trst(bool level) {
    // The line is active low: a false level asserts it and resets every TAP, and set_pins_inline
    // ignores clock edges until the line is raised.
    trst_asserted_ = !level;
    if (trst_asserted_)
        for (Device* device : raw_)
            device->reset_tap();
}

std::vector<int> Chain::ir_lengths() const {
    std::vector<int> lengths;
    for (const Device* device : raw_)
        lengths.push_back(device->ir_length());
    return lengths;
}

} // namespace jtagsim
