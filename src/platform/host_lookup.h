// Run-time lookup of host entry points by module and symbol name. A module already loaded under that
// file name (ignoring case) is asked first; otherwise the symbol is looked up anywhere in the process (the
// host kit exports its entry points from the executable or from a library it loaded).
#pragma once

#include <string>

namespace platform {

void* FindHostEntryPoint(const std::string& module, const std::string& symbol);

template <class F> F* FindHostFunction(const std::string& module, const std::string& symbol) {
    return reinterpret_cast<F*>(FindHostEntryPoint(module, symbol));
}

// Well-known host modules and their entry points.
inline constexpr const char* kWorkspaceModule = "WorkspaceManager.DLL";
inline constexpr const char* kWorkspaceEntry = "GetWorkspace";
inline constexpr const char* kDeviceManagerModule = "TarsenManager.dll";
inline constexpr const char* kDeviceManagerEntry = "GetDeviceManager";
inline constexpr const char* kEditVHDLModule = "EditVHDL.DLL";
inline constexpr const char* kEditVHDLEntry = "GetEditVHDLSynthesizer";
inline constexpr const char* kClientModule = "Client.DLL";
inline constexpr const char* kClientEntry = "GetClient";
// The percent-progress display: begin (caption as UTF-16, total), one step, end.
inline constexpr const char* kProgressModule = kClientModule;
inline constexpr const char* kProgressBeginEntry = "PercentProgress_Begin";
inline constexpr const char* kProgressStepEntry = "PercentProgress_Step";
inline constexpr const char* kProgressEndEntry = "PercentProgress_End";

} // namespace platform

#include "platform/com_ptr.h"

namespace platform {

// Every host entry point has this shape: it stores a new counted reference to the host object.
using HostObjectEntry = com::HRESULT (*)(com::IDispatch** object);

// The host object that `symbol` of `module` hands out; empty when there is no such entry or it fails.
com::DispatchPtr GetHostObject(const std::string& module, const std::string& symbol);

} // namespace platform
