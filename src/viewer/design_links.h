// The design links of the pins panel: each scan pin tied to the FPGA design's port (by the port's
// "FPGA_PINNUM" or "PINNUM" parameter, bus bits by their place in the list) and to the board's net at
// the device's component, the documents those nets lie on, and the live values pushed to them: a
// schematic object shows the pin's level as text (a bus its value in hexadecimal), a PCB net is
// highlighted (2 high, 1 low). Plain code over the host's objects; the panel's widgets call it.
#pragma once

#include "host/workspace.h"
#include "viewer/design_link_hosts.h"
#include "viewer/scan_pin_links.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarsen {

enum TNetLinkKind { eNetLink_Wire = 0, eNetLink_Bus = 1 };

class TDocumentLink {
public:
    explicit TDocumentLink(IDesignDocument document) : Document(std::move(document)) {}
    IDesignDocument Document;
};

class TNetLink {
public:
    TNetLink(TScanPinLink& owner, INet net, int32_t bit, TNetLinkKind kind, IPort port = {})
        : ScanPinLink(owner), TargetNet(std::move(net)), BitIndex(bit), FPGAProject_Port(std::move(port)),
          NetLinkKind(kind) {}

    TScanPinLink& ScanPinLink;
    INet TargetNet;
    int32_t BitIndex; // -1 for a plain wire
    IPort FPGAProject_Port;
    TNetLinkKind NetLinkKind;

    // Shows the pin's current value on the document's objects of the net, when the net lies there.
    void PerformUpdate(const TDocumentLink& document) const;
    bool ExistsOnDocument(const TDocumentLink& document) const;
    // A bus bit: sets or clears bit BitIndex of the object's hexadecimal text. False (declined) for a
    // wire, a negative bit or no object.
    bool UpdateBusDisplayValue(const ILiveObject& object) const;
    void DeActivate() const {}
    // Back to no live value: PCB highlight 0, schematic texts empty.
    void ResetLiveHighlight() const;
};

// "0X"-prefixed or bare hexadecimal, any other character making the whole value 0; and back as at least
// four upper-case digits.
uint64_t ParseBusDisplayValue(const std::string& text);
std::string FormatBusDisplayValue(uint64_t value);

class TPCBComponentInfo {
public:
    TPCBComponentInfo(std::string projectPath, std::string designator)
        : FProjectPath(std::move(projectPath)), FComponentDesignator(std::move(designator)) {}
    std::string FProjectPath, FComponentDesignator;
    // "board.PrjPcb / U1"
    std::string GetDescription() const;
};

class TPCBComponentInfoManager {
public:
    std::string FLibraryReference, FTargetProjectPath;
    // Every PCB project's top-level components whose library reference is the device's, the one that
    // carries the target FPGA project first.
    void UpdateComponentsList(const IWorkspace& workspace);
    const TPCBComponentInfo* GetPCBComponentInfoFromDescription(const std::string& description) const;
    void FillComponentDescriptions(std::vector<std::string>& list) const;
    size_t Count() const { return FComponentInfos.size(); }

private:
    std::vector<std::pair<std::string, std::unique_ptr<TPCBComponentInfo>>> FComponentInfos;
};

// The links' state beside the scan-pin links, and the algorithms that fill and use it.
class TDesignLinks {
public:
    std::string FDevicePinDefaultIOStandard = "LVTTL 3.3V";
    TPCBComponentInfoManager FPCBComponentInfoManager;
    IDesignProject FPGALevel_Project;
    IDesignDocument FPGALevel_SCHDocument;
    IDesignProject BoardLevel_Project;
    IDesignDocument BoardLevel_SCHDocument, BoardLevel_PCBDocument;
    IComponent BoardLevel_SCHComponent, BoardLevel_PCBComponent;
    TScanPinLinkMap ScanPinLinks_ByFPGAPortName;
    std::map<std::string, std::unique_ptr<TDocumentLink>, TTextLessIgnoringCase> DocumentLinks;

    // The device family's "WM_DefaultIOStandard", when the host's device manager has one.
    void LoadDefaultIOStandard(const std::string& familyName);
    // The workspace project at the path and, with a schematic server, its top-level document.
    void ResolveFPGALevel(const std::string& projectPath, bool haveSchServer);
    void ResolveBoardLevel(const std::string& componentDescription);
    // Whether the project must be compiled before its top-level schematic can be read.
    static bool NeedsCompiling(const IDesignProject& project, const IDesignDocument& topLevel,
                               bool liveUpdate);
    void BuildPortLinks(TScanPinLinks& links, const std::string& target);
    void LinkComponentPins(TScanPinLinks& links, const IComponent& component);
    void AddNetLink(TScanPinLink& link, const INet& net, int32_t bit, TNetLinkKind kind,
                    const IPort& port = {});
    static bool ValidToLinkToNet(const TScanPinLink& link, const INet& net);
    // Frees every net link and document link, ends the PCB's live highlighting, forgets both levels.
    void InvalidateLinks(TScanPinLinks& links, bool liveUpdate);
    // Pushes the pins whose value changed since the last pass (with live update on) to the documents.
    void UpdateLinkedNets(TScanPinLinks& links);
    // The PCB server's live highlighting of the board's PCB document, when there is one.
    void SetPCBLiveHighlighting(bool on) const;
    bool IsFPGAProject(const std::string& path) const;
    bool IsBoardProject(const std::string& path) const;
};

} // namespace tarsen
