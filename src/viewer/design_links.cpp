/*
 * Links boundary-scan pins to design objects and pushes captured pin values into them.
 * ResolveFPGALevel and ResolveBoardLevel first pick the FPGA project's top-level schematic and the
 * board project's schematic and PCB component. BuildPortLinks then ties each pin, found by
 * designator, to port nets and component-pin nets through AddNetLink, which also records once each
 * document those nets lie on. UpdateLinkedNets later walks every recorded document and has each
 * TNetLink of a changed pin write its value into that document's live objects, inside a data-model
 * update. InvalidateLinks clears all of this, including each pin's net links, so the next
 * BuildPortLinks starts from empty lists instead of appending to old ones.
 */
#include "viewer/design_links.h"

#include "host/client.h"
#include "host/device_manager.h"
#include "platform/files.h"
#include "viewer/scan_pin_holders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace tarsen {

namespace {

// Every text comparison in this file goes through here, so project kinds, document kinds,
// designators and net names match regardless of case.
bool Same(const std::string& a, const std::string& b) {
    return platform::SameTextIgnoringCase(a, b);
}

// Splits on commas and keeps empty fields, so the count matches the number of commas plus one. For
// example "1,2," gives {"1","2",""} (three entries) and "" gives none.
std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> out;
    std::string entry;
    std::istringstream in(text);
    while (std::getline(in, entry, ','))
        out.push_back(entry);
    // std::getline stops without yielding the empty field after a final comma, so it is added
    // here. That keeps "A1,A2," at three entries for a three-bit bus.
    if (!text.empty() && text.back() == ',') out.emplace_back();
    return out;
}

// Pins of these two kinds are never linked: BuildPortLinks skips them and ValidToLinkToNet rejects
// them.
bool IsPowerOrGround(const TScanPinLink& link) {
    const int32_t kind = link.ScanPin().GetKind();
    return kind == 6 || kind == 7; // Power, Ground
}

// Runs `work` between the data model's begin and end update.
template <class F> void InUpdate(const IDataModel& model, F&& work) {
    // EndUpdate runs on both the normal and the exceptional path, so begin and end always stay
    // paired; the exception is rethrown afterwards.
    model.BeginUpdate();
    try {
        work();
    } catch (...) {
        model.EndUpdate();
        throw;
    }
    model.EndUpdate();
}

// Returns an empty model when either the document or its owning project is unassigned; every
// caller tests Assigned() and then does nothing.
IDataModel ModelOf(const IDesignDocument& document) {
    if (!document.Assigned()) return {};
    const IDesignProject project(document.OwningProject());
    return project.Assigned() ? project.DataModel() : IDataModel();
}

} // namespace

// Example: "0x1F" drops the prefix and gives 31, and "001F" also gives 31. "0x", "" and any text
// holding a non-hex character (a space, a "G") give 0, as do more than 16 digits.
uint64_t ParseBusDisplayValue(const std::string& text) {
    std::string digits = text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    if (digits.size() > 16) return 0; // more than the value can hold
    uint64_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return 0;
        // Each digit shifts the total left by four bits; with at most 16 digits the result fits in
        // 64 bits.
        value = value * 16 + uint64_t(digit);
    }
    return value;
}

std::string FormatBusDisplayValue(uint64_t value) {
    char text[24];
    // Pads to at least four upper-case hex digits and keeps every digit beyond that: 31 gives
    // "001F" and 0x12345 gives "12345". The 24-byte buffer holds the 16 digits of any 64-bit
    // value.
    std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(value));
    return text;
}

// ---- TNetLink

bool TNetLink::ExistsOnDocument(const TDocumentLink& document) const {
    // Compares the raw document of each of the net's items with the link's document and stops at
    // the first match.
    const int32_t count = TargetNet.ItemCount();
    for (int32_t i = 0; i < count; ++i)
        if (TargetNet.Item(i).Document().Get() == document.Document.Get()) return true;
    return false;
}

