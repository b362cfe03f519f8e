/*
 * Builds the host's process-wide state and the client object that the plug-in reaches through the
 * exported GetClient. The Client's dispatch table sends plug-in calls to the Host singleton
 * (folders, window handle, cursor stack, plug-in registry), to other service singletons it hands
 * out as dispatch pointers, or to the server-module and view registries. RegistryItem wraps one
 * registry entry and is made anew on each request. The C entry points at the end share the same
 * singletons, and Host::reset puts the host and several services back to a fresh state for tests.
 */
#include "hostkit/host.h"

#include "hostkit/device_manager.h"
#include "hostkit/gui_manager.h"
#include "hostkit/host_object.h"
#include "hostkit/journal.h"
#include "hostkit/options_manager.h"
#include "hostkit/process_launcher.h"
#include "hostkit/server_modules.h"
#include "hostkit/text_files.h"
#include "hostkit/timer_manager.h"
#include "hostkit/vendor_tools.h"
#include "hostkit/workbench.h"
#include "platform/bstr.h"
#include "platform/files.h"

#include <cstring>
#include <unistd.h>

namespace hostkit {

using namespace com;

namespace {

std::string running_program_folder() {
    char exe[4096];
    // readlink writes no terminator, so the returned length builds the string, and one byte of the
    // buffer is held back; on failure (-1) or an empty result the folder becomes "./".
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? platform::ExtractFilePath(std::string(exe, size_t(n))) : "./";
}

class RegistryItem : public TableObject<RegistryItem> {
public:
    // The item holds its own copy of the entry, so later changes to the host's registry do not
    // reach an item already handed out.
    explicit RegistryItem(RegisteredPlugin plugin)
        : TableObject("PluginRegistryItem"), plugin_(std::move(plugin)) {}
    static const DispatchTable<RegistryItem>& members() {
        static const DispatchTable<RegistryItem> table = {
            {0x7D9, Member<&RegistryItem::folder>},
            {0x7DA, Member<&RegistryItem::excluded>},
        };
        return table;
    }
    std::string folder() {
        check();
        return plugin_.folder;
    }
    int32_t excluded() {
        check();
        return plugin_.excluded ? 1 : 0;
    }

private:
    void check() const {
        // A failing entry makes both members throw instead of answering; this is how a broken
        // registry entry is presented to the plug-in.
        if (plugin_.failing) throw std::runtime_error("broken plug-in registry entry " + plugin_.folder);
    }
    RegisteredPlugin plugin_;
};

class Client : public TableObject<Client> {
public:
    Client() : TableObject("Client") {}
    static const DispatchTable<Client>& members() {
        static const DispatchTable<Client> table = {
            {0x1E6, Member<&Client::application_handle>}, {0x1EA, Member<&Client::gui_manager>},
            {0x313, Member<&Client::client_folder>},      {0x31F, Member<&Client::server_module>},
            {0x7E1, Member<&Client::registry_count>},     {0x7E2, Member<&Client::registry_item>},
            {0x317, Member<&Client::set_cursor>},         {0x318, Member<&Client::restore_cursor>},
            {0x32A, Member<&Client::write_text_file>},    {0x1ED, Member<&Client::options_manager>},
            {0x1FB, Member<&Client::start_server>},       {0x1EB, Member<&Client::timer_manager>},
            {0x1EC, Member<&Client::workbench>},          {0x271, Member<&Client::launch_process>},
            {0x34C, Member<&Client::display_text>},       {0x2A1, Member<&Client::register_view>},
            {0x2A2, Member<&Client::find_view>},          {0x2A3, Member<&Client::unregister_view>},
        };
        return table;
    }
    int32_t application_handle() { return Host::instance().window_handle(); }
    DispatchPtr gui_manager() { return DispatchPtr(&GuiManager::instance()); }
    DispatchPtr options_manager() { return DispatchPtr(&OptionsManager::instance()); }
    DispatchPtr timer_manager() { return DispatchPtr(&TimerManager::instance()); }
    DispatchPtr workbench() { return DispatchPtr(&Workbench::instance()); }
    // The document view argument is not used by any process the host kit runs.
    void launch_process(std::string process, std::string& parameters, DispatchPtr /*view*/) {
        ProcessLauncher::instance().launch(process, parameters);
    }
    // A project is shown by its file name.
    std::string display_text(std::string path) { return platform::ExtractFileName(path); }
    std::string client_folder() { return Host::instance().client_folder(); }
    // A server module by name; empty for a module the host kit does not have.
    DispatchPtr server_module(std::string name) {
        // FPGAFlow, compared without case, is answered by its own module before the general
        // lookup, so it is found even though it is not looked up by name.
        if (platform::SameTextIgnoringCase(name, "FPGAFlow")) return fpga_flow_module();
        return find_server_module(name);
    }
    void register_view(std::string name, DispatchPtr view) {
        Journal::instance().record("view", "registered " + name);
        register_server_view(name, std::move(view));
    }
    DispatchPtr find_view(std::string name) { return find_server_view(name); }
    void unregister_view(std::string name) {
        Journal::instance().record("view", "unregistered " + name);
        unregister_server_view(name);
    }
    // Servers start with the part of the host kit that brings them: running means registered.
    bool start_server(std::string name) {
        // This uses the same test as server_module, so a server counts as running exactly when
        // server_module would return a module for it; nothing is started here.
        const bool running = platform::SameTextIgnoringCase(name, "FPGAFlow") || find_server_module(name);
        Journal::instance().record("server", name + (running ? " running" : " not available"));
        return running;
    }
    void set_cursor(int32_t cursor) { Host::instance().set_cursor(cursor); }
    void restore_cursor() { Host::instance().restore_cursor(); }
    bool write_text_file(std::string path, std::string text) { return hostkit::write_text_file(path, text); }
    int32_t registry_count() { return static_cast<int32_t>(Host::instance().plugin_registry().size()); }
    DispatchPtr registry_item(int32_t index) {
        auto& registry = Host::instance().plugin_registry();
        // Indices are checked against the live registry; with two entries, index 2 or -1 throws
        // out_of_range.
        if (index < 0 || size_t(index) >= registry.size()) throw std::out_of_range("plug-in registry index");
        // Each call builds a new item around a copy of the entry, so two calls with the same index
        // give two distinct objects.
        return DispatchPtr(make_object<RegistryItem>(registry[size_t(index)]).get());
    }
};

} // namespace

Host& Host::instance() {
    static Host host;
    return host;
}

Host::Host() {
    // Only the host's own state: services configured before the host was first asked keep their setup.
    application_folder_ = running_program_folder();
    client_folder_ = application_folder_;
}

// Folders come back from the running program, the registry and cursor stack are emptied, and the
// cached client is dropped so the next client() builds a new one. The GUI manager, the options
// manager, the journal and the window handle are not reset here.
void Host::reset() {
    application_folder_ = running_program_folder();
    client_folder_ = application_folder_;
    registry_.clear();
    cursors_.clear();
    client_.reset();
    VendorToolManager::instance().reset();
    DeviceManager::instance().reset();
    TimerManager::instance().reset();
    ProcessLauncher::instance().reset();
    Workbench::instance().reset();
}

void Host::set_application_folder(const std::string& folder) {
    // Only the application folder gains a trailing slash, because system_folder appends "System/"
    // to it directly; the client folder keeps its earlier value.
    application_folder_ = platform::IncludeTrailingSlash(folder);
}

DispatchPtr Host::client() {
    // The client is built on first request and cached, so every GetClient hands out the same
    // object until reset drops it.
    if (!client_) client_ = DispatchPtr(make_object<Client>().get());
    return client_;
}

void Host::set_cursor(int32_t cursor) {
    // Cursors form a stack: set pushes and restore pops, and cursor() reports the top or 0 when
    // empty. For example, set 3, set 5, then restore leaves 3.
    cursors_.push_back(cursor);
    Journal::instance().record("cursor", "set " + std::to_string(cursor));
}

void Host::restore_cursor() {
    // Restoring with nothing set is allowed and is still journaled.
    if (!cursors_.empty()) cursors_.pop_back();
    Journal::instance().record("cursor", "restore");
}

std::vector<std::string> Host::message_boxes() const {
    return Journal::instance().lines("messagebox");
}

} // namespace hostkit

