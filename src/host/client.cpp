/*
 * Reaches the host's client object anew on each call and makes the plug-in's late-bound calls on
 * it: folder, server modules, plug-in registry, process launch, path display text and cursor. Each
 * function checks for a client first and gives an empty or unchanged answer without one.
 */
#include "host/client.h"

#include "platform/files.h"
#include "platform/host_lookup.h"

namespace tarsen {

THostObject HostClient() {
    return THostObject(platform::GetHostObject(platform::kClientModule, platform::kClientEntry));
}

std::string HostClientFolder() {
    THostObject client = HostClient();
    return client.Assigned() ? client.Call<std::string>(0x313) : std::string();
}

THostObject HostServerModule(const std::string& name) {
    THostObject client = HostClient();
    if (!client.Assigned()) return {};
    return THostObject(client.Call<com::DispatchPtr>(kClient_ServerModuleByName, name));
}

bool ForEachPluginRegistryFolder(const std::function<bool(const std::string&)>& visit) {
    THostObject client = HostClient();
    if (!client.Assigned()) return false;
    // Item by item: a later item is not asked anything once an earlier one gave the answer.
    const int32_t count = client.Call<int32_t>(0x7E1);
    for (int32_t i = 0; i < count; ++i) {
        THostObject item(client.Call<com::DispatchPtr>(0x7E2, i));
        // Items that are empty or whose excluded flag is non-zero are skipped.
        if (!item.Assigned() || item.Call<int32_t>(0x7DA) != 0) continue;
        if (visit(
                platform::IncludeTrailingSlash(platform::ToNativeSeparators(item.Call<std::string>(0x7D9)))))
            return true;
    }
    return false;
}

void HostLaunchProcess(const std::string& process, const std::string& parameters) {
    THostObject client = HostClient();
    if (!client.Assigned()) return;
    // A copy, because the host receives the text by reference and may write into it.
    std::string text = parameters;
    client.Call(0x271, process, com::Ref(text), static_cast<com::IDispatch*>(nullptr));
}

std::string HostDisplayTextForPath(const std::string& path) {
    THostObject client = HostClient();
    return client.Assigned() ? client.Call<std::string>(0x34C, path) : path;
}

void HostSetCursor(int32_t cursor) {
    THostObject client = HostClient();
    if (client.Assigned()) client.Call(0x317, cursor);
}

void HostRestoreCursor() {
    THostObject client = HostClient();
    if (client.Assigned()) client.Call(0x318);
}

} // namespace tarsen