bool TNetLink::UpdateBusDisplayValue(const ILiveObject& object) const {
    // The 0..63 range keeps the shift below in range for a 64-bit value. Returning false tells
    // PerformUpdate to write the plain decimal value instead.
    if (NetLinkKind == eNetLink_Wire || BitIndex < 0 || BitIndex > 63 || !object.Assigned()) return false;
    uint64_t value = ParseBusDisplayValue(object.LiveDisplayText());
    const uint64_t bit = uint64_t(1) << BitIndex;
    // Example: BitIndex 3, current text "0001", pin value non-zero gives 1 | 8 = 9, shown as
    // "0009"; a pin value of 0 would clear bit 3 and leave "0001".
    value = ScanPinLink.ScanPin().GetCurrentValue() != 0 ? value | bit : value & ~bit;
    object.SetLiveDisplayText(FormatBusDisplayValue(value));
    return true;
}

// Runs only for a document that holds one of the net's items and has a data model. The pin's value
// is read once so every object written in this pass shows the same level.
void TNetLink::PerformUpdate(const TDocumentLink& document) const {
    if (!ExistsOnDocument(document)) return;
    const IDataModel model = ModelOf(document.Document);
    if (!model.Assigned()) return;
    const int32_t value = ScanPinLink.ScanPin().GetCurrentValue();
    const std::string kind = document.Document.Kind();
    InUpdate(model, [&] {
        // Schematic: the ids of the net's items, its wires and, when the net belongs to a bus, the
        // bus's wires are all collected and each object found in the model is written.
        if (Same(kind, "SCH")) {
            std::vector<std::string> ids;
            for (int32_t i = 0; i < TargetNet.ItemCount(); ++i)
                ids.push_back(TargetNet.Item(i).UniqueId());
            for (int32_t i = 0; i < TargetNet.WireCount(); ++i)
                ids.push_back(TargetNet.Wire(i).UniqueId());
            if (const INet bus = TargetNet.BusNet(); bus.Assigned())
                for (int32_t i = 0; i < bus.WireCount(); ++i)
                    ids.push_back(bus.Wire(i).UniqueId());
            for (const std::string& id : ids) {
                const ILiveObject object = model.FindObject(id);
                if (!object.Assigned()) continue;
                // A bus link edits its one bit in the object's hex text. A wire link, or a bus
                // link whose bit is out of range, writes the value as decimal text.
                if (!UpdateBusDisplayValue(object)) object.SetLiveDisplayText(std::to_string(value));
            }
        } else if (Same(kind, "PCB")) {
            const ILiveObject net = model.FindObject(TargetNet.Identifier());
            // PCB: the net object is highlighted 2 when the value is exactly 1 and 1 for any other
            // value.
            if (net.Assigned()) net.SetLiveHighlightValue(value == 1 ? 2 : 1);
        }
    });
}

// Uses the model of the net's own document. When the net itself is a live object, only its
// highlight is reset; otherwise the texts of the net's items are emptied.
void TNetLink::ResetLiveHighlight() const {
    const IDataModel model = ModelOf(TargetNet.Document());
    if (!model.Assigned()) return;
    InUpdate(model, [&] {
        if (const ILiveObject net = model.FindObject(TargetNet.Identifier()); net.Assigned()) {
            net.SetLiveHighlightValue(0);
            return;
        }
        for (int32_t i = 0; i < TargetNet.ItemCount(); ++i)
            if (const ILiveObject object = model.FindObject(TargetNet.Item(i).UniqueId()); object.Assigned())
                object.SetLiveDisplayText("");
    });
}

// ---- board components

std::string TPCBComponentInfo::GetDescription() const {
    // Example: a project path ending in "board.PrjPcb" with designator "U3" gives "board.PrjPcb /
    // U3". This text is the key that GetPCBComponentInfoFromDescription looks up.
    return platform::ExtractFileName(FProjectPath) + " / " + FComponentDesignator;
}

