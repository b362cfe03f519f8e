/*
 * Asks the host library's entry point for the workspace on each call and wraps the result.
 */
#include "host/workspace.h"

#include "platform/host_lookup.h"

namespace tarsen {

IWorkspace HostWorkspace() {
    return IWorkspace(platform::GetHostObject(platform::kWorkspaceModule, platform::kWorkspaceEntry));
}

} // namespace tarsen
