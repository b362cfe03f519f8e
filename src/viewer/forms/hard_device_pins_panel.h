// THardDevicePinsPanel: every boundary-scan pin of one device on the host's JTAG chain with its
// boundary cells, its driver pin data and its live level, captured ten times a second while "Live
// Update" is on; the device's boundary-scan description in a drop-down; the symbol and footprint
// pictures beside the list, cross-probing pin selections both ways.
#pragma once

#include "jtag/jtag_holders.h"
#include "viewer/design_links.h"
#include "viewer/forms/pins_panel_slot.h"
#include "viewer/pin_view_painter.h"
#include "viewer/pins_panel_columns.h"
#include "viewer/pins_panel_delegates.h"
#include "viewer/scan_pin_links.h"

#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarsen {

class TBandedTreeList;
class TCollapseSection;

class THardDevicePinsPanelView;

class THardDevicePinsPanel : public QWidget, public TViewerPinsPanel {
public:
    THardDevicePinsPanel(ITarsenDevice device, IJTagDevice jtagDevice, QWidget* parent = nullptr);
    ~THardDevicePinsPanel() override;

    void SetProjectDetails(const std::string& projectPath, const std::string& target) override;
    void SetState_Controls() override;
    void SetVisible() override;
    void SetHidden() override;
    // Project and document events invalidate and rebuild the links (hard_device_pins_panel_links.cpp).
    void ReceiveNotification(com::DispatchPtr notification) override;
    // Live update of the pins whose net links reach that net; false when none does.
    bool LiveUpdateNet(com::DispatchPtr net, bool enabled) override;
    QWidget* Widget() override { return this; }
    // The host's view of this panel, registered with the client under PanelName() by the create routine.
    void RegisterView();
    int GetPreferredWidth() const;
    int GetPreferredHeight() const;

    // A tick of a host timer; runs a pass when it is this panel's capture timer and the links are valid.
    void TimerCall(uint32_t timerId);
    // One pass: capture, values into the list, highlighted pins to the pictures.
    void ScanPinStates();
    void InvalidateLinks();
    void Rebuild();
    // The board component chosen anew: relinks; "Rebuild Links" also refills the component box.
    void RelinkBoardComponent(bool refillBox);
    const TDesignLinks& DesignLinks() const { return FDesignLinks; }
    // Pins selected in a picture: select their rows, echo the list to the other picture.
    void SelectPinsFromSchematic(const std::string& pinList);
    void SelectPinsFromFootprint(const std::string& pinList);
    // The pictures (owned); either may be empty.
    void SetPainters(std::unique_ptr<TPinViewPainter> symbol, std::unique_ptr<TPinViewPainter> footprint);

    const TScanPinLinks& Links() const { return FLinks; }
    bool IsRebuildRequired() const { return RebuildRequired; }
    uint32_t CaptureTimerId() const { return ScanPinTimerID; }
    bool CaptureTimerEnabled() const { return FTimerEnabled; }
    const std::string& PanelName() const { return FPanelName; }
    const TPinsColumnChecks& ColumnChecks() const { return FColumnChecks; }
    // The panel's dispatch identity: timer calls and pin selections from the pictures come in here.
    com::IDispatch* Dispatch() const { return FDispatch.get(); }
    // The pin row of a link; none when the link has no row.
    QTreeWidgetItem* RowOf(const TScanPinLink& link) const;
    // The description field of the "BSDL Information" drop-down with that caption; none if unknown.
    QLineEdit* DescriptionField(const QString& caption) const;

