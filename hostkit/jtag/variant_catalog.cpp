/*
 * Builds the variant list by asking each plug-in driver for its name, package, ID code and IR
 * length, then looks variants up by ID code or name.
 */
#include "hostkit/jtag/variant_catalog.h"

#include "platform/dispatch_call.h"
#include "platform/files.h"

namespace hostkit {

bool same_device_id(uint32_t a, uint32_t b) {
    // For example 0x1234ABCD and 0x5234ABCD match; only bits 27 to 0 are compared.
    return ((a ^ b) & 0x0FFFFFFFu) == 0;
}

VariantCatalog::VariantCatalog(const Plugin& plugin) {
    const int32_t count = plugin.driver_count();
    for (int32_t i = 0; i < count; ++i) {
        const com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        // A missing driver is skipped, so kind keeps the driver's index even when the list has
        // gaps.
        if (!driver) continue;
        Variant v;
        v.kind = static_cast<uint32_t>(i);
        v.name = com::Call<std::string>(driver.get(), 0x7AE54);
        v.package = com::Call<std::string>(driver.get(), 0x7AE60);
        v.idcode = com::Call<uint32_t>(driver.get(), 0x7AE53);
        v.ir_length = com::Call<int32_t>(driver.get(), 0x7AE70);
        variants_.push_back(std::move(v));
    }
}

std::vector<const Variant*> VariantCatalog::matching(uint32_t idcode) const {
    std::vector<const Variant*> found;
    // A zero ID code matches nothing, and variants whose code is zero are never matched.
    if (idcode == 0) return found;
    for (const Variant& v : variants_)
        if (v.idcode != 0 && same_device_id(v.idcode, idcode)) found.push_back(&v);
    return found;
}

const Variant* VariantCatalog::find(const std::string& name) const {
    for (const Variant& v : variants_)
        if (platform::SameTextIgnoringCase(v.name, name)) return &v;
    return nullptr;
}

} // namespace hostkit
