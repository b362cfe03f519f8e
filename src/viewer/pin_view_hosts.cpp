/*
 * Reaches the host objects behind the pin pictures. The schematic server comes from the client's
 * server modules, and the model type and integrated library managers come from an exported entry
 * of a named module. Component lookup clears its out-parameters before asking the host.
 */
#include "viewer/pin_view_hosts.h"

#include "host/client.h"
#include "platform/host_lookup.h"

namespace tarsen {

namespace {

constexpr const char* kLibraryManagerModule = "IntegratedLibrary.DLL";
constexpr const char* kLibraryManagerEntry = "GetIntegratedLibraryManager";
constexpr const char* kModelTypeManagerModule = "ModelTypeManager.DLL";
constexpr const char* kModelTypeManagerEntry = "GetModelTypeManager";

} // namespace

// Any std::exception raised while finding or wrapping the module becomes an empty holder, so
// callers test Assigned() instead of catching.
ISchServer HostSchServer() {
    try {
        return ISchServer(HostServerModule("Sch").Ptr());
    } catch (const std::exception&) {
        return {}; // a client that cannot say
    }
}

void HostStartServer(const std::string& serverName) {
    THostObject client = HostClient();
    // Without an assigned client the request is dropped with no error.
    if (client.Assigned()) client.Call(0x1FB, serverName);
}

IModelTypeManager HostModelTypeManager() {
    return IModelTypeManager(platform::GetHostObject(kModelTypeManagerModule, kModelTypeManagerEntry));
}

IIntegratedLibraryManager HostIntegratedLibraryManager() {
    return IIntegratedLibraryManager(platform::GetHostObject(kLibraryManagerModule, kLibraryManagerEntry));
}

bool IIntegratedLibraryManager::FindComponent(const std::string& libraryName, const std::string& reference,
                                              std::string& symbolLibrary, std::string& libraryFound) const {
    // Both out-strings are cleared first, so whatever the host leaves unwritten reads as empty
    // rather than as the caller's earlier values.
    symbolLibrary.clear();
    libraryFound.clear();
    return com::Call<bool>(FObject.get(), 0x7ADF2, libraryName, reference, com::Ref(symbolLibrary),
                           com::Ref(libraryFound));
}

} // namespace tarsen
