// The project model the design links read: documents ("SCH" or "PCB") with their ports, components and
// nets, nets with their items, wires and bus members, and the data model through which the live values
// are shown: schematic objects carry a live display text, PCB nets a live highlight value (0 none, 1
// low, 2 high). Everything a plug-in sets is recorded (live_changes) and printable.
//
// Members (hexadecimal), as a host answers them:
//   document   file name 7A26B, file path text 7A26C, kind 7A26F, owning project 7A272, ports 7A295/7A280,
//              components 7A297/7A282, is compiled 7A13A
//   port       parameters 7A128/7A127, bus width 7A1FB, first index 7A1F7, ascending 7A1F9 (1), net
//              7A1EB, bus name 7A1FC, direction text 7A1F3, name 7A1EE
//   parameter  name 7A25F, value 7A262
//   component  pins 7A1B4/7A1B1, designator 7A1C4, library reference 7A1D2, sub-project path 7A1C2
//   pin        designator 7A206, net name 7A1EF, net 7A1EA, second net 7A1EB (none here)
//   net        items 7A2D7/7A2CC and 7A2DE/7A2D3, document 7A136, bus net 7A2FD, bit number 7A2F2, node
//              count 7A2DA, wires 7A2E0/7A2D5, member nets 7A2E1/7A2D6, identifier 7C86D, name 7A1EE
//   net item   document 7A136, name 7A1EE, flag 7A129 (an automatic name), unique identifier 7C86E
//   data model begin and end update 7C85D/7C85E, object by unique identifier 7C869 (empty when none)
//   sch object live display text 7A8EF (get) / 7A8FE (set);  PCB net live highlight value 7B68C
#pragma once

#include "hostkit/host_object.h"

#include <map>
#include <string>
#include <vector>

namespace hostkit {

class DesignDocument;
class DesignNet;

// Something a net is made of that shows on a document: a port, a net label, a power port or a pin.
class NetItem : public TableObject<NetItem> {
public:
    NetItem(DesignDocument* document, std::string name, std::string id, bool automatic_name)
        : TableObject("NetItem"), document_(document), name_(std::move(name)), id_(std::move(id)),
          automatic_(automatic_name) {}
    static const com::DispatchTable<NetItem>& members();
    com::DispatchPtr document();
    std::string name() { return name_; }
    bool flag() { return automatic_; }
    std::string unique_id() { return id_; }

private:
    DesignDocument* document_; // owns this item through its net
    std::string name_, id_;
    bool automatic_;
};

class DesignNet : public TableObject<DesignNet> {
public:
    DesignNet(DesignDocument* document, std::string name, std::string id)
        : TableObject("Net"), document_(document), name_(std::move(name)), id_(std::move(id)) {}
    static const com::DispatchTable<DesignNet>& members();

    void add_item(com::ComPtr<NetItem> item) { items_.push_back(std::move(item)); }
    void add_member(com::ComPtr<DesignNet> bit);
    void set_node_count(int32_t count) { nodes_ = count; }
    const std::string& net_name() const { return name_; }
    const std::string& id() const { return id_; }
    const std::vector<com::ComPtr<NetItem>>& items() const { return items_; }

    int32_t item_count() { return int32_t(items_.size()); }
    com::DispatchPtr item(int32_t index);
    com::DispatchPtr document();
    com::DispatchPtr bus_net() { return com::DispatchPtr(bus_); }
    int32_t bit_number() { return bit_; }
    int32_t node_count() { return nodes_; }
    int32_t wire_count() { return 0; } // no wires are drawn in these documents
    com::DispatchPtr wire(int32_t) { return {}; }
    int32_t member_count() { return int32_t(members_.size()); }
    com::DispatchPtr member(int32_t index);
    std::string identifier() { return id_; }
    std::string name() { return name_; }

private:
    DesignDocument* document_;
    std::string name_, id_;
    std::vector<com::ComPtr<NetItem>> items_;
    std::vector<com::ComPtr<DesignNet>> members_;
    DesignNet* bus_ = nullptr; // the bus this bit belongs to (which owns it)
    int32_t bit_ = -1;
    int32_t nodes_ = 0;
};

class DesignParameter : public TableObject<DesignParameter> {
public:
    DesignParameter(std::string name, std::string value)
        : TableObject("Parameter"), name_(std::move(name)), value_(std::move(value)) {}
    static const com::DispatchTable<DesignParameter>& members();
    std::string name() { return name_; }
    std::string value() { return value_; }

private:
    std::string name_, value_;
};

class DesignPort : public TableObject<DesignPort> {
public:
    struct Shape {
        std::string name;      // "led"
        std::string direction; // "Input", "Output", "Bidirectional"
        int32_t width = 1;
        int32_t first_index = 0; // the left index of [first:last]
        bool ascending = false;
    };
    DesignPort(Shape shape, com::ComPtr<DesignNet> net)
        : TableObject("Port"), shape_(std::move(shape)), net_(std::move(net)) {}
    static const com::DispatchTable<DesignPort>& members();
    void add_parameter(const std::string& name, const std::string& value);
    const Shape& shape() const { return shape_; }
    const std::vector<com::ComPtr<DesignParameter>>& parameter_list() const { return parameters_; }

