/*
 * Implements the scriptable design objects. Each type publishes a static dispatch table mapping
 * numeric member ids to its accessors, and the indexed accessors share one bounds check. DataModel
 * owns the LiveObjects keyed by id and creates each only once. LiveObject journals each real
 * change of live text or highlight, and live_state renders the current non-default state as sorted
 * lines. Documents hold ports, components and nets; nets hold items and, as buses, member bits
 * that point back to their bus.
 */
#include "hostkit/design/design_objects.h"

#include "hostkit/journal.h"
#include "platform/files.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

// Shared bounds check for the indexed accessors. An index outside 0..size-1 throws
// std::out_of_range with a message such as "port 5 of 3"; otherwise the element is wrapped in a
// DispatchPtr.
template <class T> DispatchPtr at(const std::vector<ComPtr<T>>& list, int32_t index, const char* what) {
    if (index < 0 || size_t(index) >= list.size())
        throw std::out_of_range(fmt::format("{} {} of {}", what, index, list.size()));
    return DispatchPtr(list[size_t(index)].get());
}

} // namespace

const DispatchTable<NetItem>& NetItem::members() {
    // Each entry maps a numeric dispatch id to the member called for it; the table is built once,
    // on first use.
    static const DispatchTable<NetItem> table = {
        {0x7A136, Member<&NetItem::document>},
        {0x7A1EE, Member<&NetItem::name>},
        {0x7A129, Member<&NetItem::flag>},
        {0x7C86E, Member<&NetItem::unique_id>},
    };
    return table;
}

DispatchPtr NetItem::document() {
    return DispatchPtr(document_);
}

const DispatchTable<DesignNet>& DesignNet::members() {
    // Two ids lead to item_count and two to item, so both ids of each pair give the same result.
    static const DispatchTable<DesignNet> table = {
        {0x7A2D7, Member<&DesignNet::item_count>},   {0x7A2CC, Member<&DesignNet::item>},
        {0x7A2DE, Member<&DesignNet::item_count>},   {0x7A2D3, Member<&DesignNet::item>},
        {0x7A136, Member<&DesignNet::document>},     {0x7A2FD, Member<&DesignNet::bus_net>},
        {0x7A2F2, Member<&DesignNet::bit_number>},   {0x7A2DA, Member<&DesignNet::node_count>},
        {0x7A2E0, Member<&DesignNet::wire_count>},   {0x7A2D5, Member<&DesignNet::wire>},
        {0x7A2E1, Member<&DesignNet::member_count>}, {0x7A2D6, Member<&DesignNet::member>},
        {0x7C86D, Member<&DesignNet::identifier>},   {0x7A1EE, Member<&DesignNet::name>},
    };
    return table;
}

// The bit keeps a plain pointer back to this bus and, as its bit number, its position before the
// push: the first bit added gets 0, the next 1.
void DesignNet::add_member(ComPtr<DesignNet> bit) {
    bit->bus_ = this;
    bit->bit_ = int32_t(members_.size());
    members_.push_back(std::move(bit));
}

DispatchPtr DesignNet::item(int32_t index) {
    return at(items_, index, "net item");
}

DispatchPtr DesignNet::document() {
    return DispatchPtr(document_);
}

// Unlike item, which throws on a bad index, this gives an empty DispatchPtr.
DispatchPtr DesignNet::member(int32_t index) {
    // "None beyond the count", as the bus bits are read.
    if (index < 0 || size_t(index) >= members_.size()) return {};
    return DispatchPtr(members_[size_t(index)].get());
}

const DispatchTable<DesignParameter>& DesignParameter::members() {
    static const DispatchTable<DesignParameter> table = {
        {0x7A25F, Member<&DesignParameter::name>},
        {0x7A262, Member<&DesignParameter::value>},
    };
    return table;
}

const DispatchTable<DesignPort>& DesignPort::members() {
    static const DispatchTable<DesignPort> table = {
        {0x7A128, Member<&DesignPort::parameter_count>},
        {0x7A127, Member<&DesignPort::parameter>},
        {0x7A1FB, Member<&DesignPort::bus_width>},
        {0x7A1F7, Member<&DesignPort::first_index>},
        {0x7A1F9, Member<&DesignPort::ascending>},
        {0x7A1EB, Member<&DesignPort::net>},
        {0x7A1FC, Member<&DesignPort::bus_name>},
        {0x7A1F3, Member<&DesignPort::direction>},
        {0x7A1EE, Member<&DesignPort::name>},
    };
    return table;
}

void DesignPort::add_parameter(const std::string& name, const std::string& value) {
    parameters_.push_back(make_object<DesignParameter>(name, value));
}

DispatchPtr DesignPort::parameter(int32_t index) {
    return at(parameters_, index, "parameter");
}