// Rebuilds the list from scratch. An empty library reference or no workspace leaves it empty, and
// only projects of kind "PCBPROJECT" are searched.
void TPCBComponentInfoManager::UpdateComponentsList(const IWorkspace& workspace) {
    FComponentInfos.clear();
    if (FLibraryReference.empty() || !workspace.Assigned()) return;
    const IDeviceManager devices = HostDeviceManager();
    for (int32_t p = 0; p < workspace.ProjectCount(); ++p) {
        const IDesignProject project(workspace.Project(p));
        if (!project.Assigned() || !Same(project.Kind(), "PCBPROJECT")) continue;
        // A project is compiled only when it has no top-level document yet; a project that still
        // has none afterwards is skipped.
        if (!project.TopLevelDocument().Assigned()) project.Compile();
        const IDesignDocument top = project.TopLevelDocument();
        if (!top.Assigned()) continue;
        const std::string path = project.FullPath();
        for (int32_t c = 0; c < top.ComponentCount(); ++c) {
            const IComponent component = top.Component(c);
            const std::string reference = component.LibraryReference();
            bool match = Same(reference, FLibraryReference);
            // The device manager is asked only when the references differ as text; an exception
            // from the call counts as no match.
            if (!match && devices.Assigned()) {
                try {
                    match = devices.Call<bool>(0x7B0C7, reference, FLibraryReference);
                } catch (const std::exception&) {
                    match = false; // a manager that cannot say
                }
            }
            if (!match) continue;
            auto info = std::make_unique<TPCBComponentInfo>(path, component.Designator());
            const std::string description = info->GetDescription();
            // The first component with a given description wins; later ones with the same text are
            // dropped.
            if (GetPCBComponentInfoFromDescription(description)) continue;
            std::filesystem::path sub(component.SubProjectPath());
            // A relative sub-project path is taken from the PCB project's folder, and
            // lexically_normal folds "." and ".." parts before the case-insensitive compare with
            // FTargetProjectPath.
            if (!sub.empty() && sub.is_relative()) sub = std::filesystem::path(path).parent_path() / sub;
            if (!sub.empty() && Same(sub.lexically_normal().string(), FTargetProjectPath))
                FComponentInfos.insert(FComponentInfos.begin(), {description, std::move(info)});
            else
                FComponentInfos.emplace_back(description, std::move(info));
        }
    }
}

const TPCBComponentInfo*
TPCBComponentInfoManager::GetPCBComponentInfoFromDescription(const std::string& description) const {
    // Linear search with an exact, case-sensitive compare; returns null when no entry has that
    // text. The pointer stays valid only until the next UpdateComponentsList clears the list.
    for (const auto& [text, info] : FComponentInfos)
        if (text == description) return info.get();
    return nullptr;
}

void TPCBComponentInfoManager::FillComponentDescriptions(std::vector<std::string>& list) const {
    for (const auto& entry : FComponentInfos)
        list.push_back(entry.first);
}

// ---- TDesignLinks

void TDesignLinks::LoadDefaultIOStandard(const std::string& familyName) {
    // When the lookup throws, or the family has no such parameter, FDevicePinDefaultIOStandard
    // keeps its previous value.
    try {
        const IDeviceFamily family = HostDeviceFamily(familyName);
        if (family.Assigned() && family.HasParameter("WM_DefaultIOStandard"))
            FDevicePinDefaultIOStandard = family.ParameterText("WM_DefaultIOStandard");
    } catch (const std::exception&) {
        // no family lookups without a working device manager
    }
}