    int32_t parameter_count() { return int32_t(parameters_.size()); }
    com::DispatchPtr parameter(int32_t index);
    int32_t bus_width() { return shape_.width; }
    int32_t first_index() { return shape_.first_index; }
    int32_t ascending() { return shape_.ascending ? 1 : 0; }
    com::DispatchPtr net() { return com::DispatchPtr(net_.get()); }
    std::string bus_name() { return shape_.name; }
    std::string direction() { return shape_.direction; }
    std::string name() { return shape_.name; }

private:
    Shape shape_;
    com::ComPtr<DesignNet> net_;
    std::vector<com::ComPtr<DesignParameter>> parameters_;
};

class ComponentPin : public TableObject<ComponentPin> {
public:
    ComponentPin(std::string designator, com::ComPtr<DesignNet> net)
        : TableObject("ComponentPin"), designator_(std::move(designator)), net_(std::move(net)) {}
    static const com::DispatchTable<ComponentPin>& members();
    const std::string& number() const { return designator_; }
    const DesignNet* net_object() const { return net_.get(); }
    std::string designator() { return designator_; }
    std::string net_name() { return net_ ? net_->net_name() : ""; }
    com::DispatchPtr net() { return com::DispatchPtr(net_.get()); }
    com::DispatchPtr second_net() { return {}; }

private:
    std::string designator_;
    com::ComPtr<DesignNet> net_;
};

class DesignComponent : public TableObject<DesignComponent> {
public:
    DesignComponent(std::string designator, std::string library_reference, std::string sub_project)
        : TableObject("Component"), designator_(std::move(designator)),
          library_reference_(std::move(library_reference)), sub_project_(std::move(sub_project)) {}
    static const com::DispatchTable<DesignComponent>& members();
    void add_pin(com::ComPtr<ComponentPin> pin) { pins_.push_back(std::move(pin)); }
    const std::string& reference() const { return designator_; }
    const std::string& part() const { return library_reference_; }
    // The footprint the board places ("Library:Name"), when the netlist gives it.
    std::string footprint;
    const std::vector<com::ComPtr<ComponentPin>>& pin_list() const { return pins_; }

    int32_t pin_count() { return int32_t(pins_.size()); }
    com::DispatchPtr pin(int32_t index);
    std::string designator() { return designator_; }
    std::string library_reference() { return library_reference_; }
    std::string sub_project_path() { return sub_project_; }

private:
    std::string designator_, library_reference_, sub_project_;
    std::vector<com::ComPtr<ComponentPin>> pins_;
};

// What shows a live value: a schematic object (text) or a PCB net (highlight).
class LiveObject : public TableObject<LiveObject> {
public:
    LiveObject(std::string id, std::string label, bool pcb_net)
        : TableObject(pcb_net ? "PcbNet" : "SchObject"), id_(std::move(id)), label_(std::move(label)),
          pcb_net_(pcb_net) {}
    static const com::DispatchTable<LiveObject>& members();
    std::string live_text() { return text_; }
    void set_live_text(std::string text);
    void set_highlight(int32_t value);

    const std::string& label() const { return label_; }
    bool is_pcb_net() const { return pcb_net_; }
    const std::string& text() const { return text_; }
    int32_t highlight() const { return highlight_; }

private:
    std::string id_, label_;
    bool pcb_net_;
    std::string text_;
    int32_t highlight_ = 0;
};

// A project's data model: its live objects by unique identifier.
class DataModel : public TableObject<DataModel> {
public:
    DataModel() : TableObject("DataModel") {}
    static const com::DispatchTable<DataModel>& members();
    LiveObject& add(const std::string& id, const std::string& label, bool pcb_net);
    LiveObject* find(const std::string& id) const;
    // Every object with a live text or a highlight, "label = text" / "label: highlight N", sorted.
    std::vector<std::string> live_state() const;
    int32_t updates_open() const { return open_; }

    void begin_update() { ++open_; }
    void end_update() { --open_; }
    com::DispatchPtr object(std::string id);

private:
    std::map<std::string, com::ComPtr<LiveObject>> objects_;
    int32_t open_ = 0;
};

class DesignDocument : public TableObject<DesignDocument> {
public:
    DesignDocument(std::string path, std::string kind, com::IDispatch* project)
        : TableObject("Document"), path_(std::move(path)), kind_(std::move(kind)), project_(project) {}
    static const com::DispatchTable<DesignDocument>& members();

    const std::string& path() const { return path_; }
    const std::string& document_kind() const { return kind_; }
    void add_port(com::ComPtr<DesignPort> port) { ports_.push_back(std::move(port)); }
    void add_component(com::ComPtr<DesignComponent> c) { components_.push_back(std::move(c)); }
    void add_net(com::ComPtr<DesignNet> net) { nets_.push_back(std::move(net)); }
    const std::vector<com::ComPtr<DesignPort>>& port_list() const { return ports_; }
    const std::vector<com::ComPtr<DesignComponent>>& component_list() const { return components_; }
    const std::vector<com::ComPtr<DesignNet>>& net_list() const { return nets_; }
    DesignNet* find_net(const std::string& name) const;
    void forget_project() { project_ = nullptr; }

    std::string file_name() { return path_; }
    std::string file_path_text();
    std::string kind() { return kind_; }
    com::DispatchPtr owning_project() { return com::DispatchPtr(project_); }
    int32_t port_count() { return int32_t(ports_.size()); }
    com::DispatchPtr port(int32_t index);
    int32_t component_count() { return int32_t(components_.size()); }
    com::DispatchPtr component(int32_t index);
    bool is_compiled() { return true; }

private:
    std::string path_, kind_;
    com::IDispatch* project_; // the project owns its documents
    std::vector<com::ComPtr<DesignPort>> ports_;
    std::vector<com::ComPtr<DesignComponent>> components_;
    std::vector<com::ComPtr<DesignNet>> nets_;
};

} // namespace hostkit