    // Controls.
    QLabel* Label_TopLevelDocument = nullptr;
    QLineEdit* Edit_TopLevelDocument = nullptr;
    QToolButton* Button_BSDLInformation = nullptr;
    QWidget* Panel_BSDLInformation = nullptr;
    QLabel* Label_PCBComponentLink = nullptr;
    QComboBox* ComboBox_PCBComponent = nullptr;
    QPushButton* Button_RebuildLinks = nullptr;
    TBandedTreeList* TreeList_Pins = nullptr;
    QSplitter* Splitter_Vertical = nullptr;   // pins | pictures
    QSplitter* Splitter_Horizontal = nullptr; // list area | bottom bar
    QWidget* Panel_Pins = nullptr;
    QWidget* Panel_Symbols = nullptr;
    TCollapseSection* Section_SchSymbol = nullptr;
    TCollapseSection* Section_PCBFootprint = nullptr;
    QLabel* Panel_SchNotFound = nullptr;
    QLabel* Panel_PCBNotFound = nullptr;
    QWidget* Panel_Bottom = nullptr;
    QPushButton* Button_Update = nullptr;
    QCheckBox* CheckBox_LiveUpdate = nullptr;
    QCheckBox* CheckBox_HideUnassigned = nullptr;
    QCheckBox* CheckBox_AutoInstall = nullptr;
    QMenu* PopupMenu_Pins = nullptr;
    QMenu* MenuItem_HideShowColumn = nullptr;
    std::array<QAction*, ePinsColumn_Count> MenuItem_Columns{}; // none for the value column
    QAction* MenuItem_EnableSelected = nullptr;
    QAction* MenuItem_DisableSelected = nullptr;
    QAction* MenuItem_EnableAll = nullptr;
    QAction* MenuItem_DisableAll = nullptr;
    QAction* MenuItem_ClearSelections = nullptr;

    // Data roles of a row's first cell.
    enum TRole { eRole_Link = Qt::UserRole + 1, eRole_Cell };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* Tree() const;
    void BuildForm();
    void BuildDescriptionPanel();
    void BuildPopupMenu();
    void LoadSettings();
    void SaveSettings() const;
    void ApplyColumnVisibility();
    void UpdateDesignParameterEntries();
    void BuildScanPinLinks();
    void FillComponentBox();
    void HandleDocumentNotification(int32_t code, const std::string& file, const std::string& kind);
    void RebuildIgnoringNotifications();
    void AddPinRow(TScanPinLink& link);
    QTreeWidgetItem* AddCellRow(QTreeWidgetItem* parent, const QString& caption, const IBoundaryCell& cell);
    void SetRowEnabled(QTreeWidgetItem* row, bool enabled);
    void SetLinkEnabled(TScanPinLink& link, bool enabled, bool forgetLastValue);
    void ShowEnabledPinsOnly();
    void HandleSelectionChanges();
    void SelectPinsFrom(const std::string& pinList, TPinViewPainter* echoTo);
    void LiveUpdateClicked(bool checked);
    void EnableCaptureTimer(bool enabled);
    void PopupMenuAboutToShow();
    std::vector<TScanPinLink*> SelectedLinks() const;
    std::vector<QTreeWidgetItem*> PinRows() const;
    void RefreshPictures();
    bool BSDLFileExists() const;
    void WriteValue(QTreeWidgetItem* row, int32_t value);

    std::unique_ptr<TPinsPanelDispatch> FDispatch; // the three delegates behind one identity
    ITarsenDevice FTarsenDevice;
    IJTagDevice JTagDevice;
    IBSDLEntity BSDLEntity;
    IDeviceInformation FDeviceInformation;
    TScanPinLinks FLinks;
    TDesignLinks FDesignLinks;
    bool RebuildPCBComponentLinksRequired = true;
    std::vector<IBoundaryCell> CellWrappers;
    // The rows whose value a pass may rewrite, in row order, with what gives their level.
    struct TValueRow {
        QTreeWidgetItem* Row;
        TScanPinLink* Link; // the pin the row belongs to
        IBoundaryCell Cell; // empty for a pin row
    };
    std::vector<TValueRow> FValueRows;
    TPinsColumnChecks FColumnChecks;
    std::map<QString, QLineEdit*> FDescriptionFields;

    std::string FPGAProjectPath, Target;
    std::string FPanelName;
    std::string FSchLibraryPath, FFootprintName, FDatafilePath;
    bool RebuildRequired = false;
    bool IgnoreNotifications = false;
    bool FHasSelectionChangesToHandle = false;
    bool FFillingRows = false;
    uint32_t ScanPinTimerID = 0;
    bool FTimerEnabled = false;
    QTimer* FOwnTimer = nullptr; // the capture timer when the host has no timer manager
    std::unique_ptr<TPinViewPainter> FSchSymbol, FPCBFootprint;
    com::DispatchPtr FPrevNotification;
    com::ComPtr<THardDevicePinsPanelView> FView;
};

} // namespace tarsen