void TDesignLinks::ResolveFPGALevel(const std::string& projectPath, bool haveSchServer) {
    // Both handles are reset first, so an empty path, a missing workspace or an unknown project
    // leaves the FPGA level empty rather than stale.
    FPGALevel_Project = {};
    FPGALevel_SCHDocument = {};
    const IWorkspace workspace = HostWorkspace();
    if (projectPath.empty() || !workspace.Assigned()) return;
    FPGALevel_Project = IDesignProject(workspace.ProjectByPath(projectPath));
    // The top-level document is taken only when the caller reports a schematic server.
    if (FPGALevel_Project.Assigned() && haveSchServer)
        FPGALevel_SCHDocument = FPGALevel_Project.TopLevelDocument();
}

void TDesignLinks::ResolveBoardLevel(const std::string& componentDescription) {
    // All five board-level handles are cleared first, so any early return leaves the board level
    // fully empty.
    BoardLevel_Project = {};
    BoardLevel_SCHDocument = {};
    BoardLevel_PCBDocument = {};
    BoardLevel_SCHComponent = {};
    BoardLevel_PCBComponent = {};
    const TPCBComponentInfo* info =
        FPCBComponentInfoManager.GetPCBComponentInfoFromDescription(componentDescription);
    const IWorkspace workspace = HostWorkspace();
    if (!info || !workspace.Assigned()) return;
    BoardLevel_Project = IDesignProject(workspace.ProjectByPath(info->FProjectPath));
    if (!BoardLevel_Project.Assigned()) return;
    // Searches from the last document back, so when a project has several PCB documents the last
    // one in project order is used.
    for (int32_t i = BoardLevel_Project.DocumentCount() - 1; i >= 0; --i) {
        const IDesignDocument document = BoardLevel_Project.DesignDocument(i);
        bool pcb = false;
        try {
            pcb = Same(document.Kind(), "PCB");
        } catch (const std::exception&) {
            pcb = false; // a document that has no kind (a plain file of the project)
        }
        if (pcb) {
            BoardLevel_PCBDocument = document;
            break;
        }
    }
    // Returns the first component whose designator matches the stored one ignoring case, or an
    // empty component when none does.
    const auto find = [&](const IDesignDocument& document) {
        for (int32_t c = 0; c < document.ComponentCount(); ++c)
            if (Same(document.Component(c).Designator(), info->FComponentDesignator))
                return document.Component(c);
        return IComponent();
    };
    BoardLevel_SCHDocument = BoardLevel_Project.TopLevelDocument();
    if (BoardLevel_SCHDocument.Assigned()) BoardLevel_SCHComponent = find(BoardLevel_SCHDocument);
    if (BoardLevel_PCBDocument.Assigned()) {
        // A PCB document that reports no components is looked up again by its file name, and the
        // result replaces it when assigned, before its component is searched.
        if (BoardLevel_PCBDocument.ComponentCount() == 0) {
            const IDesignDocument loaded =
                BoardLevel_Project.DocumentByFileName(BoardLevel_PCBDocument.FileName());
            if (loaded.Assigned()) BoardLevel_PCBDocument = loaded;
        }
        BoardLevel_PCBComponent = find(BoardLevel_PCBDocument);
    }
}

bool TDesignLinks::NeedsCompiling(const IDesignProject& project, const IDesignDocument& topLevel,
                                  bool liveUpdate) {
    // Example: a project with documents but no top-level document needs compiling whatever
    // liveUpdate is. With a top-level document, it needs compiling only when live update is on and
    // that document is not yet compiled. Unassigned and "EMBEDDEDPROJECT" projects never need it.
    if (!project.Assigned() || Same(project.Kind(), "EMBEDDEDPROJECT")) return false;
    if (project.DocumentCount() > 0 && !topLevel.Assigned()) return true;
    return liveUpdate && topLevel.Assigned() && !topLevel.IsCompiled();
}

