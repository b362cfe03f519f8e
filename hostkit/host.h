// The host itself: its folders, its client object with the plug-in registry, and the entry points it
// exports for the plug-in's run-time lookup (GetClient, GetApplicationFolder, MessageBoxW).
#pragma once

#include "platform/com_ptr.h"

#include <string>
#include <vector>

namespace hostkit {

struct RegisteredPlugin {
    std::string folder;
    bool excluded = false;
    bool failing = false; // a broken entry: its folder and flag members answer with an error
};

class Host {
public:
    static Host& instance();

    // The application folder (default: the running program's folder); "System/" lies under it.
    const std::string& application_folder() const { return application_folder_; }
    void set_application_folder(const std::string& folder);
    std::string system_folder() const { return application_folder_ + "System/"; }

    // Client folder (client member 313); default: the application folder.
    const std::string& client_folder() const { return client_folder_; }
    void set_client_folder(const std::string& folder) { client_folder_ = folder; }

    // The main window's handle (client member 1E6); a stand-in value until the host kit's windows run.
    int32_t window_handle() const { return window_handle_; }
    void set_window_handle(int32_t handle) { window_handle_ = handle; }

    std::vector<RegisteredPlugin>& plugin_registry() { return registry_; }

    // The client object handed out by GetClient.
    com::DispatchPtr client();

    // The mouse cursor (client members 317 set, 318 put the previous one back); 0 is the normal arrow.
    void set_cursor(int32_t cursor);
    void restore_cursor();
    int32_t cursor() const { return cursors_.empty() ? 0 : cursors_.back(); }

    // Message boxes the plug-in showed, "caption: text", in order.
    std::vector<std::string> message_boxes() const;

    // Back to a fresh host (tests).
    void reset();

private:
    Host();
    std::string application_folder_;
    std::string client_folder_;
    std::vector<RegisteredPlugin> registry_;
    std::vector<int32_t> cursors_;
    com::DispatchPtr client_;
    int32_t window_handle_ = 0x00010001;
};

} // namespace hostkit
