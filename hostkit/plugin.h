// Loads a device-driver plug-in exactly as a host does: dlopen and the two exports.
#pragma once

#include "platform/com_ptr.h"

#include <string>

namespace hostkit {

class Plugin {
public:
    // Throws std::runtime_error naming the file when it cannot be loaded or lacks an export.
    explicit Plugin(const std::string& path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const std::string& path() const { return path_; }
    // GetTarsenDriverCount; throws when the status is not 0.
    int32_t driver_count() const;
    // GetTarsenDriver_Plugin; `status` receives the export's status. Empty for an index out of range.
    com::DispatchPtr driver(uint32_t index, com::HRESULT* status = nullptr) const;

    using DriverEntry = com::HRESULT (*)(uint32_t, com::IDispatch**);
    using CountEntry = com::HRESULT (*)(int32_t*);
    DriverEntry driver_entry() const { return get_driver_; }
    CountEntry count_entry() const { return get_count_; }

    // The plug-in next to the running program (build/Device_Arria2GX.TSN beside build/vexlo).
    static std::string default_path();

private:
    std::string path_;
    void* handle_ = nullptr;
    DriverEntry get_driver_ = nullptr;
    CountEntry get_count_ = nullptr;
};

} // namespace hostkit