// ---- entry points the plug-in looks up at run time

extern "C" {

__attribute__((visibility("default"))) com::HRESULT GetClient(com::IDispatch** object) {
    // A null out-pointer is refused before any client is created.
    if (!object) return com::E_POINTER;
    *object = hostkit::Host::instance().client().detach();
    return com::S_OK;
}

__attribute__((visibility("default"))) int GetApplicationFolder(char* buffer, int size) {
    const std::string& folder = hostkit::Host::instance().application_folder();
    // The folder and its terminator must fit in the buffer: a folder of 10 characters needs a size
    // of at least 11, and anything smaller returns 0 with the buffer untouched.
    if (!buffer || size <= 0 || folder.size() >= size_t(size)) return 0;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    // The returned length excludes the terminator.
    return static_cast<int>(folder.size());
}

__attribute__((visibility("default"))) int MessageBoxW(void*, const char16_t* text, const char16_t* caption,
                                                       unsigned) {
    // A null text or caption is recorded as empty.
    const std::string t = text ? com::Utf16ToUtf8(text) : "";
    const std::string c = caption ? com::Utf16ToUtf8(caption) : "";
    // Host::message_boxes reads these back by the "messagebox" kind.
    hostkit::Journal::instance().record("messagebox", c + ": " + t);
    return 1; // IDOK
}

} // extern "C"
