// THardDevicePinsPanel and the design links: rebuilding them, the board component box, the host's
// project and document events, and live update asked for by net.
#include "viewer/forms/hard_device_pins_panel.h"

#include "controls/banded_tree_list.h"
#include "host/workspace.h"
#include "platform/files.h"
#include "viewer/pin_view_hosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tarsen {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A case-insensitive comparison, used in this file for file paths, notification kinds and project
// kinds alike.
bool Same(const std::string& a, const std::string& b) {
    return platform::SameTextIgnoringCase(a, b);
}

// Sets a flag for the life of a scope and clears it after.
class TFlagScope {
public:
    // The flag is set on entry and cleared on exit whatever it held before. Nesting two scopes on
    // one flag therefore clears it when the inner scope ends.
    explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }

private:
    bool& FFlag;
};

// The workspace document whose file is `path`, searched through every project; empty when none.
IDesignDocument WorkspaceDocument(const IWorkspace& workspace, const std::string& path) {
    // A linear search over every document of every project. The first match in project order wins,
    // so a file in two projects resolves to the one with the lower index.
    for (int32_t p = 0; p < workspace.ProjectCount(); ++p) {
        const IDesignProject project(workspace.Project(p));
        for (int32_t d = 0; d < project.DocumentCount(); ++d) {
            const IDesignDocument document = project.DesignDocument(d);
            if (Same(document.FileName(), path)) return document;
        }
    }
    return {};
}

} // namespace

void THardDevicePinsPanel::InvalidateLinks() {
    // Only marks the links stale and passes the live-update state to the design links. The rebuild
    // itself waits for Rebuild, which clears RebuildRequired.
    FDesignLinks.InvalidateLinks(FLinks, CheckBox_LiveUpdate->isChecked());
    RebuildRequired = true;
}

void THardDevicePinsPanel::RebuildIgnoringNotifications() {
    // While Rebuild runs, ReceiveNotification drops every document and device notification,
    // because IgnoreNotifications is held.
    TFlagScope ignoring(IgnoreNotifications);
    Rebuild();
}

// The order matters. The FPGA level is resolved first, because the band caption and the top-level
// document field come from it. The component box is refilled (when required) before the board
// level is read from its current text. Scan pin links are built before port links are added to
// them. SetState_Controls then sees the new links, and RebuildRequired is cleared last.
void THardDevicePinsPanel::Rebuild() {
    // Every link's remembered value is reset to -1 before relinking, so no level from the old
    // links carries over.
    for (const auto& link : FLinks.UnSorted())
        link->LastValue = -1;
    const bool haveSchServer = HostSchServer().Assigned();
    FDesignLinks.ResolveFPGALevel(FPGAProjectPath, haveSchServer);
    const IDesignProject& project = FDesignLinks.FPGALevel_Project;
    if (project.Assigned()) {
        TreeList_Pins->SetBandCaption(2, "To Project: " + Q(project.Name()));
        // The project is compiled only when NeedsCompiling asks for it. After a compile the
        // top-level document is read again, and left empty when there is no schematic server.
        if (TDesignLinks::NeedsCompiling(project, FDesignLinks.FPGALevel_SCHDocument,
                                         CheckBox_LiveUpdate->isChecked())) {
            project.Compile();
            FDesignLinks.FPGALevel_SCHDocument =
                haveSchServer ? project.TopLevelDocument() : IDesignDocument();
        }
        const IDesignDocument& top = FDesignLinks.FPGALevel_SCHDocument;
        if (top.Assigned())
            Edit_TopLevelDocument->setText(Q(top.FilePathText()));
        else
            Edit_TopLevelDocument->clear();
    } else {
        TreeList_Pins->SetBandCaption(2, "No Project Assigned");
        Edit_TopLevelDocument->clear();
    }
    // The box is refilled except inside RelinkBoardComponent(false), where the user's pick must
    // stay as it is.
    if (RebuildPCBComponentLinksRequired) FillComponentBox();
    FDesignLinks.ResolveBoardLevel(ComboBox_PCBComponent->currentText().toStdString());
    BuildScanPinLinks();
    FDesignLinks.BuildPortLinks(FLinks, Target);
    SetState_Controls();
    RebuildRequired = false;
}

