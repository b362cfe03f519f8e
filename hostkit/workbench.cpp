/*
 * Keeps one core object per host device and answers which core belongs to a device through the
 * dispatch table. Devices are keyed by their IDispatch pointer, so only the same object finds its
 * core. Each core hands back the two texts it was made with.
 */
#include "hostkit/workbench.h"

namespace hostkit {

using namespace com;

const DispatchTable<WorkbenchCore>& WorkbenchCore::members() {
    static const DispatchTable<WorkbenchCore> table = {
        {0x7B0E1, Member<&WorkbenchCore::first_text>},
        {0x7B0E2, Member<&WorkbenchCore::second_text>},
    };
    return table;
}

Workbench& Workbench::instance() {
    // Never freed: the plug-in may keep references to it until the process ends.
    static Workbench* workbench = [] {
        auto* m = new Workbench();
        // The extra reference keeps the count above zero, so releases by the plug-in never delete
        // the static.
        m->AddRef();
        return m;
    }();
    return *workbench;
}

const DispatchTable<Workbench>& Workbench::members() {
    static const DispatchTable<Workbench> table = {{0x7B0E0, Member<&Workbench::core_for_device>}};
    return table;
}

void Workbench::add_core(IDispatch* device, std::string first, std::string second) {
    // Adding a core for a device that already has one replaces it.
    cores_[device] = DispatchPtr(make_object<WorkbenchCore>(std::move(first), std::move(second)).get());
}

DispatchPtr Workbench::core_for_device(DispatchPtr device) {
    auto it = cores_.find(device.get());
    // A device never added, or another object for the same device, answers an empty pointer.
    return it == cores_.end() ? DispatchPtr() : it->second;
}

} // namespace hostkit
