// Holders of the host objects behind the pin pictures: the schematic server and its component painter
// views, the model type manager with the "PCBLIB" model type, its model editor and highlighted-editor
// form, and the integrated library manager. Identifiers the documents leave open are our choice:
//   a view's external form 7A978; the editor's highlighted-editor form 7ADD8; an external form's window
//   handle 7AF8E; the model type manager by entry point "GetModelTypeManager"; the integrated library
//   manager by "GetIntegratedLibraryManager"; the schematic server as the client's server module "Sch".
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

// A window the host made for the plug-in to hold: its handle resolves to the window.
class IHostExternalForm : public THostObject {
public:
    using THostObject::THostObject;
    long long WindowHandle() const { return Call<int32_t>(0x7AF8E); }
};

class IComponentPainterView : public THostObject {
public:
    using THostObject::THostObject;
    void DrawComponent(const std::string& name, const std::string& libraryPath, int32_t part,
                       bool flag) const {
        Call(0x7A979, name, libraryPath, part, flag);
    }
    void HighlightPins(const std::string& list, int32_t colour, int32_t second) const {
        Call(0x7A97B, list, colour, second);
    }
    void ShowSpecifiedPinsOnly(const std::string& list) const { Call(0x7A97C, list); }
    void ShowAllPins() const { Call(0x7A97D); }
    void RenameSpecifiedPins(const std::string& labels) const { Call(0x7A97E, labels); }
    void ShowPinsAsSelected(const std::string& list) const { Call(0x7A980, list); }
    void SetPinSelectionListener(com::IDispatch* listener) const { Call(0x7A981, listener); }
    IHostExternalForm ExternalForm() const { return IHostExternalForm(Call<com::DispatchPtr>(0x7A978)); }
};

class ISchServer : public THostObject {
public:
    using THostObject::THostObject;
    // The component by name and library; empty when not found.
    THostObject LoadComponent(const std::string& name, const std::string& libraryPath) const {
        return THostObject(Call<com::DispatchPtr>(0x7AC2A, name, libraryPath));
    }
    IComponentPainterView NewComponentPainterView() const {
        return IComponentPainterView(Call<com::DispatchPtr>(0x7AC2E));
    }
};
// The schematic server ("Sch" among the client's server modules); empty without one.
ISchServer HostSchServer();
// Asks the client to make sure a server is running (member 1FB); nothing without a client.
void HostStartServer(const std::string& serverName);

class IHighlightedModelEditorForm : public THostObject {
public:
    using THostObject::THostObject;
    void HighlightPins(com::IDispatch* form, const std::string& list, int32_t colour, int32_t second) const {
        Call(0x7ADD9, form, list, colour, second);
    }
    void ShowSpecifiedPinsOnly(com::IDispatch* form, const std::string& list) const {
        Call(0x7ADDA, form, list);
    }
    void ShowPinsAsSelected(com::IDispatch* form, const std::string& list) const {
        Call(0x7ADDB, form, list);
    }
    void RegisterSelectionChangedListener(com::IDispatch* form, com::IDispatch* listener) const {
        Call(0x7ADDD, form, listener);
    }
};

class IModelEditor : public THostObject {
public:
    using THostObject::THostObject;
    IHostExternalForm NewExternalForm() const { return IHostExternalForm(Call<com::DispatchPtr>(0x7AD88)); }
    void DrawModel(com::IDispatch* form, const std::string& modelName, const std::string& dataFile) const {
        Call(0x7AD89, form, modelName, dataFile);
    }
    IHighlightedModelEditorForm HighlightedForm() const {
        return IHighlightedModelEditorForm(Call<com::DispatchPtr>(0x7ADD8));
    }
};

class IModelType : public THostObject {
public:
    using THostObject::THostObject;
    std::string ServerName() const { return Call<std::string>(0x7C14F); }
    IModelEditor ModelEditor() const { return IModelEditor(Call<com::DispatchPtr>(0x7ADDE)); }
};

class IModelTypeManager : public THostObject {
public:
    using THostObject::THostObject;
    IModelType ModelType(const std::string& name) const {
        return IModelType(Call<com::DispatchPtr>(0x7ADE5, name));
    }
};
IModelTypeManager HostModelTypeManager();

class IIntegratedLibraryManager : public THostObject {
public:
    using THostObject::THostObject;
    bool InstallLibrary(const std::string& path) const { return Call<bool>(0x7ADED, path); }
    bool FindComponent(const std::string& libraryName, const std::string& reference,
                       std::string& symbolLibrary, std::string& libraryFound) const;
    std::string ComponentModel(const std::string& reference, const std::string& library,
                               const std::string& modelType) const {
        return Call<std::string>(0x7ADF8, reference, library, modelType);
    }
    std::string FootprintDataFile(const std::string& library, const std::string& footprint) const {
        return Call<std::string>(0x7ADF4, library, footprint);
    }
};
IIntegratedLibraryManager HostIntegratedLibraryManager();

} // namespace tarsen