bool TDesignLinks::ValidToLinkToNet(const TScanPinLink& link, const INet& net) {
    if (IsPowerOrGround(link)) return false;
    const IDesignDocument document = net.Document();
    // A PCB net qualifies only when it joins more than one node, so a net that reaches only this
    // pin is skipped.
    if (document.Assigned() && Same(document.Kind(), "PCB")) return net.NodeCount() > 1;
    for (int32_t i = 0; i < net.NamedItemCount(); ++i) {
        const INetItem item = net.NamedItem(i);
        const std::string name = item.Name();
        // A non-PCB net qualifies when at least one named item is neither "GND" nor "VCC" and has
        // Flag() false; a net with no named items does not.
        if (!Same(name, "GND") && !Same(name, "VCC") && !item.Flag()) return true;
    }
    return false;
}

void TDesignLinks::AddNetLink(TScanPinLink& link, const INet& net, int32_t bit, TNetLinkKind kind,
                              const IPort& port) {
    // The new net link keeps a reference to `link`, so the scan-pin link must outlive its entry in
    // NetLinks.
    link.NetLinks.push_back(std::make_unique<TNetLink>(link, net, bit, kind, port));
    if (kind == eNetLink_Wire) {
        const INet bus = net.BusNet();
        if (bus.Assigned()) {
            // A wire that is a member of a bus also gets a bus link to the bus net at its bit
            // number; a negative bit number adds none.
            const int32_t number = net.BitNumber();
            if (number >= 0)
                link.NetLinks.push_back(std::make_unique<TNetLink>(link, bus, number, eNetLink_Bus, port));
        }
    }
    for (int32_t i = 0; i < net.ItemCount(); ++i) {
        const IDesignDocument document = net.Item(i).Document();
        if (!document.Assigned()) continue;
        const std::string file = document.FileName();
        // DocumentLinks compares keys ignoring case, so each file gets one TDocumentLink however
        // many nets lie on it; UpdateLinkedNets visits exactly these documents.
        if (!DocumentLinks.contains(file))
            DocumentLinks.emplace(file, std::make_unique<TDocumentLink>(document));
    }
}

