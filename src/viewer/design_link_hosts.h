// Holders of the host's design objects as the design links reach them: documents, their ports and
// components, component pins, nets and their items, port parameters, the project's data model with the
// objects that show live values, and the PCB and schematic servers' live modes. Each may be empty.
// Identifiers the documents leave open are our choice: a project's kind 7A16E; a notification's server
// document 2D4; the PCB server is the client's server module "PCB".
#pragma once

#include "host/host_object.h"
#include "host/project.h"

#include <string>

namespace tarsen {

// Declared ahead because INetItem and INet return documents by value; their Document bodies come
// after IDesignDocument is complete.
class IDesignDocument;

// Name here uses the same identifier as IPort::Name.
class INetItem : public THostObject {
public:
    using THostObject::THostObject;
    IDesignDocument Document() const;
    std::string Name() const { return Call<std::string>(0x7A1EE); }
    bool Flag() const { return Call<bool>(0x7A129); }
    std::string UniqueId() const { return Call<std::string>(0x7C86E); }
};

class INet : public THostObject {
public:
    using THostObject::THostObject;
    int32_t ItemCount() const { return Call<int32_t>(0x7A2D7); }
    // The index goes to the host together with the identifier; the host's reply is wrapped, and
    // the wrapper may be empty.
    INetItem Item(int32_t i) const { return INetItem(Call<com::DispatchPtr>(0x7A2CC, i)); }
    int32_t NamedItemCount() const { return Call<int32_t>(0x7A2DE); }
    INetItem NamedItem(int32_t i) const { return INetItem(Call<com::DispatchPtr>(0x7A2D3, i)); }
    IDesignDocument Document() const;
    INet BusNet() const { return INet(Call<com::DispatchPtr>(0x7A2FD)); }
    int32_t BitNumber() const { return Call<int32_t>(0x7A2F2); }
    int32_t NodeCount() const { return Call<int32_t>(0x7A2DA); }
    int32_t WireCount() const { return Call<int32_t>(0x7A2E0); }
    INetItem Wire(int32_t i) const { return INetItem(Call<com::DispatchPtr>(0x7A2D5, i)); }
    int32_t MemberCount() const { return Call<int32_t>(0x7A2E1); }
    INet Member(int32_t i) const { return INet(Call<com::DispatchPtr>(0x7A2D6, i)); }
    std::string Identifier() const { return Call<std::string>(0x7C86D); }
};

class IParameter : public THostObject {
public:
    using THostObject::THostObject;
    std::string Name() const { return Call<std::string>(0x7A25F); }
    std::string Value() const { return Call<std::string>(0x7A262); }
};

class IPort : public THostObject {
public:
    using THostObject::THostObject;
    int32_t ParameterCount() const { return Call<int32_t>(0x7A128); }
    IParameter Parameter(int32_t i) const { return IParameter(Call<com::DispatchPtr>(0x7A127, i)); }
    int32_t BusWidth() const { return Call<int32_t>(0x7A1FB); }
    int32_t FirstIndex() const { return Call<int32_t>(0x7A1F7); }
    // The host answers an integer here, and only exactly 1 counts as ascending: 0, -1 or any other
    // value reads false.
    bool Ascending() const { return Call<int32_t>(0x7A1F9) == 1; }
    INet Net() const { return INet(Call<com::DispatchPtr>(0x7A1EB)); }
    std::string BusName() const { return Call<std::string>(0x7A1FC); }
    std::string DirectionText() const { return Call<std::string>(0x7A1F3); }
    std::string Name() const { return Call<std::string>(0x7A1EE); }
};

class IComponentPin : public THostObject {
public:
    using THostObject::THostObject;
    std::string Designator() const { return Call<std::string>(0x7A206); }
    std::string NetName() const { return Call<std::string>(0x7A1EF); }
    INet Net() const { return INet(Call<com::DispatchPtr>(0x7A1EA)); }
    // SecondNet uses the same identifier as IPort::Net.
    INet SecondNet() const { return INet(Call<com::DispatchPtr>(0x7A1EB)); }
};

class IComponent : public THostObject {
public:
    using THostObject::THostObject;
    int32_t PinCount() const { return Call<int32_t>(0x7A1B4); }
    IComponentPin Pin(int32_t i) const { return IComponentPin(Call<com::DispatchPtr>(0x7A1B1, i)); }
    std::string Designator() const { return Call<std::string>(0x7A1C4); }
    std::string LibraryReference() const { return Call<std::string>(0x7A1D2); }
    std::string SubProjectPath() const { return Call<std::string>(0x7A1C2); }
};

class IDesignDocument : public THostObject {
public:
    using THostObject::THostObject;
    std::string FileName() const { return Call<std::string>(0x7A26B); }
    std::string FilePathText() const { return Call<std::string>(0x7A26C); }
    std::string Kind() const { return Call<std::string>(0x7A26F); }
    IProject OwningProject() const { return IProject(Call<com::DispatchPtr>(0x7A272)); }
    int32_t PortCount() const { return Call<int32_t>(0x7A295); }
    IPort Port(int32_t i) const { return IPort(Call<com::DispatchPtr>(0x7A280, i)); }
    int32_t ComponentCount() const { return Call<int32_t>(0x7A297); }
    IComponent Component(int32_t i) const { return IComponent(Call<com::DispatchPtr>(0x7A282, i)); }
    bool IsCompiled() const { return Call<bool>(0x7A13A); }
};

// Defined here, once IDesignDocument is a complete type; net items and nets read their document
// through the same identifier.
inline IDesignDocument INetItem::Document() const {
    return IDesignDocument(Call<com::DispatchPtr>(0x7A136));
}
inline IDesignDocument INet::Document() const {
    return IDesignDocument(Call<com::DispatchPtr>(0x7A136));
}

// A schematic object (live display text) or a PCB net (live highlight: 0 none, 1 low, 2 high).
class ILiveObject : public THostObject {
public:
    using THostObject::THostObject;
    std::string LiveDisplayText() const { return Call<std::string>(0x7A8EF); }
    void SetLiveDisplayText(const std::string& text) const { Call(0x7A8FE, text); }
    void SetLiveHighlightValue(int32_t value) const { Call(0x7B68C, value); }
};

class IDataModel : public THostObject {
public:
    using THostObject::THostObject;
    void BeginUpdate() const { Call(0x7C85D); }
    void EndUpdate() const { Call(0x7C85E); }
    ILiveObject FindObject(const std::string& id) const {
        return ILiveObject(Call<com::DispatchPtr>(0x7C869, id));
    }
};

// Design members of a project the design links use.
class IDesignProject : public IProject {
public:
    using IProject::IProject;
    // Rewraps the same object pointer, so the design members can be called on a project obtained
    // as a plain IProject.
    explicit IDesignProject(const IProject& project) : IProject(project.Ptr()) {}
    std::string Name() const { return Call<std::string>(0x7A15F); }
    std::string Kind() const { return Call<std::string>(0x7A16E); }
    IDesignDocument TopLevelDocument() const { return IDesignDocument(Call<com::DispatchPtr>(0x7A165)); }
    void Compile() const { Call(0x7A178); }
    IDataModel DataModel() const { return IDataModel(Call<com::DispatchPtr>(0x7C870)); }
    void SelectConfiguration(const std::string& target) const { Call(0x7A157, target); }
    IDesignDocument DocumentByFileName(const std::string& path) const {
        return IDesignDocument(Call<com::DispatchPtr>(0x7A163, path));
    }
    // Takes IProject's Document(i) and rewraps its pointer, so the design-document members become
    // available on it.
    IDesignDocument DesignDocument(int32_t i) const { return IDesignDocument(Document(i).Ptr()); }
};

class IPCBServer : public THostObject {
public:
    using THostObject::THostObject;
    void BeginLiveHighlighting(const std::string& file) const { Call(0x7BA31, file); }
    void EndLiveHighlighting(const std::string& file) const { Call(0x7BA32, file); }
    void Refresh(const std::string& file) const { Call(0x7BA33, file); }
};
// The PCB server ("PCB" among the client's server modules); empty without one.
IPCBServer HostPCBServer();

class IServerDocument : public THostObject {
public:
    using THostObject::THostObject;
    std::string FileName() const { return Call<std::string>(0x52); }
    std::string Kind() const { return Call<std::string>(0x54); }
};

class INotification : public THostObject {
public:
    using THostObject::THostObject;
    std::string KindText() const { return Call<std::string>(0x2D3); }
    int32_t Code() const { return Call<int32_t>(0x73B); }
    IServerDocument ServerDocument() const { return IServerDocument(Call<com::DispatchPtr>(0x2D4)); }
};

} // namespace tarsen
