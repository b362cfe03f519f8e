// The host workbench (client member 1EC): a core object for each host device the host knows as a
// processor core. core for a device 7B0E0 (device -> core or none); a core's texts 7B0E1 and 7B0E2.
#pragma once

#include "hostkit/host_object.h"

#include <map>
#include <string>

namespace hostkit {

class WorkbenchCore : public TableObject<WorkbenchCore> {
public:
    WorkbenchCore(std::string first, std::string second)
        : TableObject("WorkbenchCore"), first_(std::move(first)), second_(std::move(second)) {}
    static const com::DispatchTable<WorkbenchCore>& members();
    std::string first_text() { return first_; }
    std::string second_text() { return second_; }

private:
    std::string first_, second_;
};

class Workbench : public TableObject<Workbench> {
public:
    static Workbench& instance();
    static const com::DispatchTable<Workbench>& members();

    // The core shown for a host device (by object identity).
    void add_core(com::IDispatch* device, std::string first, std::string second);
    com::DispatchPtr core_for_device(com::DispatchPtr device); // 7B0E0
    void reset() { cores_.clear(); }

private:
    Workbench() : TableObject("Workbench") {}
    std::map<com::IDispatch*, com::DispatchPtr> cores_;
};

} // namespace hostkit
