// The host's workspace: handed out by the entry point "GetWorkspace" of the host library
// "WorkspaceManager.DLL" (the entry point is looked up once and kept); empty when the host has none.
#pragma once

#include "host/message_manager.h"
#include "host/project.h"

#include <string>

namespace tarsen {

class IWorkspace : public THostObject {
public:
    using THostObject::THostObject;

    IMessageManager MessageManager() const { return IMessageManager(Call<com::DispatchPtr>(0x7C1D9)); }
    // A plain line in the output view; the two flags are passed as the flows pass them (false, false).
    void WriteOutputLine(const std::string& text, bool first = false, bool second = false) const {
        Call(0x7A6AF, text, first, second);
    }
    int32_t OutputViewNumber() const { return Call<int32_t>(0x7A6C7); }
    // The open project whose path is `path`; empty when there is none.
    IProject ProjectByPath(const std::string& path) const {
        return IProject(Call<com::DispatchPtr>(0x7A6A5, path));
    }
    int32_t ProjectCount() const { return Call<int32_t>(0x7A69C); }
    IProject Project(int32_t index) const { return IProject(Call<com::DispatchPtr>(0x7A69A, index)); }
};

// The host workspace, asked of the host on every call; empty without one.
IWorkspace HostWorkspace();

} // namespace tarsen