const DispatchTable<ComponentPin>& ComponentPin::members() {
    static const DispatchTable<ComponentPin> table = {
        {0x7A206, Member<&ComponentPin::designator>},
        {0x7A1EF, Member<&ComponentPin::net_name>},
        {0x7A1EA, Member<&ComponentPin::net>},
        {0x7A1EB, Member<&ComponentPin::second_net>},
    };
    return table;
}

const DispatchTable<DesignComponent>& DesignComponent::members() {
    static const DispatchTable<DesignComponent> table = {
        {0x7A1B4, Member<&DesignComponent::pin_count>},
        {0x7A1B1, Member<&DesignComponent::pin>},
        {0x7A1C4, Member<&DesignComponent::designator>},
        {0x7A1D2, Member<&DesignComponent::library_reference>},
        {0x7A1C2, Member<&DesignComponent::sub_project_path>},
    };
    return table;
}

DispatchPtr DesignComponent::pin(int32_t index) {
    return at(pins_, index, "component pin");
}

const DispatchTable<LiveObject>& LiveObject::members() {
    static const DispatchTable<LiveObject> table = {
        {0x7A8EF, Member<&LiveObject::live_text>},
        {0x7A8FE, Member<&LiveObject::set_live_text>},
        {0x7B68C, Member<&LiveObject::set_highlight>},
    };
    return table;
}

void LiveObject::set_live_text(std::string text) {
    // Setting the same text again records nothing, so the journal holds only changes, written as
    // label = "text".
    if (text == text_) return;
    text_ = std::move(text);
    Journal::instance().record("live", label_ + " = \"" + text_ + "\"");
}

void LiveObject::set_highlight(int32_t value) {
    // Only 0, 1 and 2 are accepted. Anything else throws before any state changes, and an
    // unchanged value records nothing.
    if (value < 0 || value > 2) throw std::invalid_argument(fmt::format("live highlight value {}", value));
    if (value == highlight_) return;
    highlight_ = value;
    Journal::instance().record("live", fmt::format("{}: highlight {}", label_, value));
}

const DispatchTable<DataModel>& DataModel::members() {
    static const DispatchTable<DataModel> table = {
        {0x7C85D, Member<&DataModel::begin_update>},
        {0x7C85E, Member<&DataModel::end_update>},
        {0x7C869, Member<&DataModel::object>},
    };
    return table;
}

LiveObject& DataModel::add(const std::string& id, const std::string& label, bool pcb_net) {
    // operator[] makes an empty slot for a new id. An existing object is returned as it is, and
    // its label and pcb_net flag are not replaced by this call's arguments.
    auto& slot = objects_[id];
    if (!slot) slot = make_object<LiveObject>(id, label, pcb_net);
    return *slot.get();
}

LiveObject* DataModel::find(const std::string& id) const {
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second.get();
}

// An unknown id gives a DispatchPtr around nullptr rather than an error.
DispatchPtr DataModel::object(std::string id) {
    return DispatchPtr(find(id));
}

// PCB-net objects are listed only while highlighted, and text objects only while their text is
// non-empty, in the same forms the journal records. Sorting the lines orders them by label text
// instead of by id.
std::vector<std::string> DataModel::live_state() const {
    std::vector<std::string> lines;
    for (const auto& [id, object] : objects_) {
        if (object->is_pcb_net()) {
            if (object->highlight() != 0)
                lines.push_back(fmt::format("{}: highlight {}", object->label(), object->highlight()));
        } else if (!object->text().empty()) {
            lines.push_back(fmt::format("{} = \"{}\"", object->label(), object->text()));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

const DispatchTable<DesignDocument>& DesignDocument::members() {
    static const DispatchTable<DesignDocument> table = {
        {0x7A26B, Member<&DesignDocument::file_name>},
        {0x7A26C, Member<&DesignDocument::file_path_text>},
        {0x7A26F, Member<&DesignDocument::kind>},
        {0x7A272, Member<&DesignDocument::owning_project>},
        {0x7A295, Member<&DesignDocument::port_count>},
        {0x7A280, Member<&DesignDocument::port>},
        {0x7A297, Member<&DesignDocument::component_count>},
        {0x7A282, Member<&DesignDocument::component>},
        {0x7A13A, Member<&DesignDocument::is_compiled>},
    };
    return table;
}

std::string DesignDocument::file_path_text() {
    // Gives the file-name part of the stored path, not the full path.
    return platform::ExtractFileName(path_);
}

DispatchPtr DesignDocument::port(int32_t index) {
    return at(ports_, index, "port");
}

DispatchPtr DesignDocument::component(int32_t index) {
    return at(components_, index, "component");
}

// Linear search by exact, case-sensitive name. The first net of that name wins, and nullptr is
// returned when none matches.
DesignNet* DesignDocument::find_net(const std::string& name) const {
    for (const auto& net : nets_)
        if (net->net_name() == name) return net.get();
    return nullptr;
}

} // namespace hostkit