void THardDevicePinsPanel::FillComponentBox() {
    // Signals are blocked so that clearing and refilling the box emits no change signals. The
    // manager is pointed at this device's name (empty without device information) and this FPGA
    // project before its list is rebuilt from the workspace.
    const QSignalBlocker suspended(ComboBox_PCBComponent);
    const QString previous = ComboBox_PCBComponent->currentText();
    TPCBComponentInfoManager& manager = FDesignLinks.FPCBComponentInfoManager;
    manager.FLibraryReference = FDeviceInformation.Assigned() ? FDeviceInformation.GetDeviceName() : "";
    manager.FTargetProjectPath = FPGAProjectPath;
    manager.UpdateComponentsList(HostWorkspace());
    std::vector<std::string> descriptions;
    manager.FillComponentDescriptions(descriptions);
    ComboBox_PCBComponent->clear();
    for (const std::string& d : descriptions)
        ComboBox_PCBComponent->addItem(Q(d));
    // The previous choice when it is still offered, else the first candidate (the one that carries
    // this FPGA project comes first), so a board opened with the panel links at once.
    const int index = ComboBox_PCBComponent->findText(previous);
    // For example, if the previous text is still offered at index 2, index 2 is kept. If it is
    // gone and three descriptions exist, index 0 is chosen. With no descriptions the index is -1
    // and the next line disables the box.
    ComboBox_PCBComponent->setCurrentIndex(index >= 0 ? index : (descriptions.empty() ? -1 : 0));
    ComboBox_PCBComponent->setEnabled(!descriptions.empty());
}

void THardDevicePinsPanel::RelinkBoardComponent(bool refillBox) {
    // The relink runs with live update switched off, and live update is switched back on
    // afterwards only if it was on. Notifications are ignored only inside the inner block.
    const bool live = CheckBox_LiveUpdate->isChecked();
    if (live) {
        CheckBox_LiveUpdate->setChecked(false);
        LiveUpdateClicked(false);
    }
    {
        TFlagScope ignoring(IgnoreNotifications);
        RebuildPCBComponentLinksRequired = refillBox;
        InvalidateLinks();
        Rebuild();
    }
    // The flag is restored so that later rebuilds refill the box again.
    RebuildPCBComponentLinksRequired = true;
    if (live) {
        CheckBox_LiveUpdate->setChecked(true);
        LiveUpdateClicked(true);
    }
}

void THardDevicePinsPanel::ReceiveNotification(com::DispatchPtr notification) {
    const INotification note(notification);
    std::string kind;
    int32_t code = 0;
    try {
        kind = note.KindText();
        code = note.Code();
    } catch (const std::exception&) {
        return; // not a notification this panel can read
    }
    // A document notification whose server document cannot be read, or is empty, is dropped.
    if (Same(kind, "korvath.vexlo.document")) {
        if (IgnoreNotifications) return;
        IServerDocument document;
        try {
            document = note.ServerDocument();
        } catch (const std::exception&) {
        }
        if (!document.Assigned()) return;
        // The flag is held during handling, so notifications that arrive from within
        // HandleDocumentNotification are not handled reentrantly.
        TFlagScope handling(IgnoreNotifications);
        HandleDocumentNotification(code, document.FileName(), document.Kind());
        return;
    }
    if (Same(kind, "korvath.vexlo.tarsen")) {
        // The same notification object delivered twice in a row is acted on once. It is compared
        // by pointer, and it is stored only when the early return was not taken.
        if (IgnoreNotifications || notification.get() == FPrevNotification.get()) return;
        {
            TFlagScope handling(IgnoreNotifications);
            // Code 6 concerns a generic device's description; this panel's device has its own.
            if (code == 3 && RebuildRequired) Rebuild();
        }
        FPrevNotification = std::move(notification);
    }
}

