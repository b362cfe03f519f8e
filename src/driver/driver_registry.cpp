/*
 * Keeps every driver that CreateDriver makes in a function-local static list, so each one lives
 * until program exit and the caller gets a non-owning pointer. DriverCount reports how many were
 * created.
 */
#include "driver/driver_registry.h"

#include <memory>
#include <vector>

namespace tarsen {

namespace {
struct Registry {
    std::vector<std::unique_ptr<TDevice_Arria2GXDriver>> drivers;
};
Registry& Drivers() {
    static Registry registry;
    return registry;
}
} // namespace

TDevice_Arria2GXDriver* CreateDriver(TDeviceKind kind) {
    auto driver = std::make_unique<TDevice_Arria2GXDriver>(kind);
    TDevice_Arria2GXDriver* raw = driver.get();
    Drivers().drivers.push_back(std::move(driver));
    return raw;
}

size_t DriverCount() {
    return Drivers().drivers.size();
}

} // namespace tarsen
