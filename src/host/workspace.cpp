#include "host/workspace.h"

#include "platform/host_lookup.h"

namespace tarsen {

IWorkspace HostWorkspace() {
    // The entry point is looked up once and kept; until the host has one, every call looks again (the
    // host may load its workspace library after the plug-in).
    static platform::HostObjectEntry entry = nullptr;
    if (!entry)
        entry = platform::FindHostFunction<std::remove_pointer_t<platform::HostObjectEntry>>(
            platform::kWorkspaceModule, platform::kWorkspaceEntry);
    if (!entry) return {};
    com::IDispatch* object = nullptr;
    if (entry(&object) < 0 || !object) return {};
    return IWorkspace(com::DispatchPtr::Adopt(object));
}

} // namespace tarsen
