// The host's workspace, handed to the plug-in by the exported entry point GetWorkspace: its message
// manager (the message panel), its output view, and the open projects (those of hostkit::Projects). One
// object for the life of the process, so a plug-in that keeps the reference keeps talking to the same
// workspace; reset() empties it.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/messages.h"
#include "hostkit/output.h"

#include <string>
#include <vector>

namespace hostkit {

class Workspace : public TableObject<Workspace> {
public:
    static Workspace& instance();
    static const com::DispatchTable<Workspace>& members();

    // Dispatch members
    com::DispatchPtr message_manager_object();                         // 7C1D9
    void write_output_line(std::string text, bool first, bool second); // 7A6AF
    int32_t output_view_number();                                      // 7A6C7
    com::DispatchPtr project_by_path(std::string path);                // 7A6A5
    int32_t project_count();                                           // 7A69C
    com::DispatchPtr project(int32_t index);                           // 7A69A

    MessageManager& messages() { return *messages_.get(); }
    OutputView& output() { return output_; }

    // Whether GetWorkspace hands out the workspace (tests of a host without one turn it off).
    void set_available(bool available) { available_ = available; }
    bool available() const { return available_; }

    // Messages, output lines and the open projects with their generated files, as text.
    std::string print() const;
    // Back to an empty workspace (same object, same message manager); the projects stay open.
    void reset();

private:
    Workspace();
    com::ComPtr<MessageManager> messages_;
    OutputView output_;
    bool available_ = true;
};

} // namespace hostkit
