/*
 * Builds a board's schematic and PCB documents from a KiCad netlist, and later reports which of a
 * footprint's pads sit on highlighted nets. build_board_documents makes one schematic net and one
 * PCB net per distinct net name. It registers two live objects per net in the DataModel:
 * "label:<name>" for text and "pcb-net:<name>" for highlight. lit_pads walks the PCB documents of
 * every open project and looks up each pin's net in that project's model by the net's id.
 * net_label turns a net name into the text its label shows.
 */
#include "hostkit/design/board_design.h"

#include "hostkit/design/project_design.h"
#include "hostkit/project.h"
#include "platform/files.h"

#include <map>

namespace hostkit {

// Every open project is searched and the results merge into one map. A pad number seen again, on
// another matching component or in a later project, takes the later highlight.
std::map<std::string, int32_t> lit_pads(const std::string& pcb_file, const std::string& footprint_name) {
    std::map<std::string, int32_t> lit;
    for (const auto& project : Projects::instance().all()) {
        ProjectDesign& design = project->design();
        for (const auto& document : design.documents()) {
            if (document->document_kind() != "PCB" ||
                !platform::SameTextIgnoringCase(document->path(), pcb_file))
                continue;
            for (const auto& component : document->component_list()) {
                const std::string& placed = component->footprint;
                // Only the text after the first ':' is compared, so "Lib:LED_0603" matches
                // "led_0603"; a footprint with no ':' is compared whole.
                const std::string name =
                    placed.substr(placed.find(':') == std::string::npos ? 0 : placed.find(':') + 1);
                if (!platform::SameTextIgnoringCase(name, footprint_name)) continue;
                for (const auto& pin : component->pin_list()) {
                    const DesignNet* net = pin->net_object();
                    // A pin without a net, or whose net has no live object in this project's
                    // model, is skipped. Highlight 0 means unlit and is left out of the map.
                    const LiveObject* object = net ? design.model().find(net->id()) : nullptr;
                    if (object && object->highlight() > 0) lit[pin->number()] = object->highlight();
                }
            }
        }
    }
    return lit;
}

std::string net_label(const std::string& net_name) {
    // KiCad's automatic names hold "/" inside their parentheses; only a leading sheet path is dropped.
    if (net_name.rfind("Net-(", 0) == 0 || net_name.rfind("unconnected-(", 0) == 0) return net_name;
    // A name with no '/' comes back unchanged; "/power/VCC" gives "VCC".
    const size_t slash = net_name.rfind('/');
    return slash == std::string::npos ? net_name : net_name.substr(slash + 1);
}

void build_board_documents(DesignDocument& schematic, DesignDocument& pcb, DataModel& model,
                           const kicad::Netlist& netlist) {
    std::map<std::string, com::ComPtr<DesignNet>> sch_nets, pcb_nets; // by net name
    for (const kicad::NetlistNet& n : netlist.nets) {
        if (sch_nets.contains(n.name)) continue; // a repeated name is one net on a drawing
        const std::string label = net_label(n.name);
        const bool automatic = n.name.rfind("Net-(", 0) == 0 || n.name.rfind("unconnected-(", 0) == 0;
        auto sch = make_object<DesignNet>(&schematic, n.name, "sch-net:" + n.name);
        // DataModel::add keeps an object already stored under an id, so building again keeps the
        // live text and highlight. The label object is a text object (pcb_net false) and the board
        // net a highlight object (pcb_net true).
        model.add("label:" + n.name, label, false);
        sch->add_item(make_object<NetItem>(&schematic, label, "label:" + n.name, automatic));
        sch->set_node_count(int32_t(n.nodes.size()));
        auto board = make_object<DesignNet>(&pcb, n.name, "pcb-net:" + n.name);
        model.add("pcb-net:" + n.name, label, true);
        for (const kicad::NetlistNode& node : n.nodes)
            board->add_item(make_object<NetItem>(&pcb, node.reference + "-" + node.pin,
                                                 "pad:" + node.reference + "." + node.pin, false));
        board->set_node_count(int32_t(n.nodes.size()));
        schematic.add_net(sch);
        pcb.add_net(board);
        sch_nets[n.name] = sch;
        pcb_nets[n.name] = board;
    }
    for (const kicad::NetlistComponent& c : netlist.components) {
        auto on_sch = make_object<DesignComponent>(c.reference, c.part, "");
        auto on_pcb = make_object<DesignComponent>(c.reference, c.part, "");
        // Only the PCB copy carries the footprint, which lit_pads splits at ':' to match.
        on_pcb->footprint = c.footprint;
        // Pins are found by scanning every node of every net for this reference, ignoring case, so
        // they come in netlist net order and a component on no net gets none. A node on a repeated
        // net name joins the first net of that name, the only one the maps hold.
        for (const kicad::NetlistNet& n : netlist.nets)
            for (const kicad::NetlistNode& node : n.nodes)
                if (platform::SameTextIgnoringCase(node.reference, c.reference)) {
                    on_sch->add_pin(make_object<ComponentPin>(node.pin, sch_nets[n.name]));
                    on_pcb->add_pin(make_object<ComponentPin>(node.pin, pcb_nets[n.name]));
                }
        schematic.add_component(on_sch);
        pcb.add_component(on_pcb);
    }
}

} // namespace hostkit
