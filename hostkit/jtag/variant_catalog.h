// The device variants a loaded plug-in offers, as the host learns them through the drivers' own
// answers (GetIdCode, GetDeviceName, GetInstructionLength): what a chain position's ID code can be.
#pragma once

#include "hostkit/plugin.h"

#include <string>
#include <vector>

namespace hostkit {

struct Variant {
    uint32_t kind = 0; // driver index in the plug-in
    std::string name;
    std::string package; // the package's identifier: variants of one package share their pins
    uint32_t idcode = 0;
    int ir_length = 0;
};

// ID codes compare without the version field (bits 31 to 28): parts of one die differ there.
bool same_device_id(uint32_t a, uint32_t b);

class VariantCatalog {
public:
    explicit VariantCatalog(const Plugin& plugin);
    const std::vector<Variant>& variants() const { return variants_; }
    std::vector<const Variant*> matching(uint32_t idcode) const;
    // By name, without regard to case; null when the plug-in has no such variant.
    const Variant* find(const std::string& name) const;

private:
    std::vector<Variant> variants_;
};

} // namespace hostkit