void THardDevicePinsPanel::HandleDocumentNotification(int32_t code, const std::string& file,
                                                      const std::string& kind) {
    const IWorkspace workspace = HostWorkspace();
    if (!workspace.Assigned()) return;
    std::string fpgaProject, pcbProject; // paths of the projects concerned
    IDesignDocument document;
    // Records the project path under the kind it matches. Any other kind records nothing.
    const auto classify = [&](const IDesignProject& project, const std::string& projectKind) {
        if (!project.Assigned()) return;
        if (Same(projectKind, "FPGAPROJECT")) fpgaProject = project.FullPath();
        if (Same(projectKind, "PCBPROJECT")) pcbProject = project.FullPath();
    };
    if (Same(kind, "FPGAPROJECT") || Same(kind, "PCBPROJECT") || Same(kind, "EMBEDDEDPROJECT")) {
        const IDesignProject project(workspace.ProjectByPath(file));
        // A project the host has just closed is no longer in the workspace: its path still says it.
        if (Same(kind, "FPGAPROJECT")) fpgaProject = file;
        if (Same(kind, "PCBPROJECT")) pcbProject = file;
        (void)project;
    } else if (code == 6 || code == 7) {
        const IDesignDocument found = WorkspaceDocument(workspace, file);
        if (found.Assigned()) {
            const IDesignProject owner(found.OwningProject());
            if (owner.Assigned()) classify(owner, owner.Kind());
        }
    } else if ((code == 1 || code == 4 || code == 8) && (Same(kind, "SCH") || Same(kind, "PCB"))) {
        document = WorkspaceDocument(workspace, file);
    }
    // ours means the event concerns this panel's FPGA project or its linked board project.
    // linkedDocument means the design links point into that document.
    const bool ours = (!fpgaProject.empty() && FDesignLinks.IsFPGAProject(fpgaProject)) ||
                      (!pcbProject.empty() && FDesignLinks.IsBoardProject(pcbProject));
    const bool linkedDocument =
        document.Assigned() && FDesignLinks.DocumentLinks.contains(document.FileName());
    switch (code) {
    case 1: {
        // Code 1 invalidates only when the board document belongs to the project of the component
        // chosen in the box. A PCB from any other project leaves the links alone.
        const TPCBComponentInfo* info =
            FDesignLinks.FPCBComponentInfoManager.GetPCBComponentInfoFromDescription(
                ComboBox_PCBComponent->currentText().toStdString());
        if (document.Assigned() && info && Same(document.Kind(), "PCB")) {
            const IDesignProject owner(document.OwningProject());
            if (owner.Assigned() && Same(owner.FullPath(), info->FProjectPath)) InvalidateLinks();
        }
        break;
    }
    case 4:
    case 8:
        if (ours || linkedDocument) InvalidateLinks();
        break;
    case 6:
        // The FPGA level is resolved again when the links are stale or no FPGA project is set.
        // ours was computed before that, so the same test is run again below.
        if (RebuildRequired || !FDesignLinks.FPGALevel_Project.Assigned())
            FDesignLinks.ResolveFPGALevel(FPGAProjectPath, HostSchServer().Assigned());
        if ((!fpgaProject.empty() && FDesignLinks.IsFPGAProject(fpgaProject)) ||
            (!pcbProject.empty() && FDesignLinks.IsBoardProject(pcbProject)))
            InvalidateLinks();
        // Unlike codes 4, 7 and 8, a code 6 event rebuilds at once. This includes links that an
        // earlier event invalidated.
        if (RebuildRequired) Rebuild();
        break;
    case 7:
        if (ours) InvalidateLinks();
        break;
    default:
        break;
    }
}

bool THardDevicePinsPanel::LiveUpdateNet(com::DispatchPtr net, bool enabled) {
    // Walks only the top-level pin rows, reading each row's link pointer from eRole_Link. A pin
    // with several net links to the net is set once per match, and remembered levels are kept. The
    // viewport repaints once at the end, and only when some pin matched.
    bool matched = false;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
        auto* link =
            reinterpret_cast<TScanPinLink*>(Tree()->topLevelItem(i)->data(0, eRole_Link).value<quintptr>());
        if (!link) continue;
        for (const auto& netLink : link->NetLinks) {
            if (netLink->TargetNet.Get() != net.get()) continue;
            SetLinkEnabled(*link, enabled, false);
            matched = true;
        }
    }
    if (matched) Tree()->viewport()->update();
    return matched;
}

} // namespace tarsen