void TDesignLinks::BuildPortLinks(TScanPinLinks& links, const std::string& target) {
    // The target configuration is selected before the ports are read, and only for projects of
    // kind "FPGAPROJECT".
    if (FPGALevel_Project.Assigned() && Same(FPGALevel_Project.Kind(), "FPGAPROJECT"))
        FPGALevel_Project.SelectConfiguration(target);
    if (FPGALevel_SCHDocument.Assigned()) {
        for (int32_t p = 0; p < FPGALevel_SCHDocument.PortCount(); ++p) {
            const IPort port = FPGALevel_SCHDocument.Port(p);
            TScanPinLink* last = nullptr;
            const int32_t parameters = port.ParameterCount();
            for (int32_t q = 0; q < parameters; ++q) {
                const IParameter parameter = port.Parameter(q);
                const std::string name = parameter.Name();
                // Only "FPGA_PINNUM" and "PINNUM" parameters assign pins. `last` ends up as the
                // link of the final designator looked up and decides whether the second pass below
                // runs.
                if (!Same(name, "FPGA_PINNUM") && !Same(name, "PINNUM")) continue;
                const std::string value = parameter.Value();
                const std::vector<std::string> list = CommaList(value);
                const int32_t width = port.BusWidth();
                // A bus port is split only when the list has exactly one designator per bit; any
                // other count falls through to the whole-value case below.
                if (width > 1 && list.size() == size_t(width)) {
                    const INet busNet = port.Net();
                    for (int32_t i = 0; i < width; ++i) {
                        // Example: FirstIndex 7, descending, width 4 gives bits 7, 6, 5, 4.
                        // list[0] is then linked to the bus net's member 0 and named "D(7)" for a
                        // bus named D.
                        const int32_t bit = port.Ascending() ? port.FirstIndex() + i : port.FirstIndex() - i;
                        INet bitNet;
                        if (busNet.Assigned() && i < busNet.MemberCount()) bitNet = busNet.Member(i);
                        const std::string bitName = port.BusName() + "(" + std::to_string(bit) + ")";
                        last = links.FindByDesignator(list[size_t(i)]);
                        if (!last || !bitNet.Assigned() || IsPowerOrGround(*last)) continue;
                        AddNetLink(*last, bitNet, bit, eNetLink_Bus, port);
                        last->NetName_FPGA = bitName;
                        last->PortDirection = port.DirectionText();
                        // The family default is set here and may be replaced by an
                        // "FPGA_IOSTANDARD" parameter in the second pass, so this order must stay.
                        last->IOStandard = FDevicePinDefaultIOStandard;
                        ScanPinLinks_ByFPGAPortName.emplace(bitName, last);
                    }
                } else {
                    // A single-wire port, or a bus whose list does not match its width, uses the
                    // whole parameter text as one designator, which usually finds no link when it
                    // holds commas.
                    last = links.FindByDesignator(value);
                    if (!last || IsPowerOrGround(*last)) continue;
                    AddNetLink(*last, port.Net(), -1, eNetLink_Wire, port);
                    last->NetName_FPGA = port.Name();
                    last->PortDirection = port.DirectionText();
                    last->IOStandard = FDevicePinDefaultIOStandard;
                    ScanPinLinks_ByFPGAPortName.emplace(port.Name(), last);
                }
            }
            // The second pass runs only when the last designator looked up found a link that
            // received an FPGA port name.
            if (!last || last->NetName_FPGA.empty()) continue;
            for (int32_t q = 0; q < parameters; ++q) {
                const IParameter parameter = port.Parameter(q);
                const std::string name = parameter.Name();
                // A pointer to member picks which of the three text fields the parameter fills, so
                // one loop serves "FPGA_IOSTANDARD", "FPGA_SLEW" and "FPGA_DRIVE".
                std::string TScanPinLink::*field = nullptr;
                if (Same(name, "FPGA_IOSTANDARD")) field = &TScanPinLink::IOStandard;
                if (Same(name, "FPGA_SLEW")) field = &TScanPinLink::SlewRate;
                if (Same(name, "FPGA_DRIVE")) field = &TScanPinLink::DriveStrength;
                if (!field) continue;
                const std::string value = parameter.Value();
                const std::vector<std::string> list = CommaList(value);
                const int32_t width = port.BusWidth();
                // Per-bit values are matched through the "Bus(bit)" names recorded in the first
                // pass; bits whose name was never recorded are skipped.
                if (width > 1 && list.size() == size_t(width)) {
                    for (int32_t i = 0; i < width; ++i) {
                        const int32_t bit = port.Ascending() ? port.FirstIndex() + i : port.FirstIndex() - i;
                        const auto found = ScanPinLinks_ByFPGAPortName.find(port.BusName() + "(" +
                                                                            std::to_string(bit) + ")");
                        if (found != ScanPinLinks_ByFPGAPortName.end())
                            found->second->*field = list[size_t(i)];
                    }
                } else {
                    // For a port that is not split per bit, the whole value goes to the last
                    // linked pin only.
                    last->*field = value;
                }
            }
        }
    }
    // Board-level pins are linked after the FPGA ports, once for the schematic component and once
    // for the PCB component.
    if (BoardLevel_SCHComponent.Assigned()) LinkComponentPins(links, BoardLevel_SCHComponent);
    if (BoardLevel_PCBComponent.Assigned()) LinkComponentPins(links, BoardLevel_PCBComponent);
}

void TDesignLinks::LinkComponentPins(TScanPinLinks& links, const IComponent& component) {
    for (int32_t i = 0; i < component.PinCount(); ++i) {
        const IComponentPin pin = component.Pin(i);
        TScanPinLink* link = links.FindByDesignator(pin.Designator());
        if (!link) continue;
        // The PCB net name is recorded even when the pin has no net object to link.
        link->NetName_PCB = pin.NetName();
        INet net = pin.Net();
        if (!net.Assigned()) continue;
        // A pin's second net, when assigned, is linked in place of its first net.
        if (const INet second = pin.SecondNet(); second.Assigned()) net = second;
        if (ValidToLinkToNet(*link, net)) AddNetLink(*link, net, -1, eNetLink_Wire);
    }
}

void TDesignLinks::InvalidateLinks(TScanPinLinks& links, bool liveUpdate) {
    for (const auto& link : links.UnSorted()) {
        // Deactivates and then clears each pin's net links before the documents they refer to are
        // dropped.
        link->DeActivateNetLinks();
        link->ClearNetLinks();
    }
    DocumentLinks.clear();
    // Live highlighting is ended before the board handles are cleared below, because
    // SetPCBLiveHighlighting reads BoardLevel_PCBDocument.
    if (BoardLevel_PCBDocument.Assigned() && liveUpdate) SetPCBLiveHighlighting(false);
    FPGALevel_Project = {};
    FPGALevel_SCHDocument = {};
    BoardLevel_Project = {};
    BoardLevel_SCHDocument = {};
    BoardLevel_PCBDocument = {};
    BoardLevel_SCHComponent = {};
    BoardLevel_PCBComponent = {};
    ScanPinLinks_ByFPGAPortName.clear();
}

void TDesignLinks::UpdateLinkedNets(TScanPinLinks& links) {
    // Only enabled pins whose value differs from LastValue take part; a LastValue of -1 marks a
    // pin that must be pushed on the next pass.
    std::vector<TScanPinLink*> low, other;
    for (const auto& link : links.UnSorted()) {
        if (!link->UpdateEnabled()) continue;
        const int32_t value = link->ScanPin().GetCurrentValue();
        if (value == link->LastValue) continue;
        (value == 0 ? low : other).push_back(link.get());
    }
    // For each document, zero-valued pins are written before the others, so when two changed pins
    // share an object the non-zero value is the one left showing.
    if (!low.empty() || !other.empty())
        for (const auto& [file, document] : DocumentLinks)
            for (const auto* list : {&low, &other})
                for (TScanPinLink* link : *list)
                    for (const auto& net : link->NetLinks)
                        net->PerformUpdate(*document);
    // LastValue is updated for every pin, enabled or not, so a pin that was switched off is not
    // treated as changed when it is turned back on unless its LastValue is reset.
    for (const auto& link : links.UnSorted())
        link->LastValue = link->ScanPin().GetCurrentValue();
    // The board's PCB document is refreshed on every pass, even when no pin changed.
    if (BoardLevel_PCBDocument.Assigned()) {
        const IPCBServer server = HostPCBServer();
        if (server.Assigned()) server.Refresh(BoardLevel_PCBDocument.FileName());
    }
}

void TDesignLinks::SetPCBLiveHighlighting(bool on) const {
    const IPCBServer server = HostPCBServer();
    if (!server.Assigned() || !BoardLevel_PCBDocument.Assigned()) return;
    const std::string file = BoardLevel_PCBDocument.FileName();
    if (on) {
        server.BeginLiveHighlighting(file);
    } else {
        // Ending highlighting also refreshes the document; starting it does not.
        server.EndLiveHighlighting(file);
        server.Refresh(file);
    }
}

bool TDesignLinks::IsFPGAProject(const std::string& path) const {
    return FPGALevel_Project.Assigned() && Same(FPGALevel_Project.FullPath(), path);
}

bool TDesignLinks::IsBoardProject(const std::string& path) const {
    return BoardLevel_Project.Assigned() && Same(BoardLevel_Project.FullPath(), path);
}

} // namespace tarsen

namespace tarsen {

IPCBServer HostPCBServer() {
    try {
        // Looks up the host's "PCB" server module; when the client throws, an empty server is
        // returned and callers skip their PCB work.
        return IPCBServer(HostServerModule("PCB").Ptr());
    } catch (const std::exception&) {
        return {}; // a client that cannot say
    }
}

} // namespace tarsen
