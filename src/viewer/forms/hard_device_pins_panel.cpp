/*
 * Shows a JTAG device's boundary-scan pins as a Qt panel: a sortable tree of pin rows with their
 * cell rows, a popup of the BSDL description, and schematic-symbol and footprint pictures of the
 * device. A capture timer, either the host's or the panel's own, calls ScanPinStates, which
 * captures pin states, writes values into the rows listed in FValueRows, highlights pins in the
 * pictures and hands the links to FDesignLinks for design updates. Rows refer to their
 * TScanPinLink through a stored pointer, and SetState_Controls rebuilds the whole tree from
 * FLinks. Selection flows both ways: a selection in the tree is sent to both pictures on key or
 * mouse release, and a selection in one picture selects the rows and is echoed to the other
 * picture. FFillingRows marks changes made by code so the itemChanged handler ignores them.
 */
#include "viewer/forms/hard_device_pins_panel.h"

#include "bsdl/bsdl_entity.h"
#include "controls/banded_tree_list.h"
#include "controls/collapse_section.h"
#include "host/client.h"
#include "host/gui_manager.h"
#include "host/options_manager.h"
#include "host/timer_manager.h"
#include "viewer/forms/hard_device_pins_panel_view.h"
#include "viewer/forms/pcb_footprint_painter.h"
#include "viewer/forms/pin_value_delegate.h"
#include "viewer/forms/sch_component_painter.h"
#include "viewer/pin_view_hosts.h"
#include "viewer/pin_view_models.h"
#include "viewer/pins_panel_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <functional>
#include <utility>

namespace tarsen {

namespace {

// One capture every 100 ms, used both for the host timer registration and for the panel's own
// QTimer.
constexpr int kCaptureIntervalMs = 100;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The shared image list's pictures of a pin row (19) and a cell row (41), drawn here.
const QIcon& RowImage(bool pinRow) {
    // Both pictures are drawn once on the first call and shared by every panel; index 0 is the
    // cell picture and index 1 the pin picture.
    static const QIcon images[2] = {[] {
                                        QPixmap cell(12, 12);
                                        cell.fill(Qt::transparent);
                                        QPainter p(&cell);
                                        p.setPen(QColor(0x50, 0x60, 0x80));
                                        p.drawRect(2, 2, 7, 7);
                                        p.drawLine(4, 5, 7, 5);
                                        return QIcon(cell);
                                    }(),
                                    [] {
                                        QPixmap pin(12, 12);
                                        pin.fill(Qt::transparent);
                                        QPainter p(&pin);
                                        p.setBrush(QColor(0x90, 0x90, 0x98));
                                        p.setPen(QColor(0x40, 0x40, 0x48));
                                        p.drawRect(1, 3, 10, 5);
                                        return QIcon(pin);
                                    }()};
    return images[pinRow ? 1 : 0];
}

// The host's timer manager; empty for a host that has none (its client does not know the member).
ITimerManager CaptureTimers() {
    try {
        return HostTimerManager();
    } catch (const std::exception&) {
        return {};
    }
}

QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A label that reports a click (the not-found notices retry on one).
class TClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left-button release runs OnClick, and the base handler still runs so the label
        // keeps its normal behaviour.
        if (event->button() == Qt::LeftButton && OnClick) OnClick();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace

THardDevicePinsPanel::THardDevicePinsPanel(ITarsenDevice device, IJTagDevice jtagDevice, QWidget* parent)
    : QWidget(parent), FTarsenDevice(std::move(device)), JTagDevice(std::move(jtagDevice)) {
    // The dispatch object is created first because both painters and the host timer registration
    // receive its pointer.
    FDispatch = std::make_unique<TPinsPanelDispatch>(
        TPinsPanelHandlers{[this](uint32_t id) { TimerCall(id); },
                           [this](const std::string& list) { SelectPinsFromSchematic(list); },
                           [this](const std::string& list) { SelectPinsFromFootprint(list); }});
    // BuildForm must run before LoadSettings, which reads the column menu entries that
    // BuildPopupMenu creates.
    BuildForm();
    LoadSettings();
    ApplyColumnVisibility();
    // winId() gives each panel a distinct name; in Qt asking for it also turns the widget into a
    // native window.
    FPanelName = "HardDeviceViewer_PinPanels_" + std::to_string(static_cast<unsigned long long>(winId()));
    // The footprint painter registers its listener while still held here and is then moved into
    // FPCBFootprint.
    auto footprint = std::make_unique<TPCBFootprintPainter>(Section_PCBFootprint->Content());
    footprint->RegisterSelectionChangedListener(FDispatch.get());
    FSchSymbol = std::make_unique<TSchComponentPainter>(Section_SchSymbol->Content(), FDispatch.get());
    FPCBFootprint = std::move(footprint);

    // Without a JTAG device, BSDLEntity and FDeviceInformation stay unassigned; SetState_Controls
    // and ScanPinStates then return at once.
    if (JTagDevice.Assigned()) {
        BSDLEntity = IBSDLEntity(JTagDevice.Entity());
        FDeviceInformation = IDeviceInformation(JTagDevice.DeviceInformation());
        TreeList_Pins->SetBandCaption(0, "From JTAG Device: " + Q(JTagDevice.Description()));
    }

    // The capture timer, disabled until "Live Update" is checked. Without a host timer manager the
    // panel keeps its own, so live update works in any host.
    ITimerManager timers = CaptureTimers();
    if (timers.Assigned()) {
        ScanPinTimerID = timers.Register(FDispatch.get(), kCaptureIntervalMs, false);
    } else {
        FOwnTimer = new QTimer(this);
        FOwnTimer->setInterval(kCaptureIntervalMs);
        // Id 1 lets the own timer's ticks pass the id check in TimerCall.
        ScanPinTimerID = 1;
        connect(FOwnTimer, &QTimer::timeout, this, [this] { TimerCall(ScanPinTimerID); });
    }

    BuildScanPinLinks();
    resize(1200, height());
    UpdateDesignParameterEntries();
    if (FDeviceInformation.Assigned()) FDesignLinks.LoadDefaultIOStandard(FDeviceInformation.GetFamilyName());
    // Marks the board component links as needing a rebuild.
    RebuildPCBComponentLinksRequired = true;
}

THardDevicePinsPanel::~THardDevicePinsPanel() {
    // Only a panel whose view was registered undoes that registration: the view is detached and
    // the host client gets two calls by number, the second only when the first returns a non-null
    // pointer.
    if (FView) { // the destroy routine: the host forgets the view
        FView->Detach();
        THostObject client = HostClient();
        if (client.Assigned() && client.Call<com::DispatchPtr>(0x2A2, FPanelName))
            client.Call(0x2A3, FPanelName);
        FView.reset();
    }
    SaveSettings();
    // An own QTimer is a child of this widget and is deleted with it; only a host timer has to be
    // removed from the manager.
    if (!FOwnTimer) {
        ITimerManager timers = CaptureTimers();
        if (timers.Assigned()) timers.Remove(ScanPinTimerID);
    }
    FLinks.Clear();
}

QTreeWidget* THardDevicePinsPanel::Tree() const {
    return TreeList_Pins->Tree();
}

void THardDevicePinsPanel::BuildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // Top bar.
    auto* top = new QHBoxLayout;
    // The top bar: the FPGA top-level document, the BSDL information button and the PCB component
    // choice.
    Label_TopLevelDocument = new QLabel("FPGA Project Top Level Document", this);
    Edit_TopLevelDocument = new QLineEdit(this);
    Edit_TopLevelDocument->setReadOnly(true);
    Button_BSDLInformation = new QToolButton(this);
    Button_BSDLInformation->setText("BSDL Information");
    Button_BSDLInformation->setPopupMode(QToolButton::MenuButtonPopup);
    // Must follow the creation of Button_BSDLInformation, since the description panel is attached
    // to it as its menu.
    BuildDescriptionPanel();
    Label_PCBComponentLink = new QLabel("PCB Project And  Component Link", this);
    ComboBox_PCBComponent = new QComboBox(this);
    ComboBox_PCBComponent->setEditable(false);
    Button_RebuildLinks = new QPushButton("Rebuild Links", this);
    top->addWidget(Label_TopLevelDocument);
    top->addWidget(Edit_TopLevelDocument, 1);
    top->addWidget(Button_BSDLInformation);
    top->addWidget(Label_PCBComponentLink);
    top->addWidget(ComboBox_PCBComponent, 1);
    top->addWidget(Button_RebuildLinks);
    layout->addLayout(top);
    // The button relinks with true and a change of the combo box with false; both go through
    // RelinkBoardComponent.
    connect(Button_RebuildLinks, &QPushButton::clicked, this, [this] { RelinkBoardComponent(true); });
    connect(ComboBox_PCBComponent, &QComboBox::currentIndexChanged, this,
            [this] { RelinkBoardComponent(false); });

    // Pin list | pictures, over the bottom bar.
    Splitter_Horizontal = new QSplitter(Qt::Vertical, this);
    Splitter_Vertical = new QSplitter(Qt::Horizontal, Splitter_Horizontal);
    Panel_Pins = new QWidget(Splitter_Vertical);
    auto* pinsLayout = new QVBoxLayout(Panel_Pins);
    pinsLayout->setContentsMargins(0, 0, 0, 0);
    TreeList_Pins = new TBandedTreeList(Panel_Pins);
    pinsLayout->addWidget(TreeList_Pins);
    Panel_Symbols = new QWidget(Splitter_Vertical);
    auto* symbolsLayout = new QVBoxLayout(Panel_Symbols);
    symbolsLayout->setContentsMargins(0, 0, 0, 0);
    Section_SchSymbol = new TCollapseSection("Schematic Symbol", Panel_Symbols);
    Section_PCBFootprint = new TCollapseSection("PCB Footprint", Panel_Symbols);
    symbolsLayout->addWidget(Section_SchSymbol, 1);
    symbolsLayout->addWidget(Section_PCBFootprint, 1);
    // Each notice is added to its section's content layout, so that content must already have a
    // layout. A click retries RefreshPictures, for example after a library has been installed.
    auto makeNotice = [this](TCollapseSection* section) {
        auto* notice = new TClickableLabel(section->Content());
        notice->setWordWrap(true);
        notice->setAlignment(Qt::AlignCenter);
        notice->setAutoFillBackground(true);
        QPalette palette = notice->palette();
        palette.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF2)); // the instrument background
        notice->setPalette(palette);
        notice->OnClick = [this] { RefreshPictures(); };
        section->Content()->layout()->addWidget(notice);
        return notice;
    };
    Panel_SchNotFound = makeNotice(Section_SchSymbol);
    Panel_PCBNotFound = makeNotice(Section_PCBFootprint);
    Splitter_Vertical->addWidget(Panel_Pins);
    Splitter_Vertical->addWidget(Panel_Symbols);
    Splitter_Vertical->setStretchFactor(0, 3);
    Splitter_Vertical->setStretchFactor(1, 1);

    Panel_Bottom = new QWidget(Splitter_Horizontal);
    auto* bottom = new QHBoxLayout(Panel_Bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    Button_Update = new QPushButton("  &Update", Panel_Bottom);
    CheckBox_LiveUpdate = new QCheckBox("Live Update", Panel_Bottom);
    CheckBox_HideUnassigned = new QCheckBox("Hide Unassigned I/O Pins", Panel_Bottom);
    CheckBox_AutoInstall = new QCheckBox("Auto Install Component Library ", Panel_Bottom);
    bottom->addWidget(Button_Update);
    bottom->addWidget(CheckBox_LiveUpdate);
    bottom->addWidget(CheckBox_HideUnassigned);
    bottom->addWidget(CheckBox_AutoInstall);
    bottom->addStretch(1);
    Splitter_Horizontal->addWidget(Splitter_Vertical);
    Splitter_Horizontal->addWidget(Panel_Bottom);
    Splitter_Horizontal->setStretchFactor(0, 1);
    Splitter_Horizontal->setStretchFactor(1, 0);
    layout->addWidget(Splitter_Horizontal, 1);

    connect(Button_Update, &QPushButton::clicked, this, [this] { ScanPinStates(); });
    connect(CheckBox_LiveUpdate, &QCheckBox::clicked, this, [this](bool on) { LiveUpdateClicked(on); });
    connect(CheckBox_HideUnassigned, &QCheckBox::clicked, this, [this] { SetState_Controls(); });
    connect(CheckBox_AutoInstall, &QCheckBox::clicked, this, [this](bool on) {
        // Checking auto install retries the pictures only while a not-found notice is showing.
        if (on && (Panel_SchNotFound->isVisible() || Panel_PCBNotFound->isVisible())) RefreshPictures();
    });

    // The pin list.
    QTreeWidget* tree = Tree();
    QStringList bands;
    for (const char* caption : PinsBandCaptions)
        bands << caption;
    TreeList_Pins->SetBands(bands);
    // Bands group the columns; each column's band comes from the same PinsColumns table as its
    // caption, by index.
    tree->setColumnCount(ePinsColumn_Count);
    QStringList captions;
    for (size_t i = 0; i < PinsColumns.size(); ++i) {
        captions << PinsColumns[i].Caption;
        TreeList_Pins->SetColumnBand(int(i), PinsColumns[i].Band);
    }
    tree->setHeaderLabels(captions);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers); // only the check of a pin row edits
    tree->setUniformRowHeights(true);
    tree->header()->setSectionsMovable(true);
    // Section -1 shows no sort indicator, so rows keep their insertion order until a header is
    // clicked.
    tree->header()->setSortIndicator(-1, Qt::AscendingOrder);
    tree->setSortingEnabled(true);
    tree->header()->setSectionResizeMode(ePinsColumn_Value, QHeaderView::Fixed);
    // Wide enough for "Toggling" beside its marker.
    tree->setColumnWidth(ePinsColumn_Value, 84);
    tree->setItemDelegateForColumn(ePinsColumn_Value, new TPinValueDelegate(tree));
    tree->setColumnWidth(ePinsColumn_EnableLiveUpdate, 130);
    tree->setColumnWidth(ePinsColumn_PinName, 170);
    tree->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Filtering both the tree and its viewport catches key releases on the tree and mouse releases
    // and context menus on the viewport.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // A selection change only sets a flag; the pictures are updated on the next key or mouse
    // release in eventFilter, so a drag selection is sent once.
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { FHasSelectionChangesToHandle = true; });
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        // itemChanged also fires for texts set by code. FFillingRows and the column test drop
        // those changes, and comparing with UpdateEnabled() ignores a repeated check state.
        if (FFillingRows || column != ePinsColumn_EnableLiveUpdate) return;
        auto* link = reinterpret_cast<TScanPinLink*>(row->data(0, eRole_Link).value<quintptr>());
        if (!link) return;
        const bool on = row->checkState(ePinsColumn_EnableLiveUpdate) == Qt::Checked;
        if (on == link->UpdateEnabled()) return;
        // A checkbox toggle keeps LastValue, unlike "Enable Selected", which resets it to -1.
        SetLinkEnabled(*link, on, false);
        ShowEnabledPinsOnly();
        Tree()->viewport()->update();
    });
    BuildPopupMenu();
}

void THardDevicePinsPanel::BuildDescriptionPanel() {
    // The panel has no parent here; setDefaultWidget below hands it to the QWidgetAction, which
    // owns it from then on.
    Panel_BSDLInformation = new QWidget;
    auto* layout = new QHBoxLayout(Panel_BSDLInformation);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto group = [&](const QString& title, const QStringList& fields, const QString& initial,
                     bool monospaced) {
        auto* box = new QGroupBox(title, Panel_BSDLInformation);
        auto* form = new QFormLayout(box);
        for (const QString& field : fields) {
            auto* edit = new QLineEdit(initial, box);
            edit->setReadOnly(true);
            edit->setMinimumWidth(monospaced ? 260 : 160);
            if (monospaced) edit->setFont(fixed);
            form->addRow(field, edit);
            // Each field is stored under its caption. SetState_Controls looks captions up with
            // at(), so its caption list must match these exactly or it throws std::out_of_range.
            FDescriptionFields[field] = edit;
        }
        layout->addWidget(box);
    };
    group("General",
          {"Entity Name", "Clock Halt Mode", "Conformance", "Max Clock Speed", "Compliance",
           "Instruction Length", "Boundary Length", "BSDL Filename", "Pin Count", "ID-Code"},
          "", false);
    // Instruction fields show "Not Defined" until the first SetState_Controls, and they use a
    // fixed-width font.
    group("Instructions", {"SAMPLE", "EXTEST", "IDCODE", "USERCODE", "CLAMP", "HIGHZ"}, "Not Defined", true);
    group("TAP Controller Pins", {"TDI", "TDO", "TMS", "TCK", "TRST"}, "", false);
    auto* menu = new QMenu(Button_BSDLInformation);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(Panel_BSDLInformation);
    menu->addAction(action);
    Button_BSDLInformation->setMenu(menu);
    // Clicking the main part of the button also opens the menu, not only the arrow.
    connect(Button_BSDLInformation, &QToolButton::clicked, Button_BSDLInformation, &QToolButton::showMenu);
}

QLineEdit* THardDevicePinsPanel::DescriptionField(const QString& caption) const {
    const auto it = FDescriptionFields.find(caption);
    return it == FDescriptionFields.end() ? nullptr : it->second;
}

void THardDevicePinsPanel::BuildPopupMenu() {
    PopupMenu_Pins = new QMenu(this);
    MenuItem_HideShowColumn = PopupMenu_Pins->addMenu("Hide/Show Column...");
    for (size_t i = 0; i < PinsColumns.size(); ++i) {
        // Columns with an empty menu text get no entry, and their MenuItem_Columns slot stays
        // null. LoadSettings and SaveSettings skip such slots, but UpdateDesignParameterEntries
        // uses the slots of the three design-parameter columns directly, so those must have
        // entries.
        if (!*PinsColumns[i].MenuEntry) continue;
        QAction* entry = MenuItem_HideShowColumn->addAction(PinsColumns[i].MenuEntry);
        entry->setCheckable(true);
        entry->setChecked(PinsColumns[i].CheckedAtStart);
        MenuItem_Columns[i] = entry;
        const auto column = TPinsColumn(i);
        connect(entry, &QAction::triggered, this, [this, column](bool checked) {
            FColumnChecks.Checked[size_t(column)] = checked;
            // The pin number's entry applies at the next refill of the list.
            if (column != ePinsColumn_PinNumber) ApplyColumnVisibility();
        });
    }
    PopupMenu_Pins->addSeparator();
    // Selected pins are enabled or disabled with LastValue reset to -1, so the next capture pushes
    // them to the design even when their value is unchanged.
    auto setSelected = [this](bool on) {
        for (TScanPinLink* link : SelectedLinks())
            SetLinkEnabled(*link, on, true);
        ShowEnabledPinsOnly();
        Tree()->viewport()->update();
    };
    auto setAll = [this](bool on) {
        // Only top-level rows are pin rows with a link pointer; cell rows are their children and
        // are not visited.
        for (QTreeWidgetItem* row : PinRows()) {
            auto* link = reinterpret_cast<TScanPinLink*>(row->data(0, eRole_Link).value<quintptr>());
            SetLinkEnabled(*link, on, false);
        }
        ShowEnabledPinsOnly();
        Tree()->viewport()->update();
    };
    MenuItem_EnableSelected =
        PopupMenu_Pins->addAction("&Enable Selected", this, [setSelected] { setSelected(true); });
    MenuItem_DisableSelected =
        PopupMenu_Pins->addAction("&Disable Selected", this, [setSelected] { setSelected(false); });
    MenuItem_EnableAll = PopupMenu_Pins->addAction("Enable &All", this, [setAll] { setAll(true); });
    MenuItem_DisableAll = PopupMenu_Pins->addAction("Disa&ble All", this, [setAll] { setAll(false); });
    PopupMenu_Pins->addSeparator();
    MenuItem_ClearSelections = PopupMenu_Pins->addAction("Clear Selections", this, [this] {
        Tree()->clearSelection();
        FHasSelectionChangesToHandle = false;
        if (FSchSymbol) FSchSymbol->ShowPinsAsSelected("");
        if (FPCBFootprint) FPCBFootprint->ShowPinsAsSelected("");
    });
    connect(PopupMenu_Pins, &QMenu::aboutToShow, this, [this] { PopupMenuAboutToShow(); });
}

void THardDevicePinsPanel::PopupMenuAboutToShow() {
    const QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
    // Cell rows store no link, so their data reads as 0; the enable and disable entries need at
    // least one real pin row in the selection.
    const bool pinRowSelected = std::any_of(selected.begin(), selected.end(), [](QTreeWidgetItem* row) {
        return row->data(0, eRole_Link).value<quintptr>() != 0;
    });
    MenuItem_EnableSelected->setEnabled(pinRowSelected);
    MenuItem_DisableSelected->setEnabled(pinRowSelected);
    MenuItem_ClearSelections->setEnabled(!selected.isEmpty());
}

void THardDevicePinsPanel::LoadSettings() {
    IOptionsManager manager = HostOptionsManager();
    IOptionsReader reader =
        manager.Assigned() ? manager.GetOptionsReader(kPinsPanelSettingsServer) : IOptionsReader();
    // Without an options manager or reader every setting takes its default. The column keys are
    // the menu texts, so renaming an entry loses its saved state.
    auto read = [&](const char* key, bool byDefault) {
        return reader.Assigned() ? reader.ReadBoolean(kPinsPanelSettingsSection, key, byDefault) : byDefault;
    };
    CheckBox_AutoInstall->setChecked(read(kPinsPanelAutoInstallKey, true));
    for (size_t i = 0; i < PinsColumns.size(); ++i) {
        if (!MenuItem_Columns[i]) continue;
        FColumnChecks.Checked[i] = read(PinsColumns[i].MenuEntry, PinsColumns[i].CheckedAtStart);
        MenuItem_Columns[i]->setChecked(FColumnChecks.Checked[i]);
    }
}

void THardDevicePinsPanel::SaveSettings() const {
    IOptionsManager manager = HostOptionsManager();
    if (!manager.Assigned()) return;
    IOptionsWriter writer = manager.GetOptionsWriter(kPinsPanelSettingsServer);
    if (!writer.Assigned()) return;
    writer.WriteBoolean(kPinsPanelSettingsSection, kPinsPanelAutoInstallKey,
                        CheckBox_AutoInstall->isChecked());
    for (size_t i = 0; i < PinsColumns.size(); ++i)
        if (MenuItem_Columns[i])
            writer.WriteBoolean(kPinsPanelSettingsSection, PinsColumns[i].MenuEntry,
                                FColumnChecks.Checked[i]);
}

void THardDevicePinsPanel::ApplyColumnVisibility() {
    // Whether a column shows is decided by FColumnChecks, from both the menu checks and whether
    // the design-parameter columns are allowed.
    for (int i = 0; i < ePinsColumn_Count; ++i)
        Tree()->setColumnHidden(i, !FColumnChecks.IsVisible(TPinsColumn(i)));
}

void THardDevicePinsPanel::UpdateDesignParameterEntries() {
    // The I/O standard, slew rate and drive strength columns and their menu entries exist only
    // while an FPGA project path is set.
    FColumnChecks.DesignParameterEntriesVisible = !FPGAProjectPath.empty();
    for (TPinsColumn c : {ePinsColumn_IOStandard, ePinsColumn_SlewRate, ePinsColumn_DriveStrength})
        MenuItem_Columns[c]->setVisible(FColumnChecks.DesignParameterEntriesVisible);
    ApplyColumnVisibility();
}

void THardDevicePinsPanel::BuildScanPinLinks() {
    // FValueRows is cleared before FLinks is rebuilt because its entries hold pointers to the old
    // links.
    FValueRows.clear();
    FLinks.Build(BSDLEntity, FDeviceInformation);
}

void THardDevicePinsPanel::SetProjectDetails(const std::string& projectPath, const std::string& target) {
    // Setting the same project and target again, ignoring case, does nothing, so links are not
    // rebuilt needlessly.
    if (QString::compare(Q(projectPath), Q(FPGAProjectPath), Qt::CaseInsensitive) == 0 &&
        QString::compare(Q(target), Q(Target), Qt::CaseInsensitive) == 0)
        return;
    FPGAProjectPath = projectPath;
    Target = target;
    UpdateDesignParameterEntries();
    InvalidateLinks();
    // IgnoreNotifications stays set for the whole Rebuild and is cleared after it.
    IgnoreNotifications = true;
    Rebuild();
    IgnoreNotifications = false;
}

QTreeWidgetItem* THardDevicePinsPanel::AddCellRow(QTreeWidgetItem* parent, const QString& caption,
                                                  const IBoundaryCell& cell) {
    auto* row = new QTreeWidgetItem(parent);
    // Cell rows cannot be checked; only pin rows carry the live-update check.
    row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
    row->setText(ePinsColumn_PinName, caption + QString::number(cell.GetCellNumber()));
    row->setText(ePinsColumn_Direction, Q(cell.GetPortId()));
    row->setText(ePinsColumn_Type, Q(CellKindName(cell.GetCellKind())));
    row->setText(ePinsColumn_EnableLiveUpdate, "None");
    // The index is read before push_back, so it equals the cell's position in CellWrappers; the
    // first cell row stores 0.
    row->setData(0, eRole_Cell, qlonglong(CellWrappers.size()));
    row->setIcon(ePinsColumn_PinName, RowImage(false));
    CellWrappers.push_back(cell);
    return row;
}

void THardDevicePinsPanel::AddPinRow(TScanPinLink& link) {
    const IScanPin& pin = link.ScanPin();
    auto* row = new QTreeWidgetItem(Tree());
    link.TreeNode = row;
    // The row holds the link's address and the link holds the row, so a link must outlive its row;
    // SetState_Controls clears the tree and resets TreeNode before refilling.
    row->setData(0, eRole_Link, quintptr(&link));
    // -1 marks a pin row as having no cell; cell rows store their index in CellWrappers.
    row->setData(0, eRole_Cell, qlonglong(-1));
    std::string name = pin.GetPinName();
    row->setText(ePinsColumn_Direction, Q(PinDirectionName(pin.GetDirection())));
    row->setText(ePinsColumn_Type, Q(PinKindName(pin.GetKind())));
    if (const IDevicePin& device = link.DevicePin(); device.Assigned()) {
        row->setText(ePinsColumn_IOBank, Q(device.GetIOBank()));
        row->setText(ePinsColumn_IOPin, TrueFalse(device.GetIsIOPin()));
        row->setText(ePinsColumn_VREFPin, TrueFalse(device.GetIsVREFPin()));
        row->setText(ePinsColumn_ClockPin, TrueFalse(device.GetIsCLKPin()));
        row->setText(ePinsColumn_ConfigPin, TrueFalse(device.GetIsSpecialPin()));
    }
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(ePinsColumn_EnableLiveUpdate, link.UpdateEnabled() ? Qt::Checked : Qt::Unchecked);
    row->setText(ePinsColumn_EnableLiveUpdate, TrueFalse(link.UpdateEnabled()));
    row->setText(ePinsColumn_PinNumber, Q(link.PinNumber_Full()));
    row->setText(ePinsColumn_PortName, Q(link.NetName_FPGA));
    row->setText(ePinsColumn_PortDirection, Q(link.PortDirection));
    row->setText(ePinsColumn_IOStandard, Q(link.IOStandard));
    row->setText(ePinsColumn_SlewRate, Q(link.SlewRate));
    row->setText(ePinsColumn_DriveStrength, Q(link.DriveStrength));
    row->setIcon(ePinsColumn_PinName, RowImage(true));
    // The pin's own value row has an empty cell, so ScanPinStates reads the pin's value for it.
    FValueRows.push_back({row, &link, IBoundaryCell()});

    const int32_t cells = pin.GetBoundaryCellCount();
    for (int32_t i = 0; i < cells; ++i) {
        const IBoundaryCell cell = pin.GetBoundaryCell(i);
        if (!cell.Assigned()) continue;
        QTreeWidgetItem* cellRow = AddCellRow(row, "Cell ", cell);
        FValueRows.push_back({cellRow, &link, cell});
        // A pin with no name is labelled with the port id of its first assigned cell.
        if (name.empty()) name = cell.GetPortId();
        // Control and target cells are added as children of the cell row, each with a value row of
        // its own.
        if (const IBoundaryCell control = cell.GetControlCell(); control.Assigned())
            FValueRows.push_back({AddCellRow(cellRow, "Control Cell ", control), &link, control});
        if (const IBoundaryCell target = cell.GetTargetCell(); target.Assigned())
            FValueRows.push_back({AddCellRow(cellRow, "Target Cell ", target), &link, target});
    }
    row->setText(ePinsColumn_PinName, Q(name));
    SetRowEnabled(row, link.UpdateEnabled());
}

void THardDevicePinsPanel::SetRowEnabled(QTreeWidgetItem* row, bool enabled) {
    // Disabled pins are greyed by taking the palette's disabled text brush for every column.
    const QBrush brush = enabled ? palette().brush(QPalette::Active, QPalette::Text)
                                 : palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < ePinsColumn_Count; ++i)
        row->setForeground(i, brush);
}

void THardDevicePinsPanel::SetLinkEnabled(TScanPinLink& link, bool enabled, bool forgetLastValue) {
    link.SetUpdateEnabled(enabled);
    // -1 never equals a captured value, so UpdateLinkedNets pushes this pin on the next pass.
    if (forgetLastValue) link.LastValue = -1;
    auto* row = static_cast<QTreeWidgetItem*>(link.TreeNode);
    if (!row) return;
    // std::exchange restores the previous flag afterwards, so a call made while SetState_Controls
    // is filling leaves the flag set.
    const bool filling = std::exchange(FFillingRows, true);
    row->setCheckState(ePinsColumn_EnableLiveUpdate, enabled ? Qt::Checked : Qt::Unchecked);
    row->setText(ePinsColumn_EnableLiveUpdate, TrueFalse(enabled));
    SetRowEnabled(row, enabled);
    FFillingRows = filling;
}

void THardDevicePinsPanel::SetState_Controls() {
    // Nothing is filled without a BSDL entity; the tree keeps its previous rows.
    if (!BSDLEntity.Assigned()) return;
    QTreeWidget* tree = Tree();
    tree->setUpdatesEnabled(false);
    const bool filling = std::exchange(FFillingRows, true);
    const bool sorting = tree->isSortingEnabled();
    // Sorting is switched off during the fill and restored afterwards; the header's sort is
    // applied after rows are added.
    tree->setSortingEnabled(false); // rows go in entity order; the person's sort is applied after
    tree->clear();
    FValueRows.clear();
    ApplyColumnVisibility();
    CellWrappers.clear();

    const TBSDLDescription d = DescribeEntity(BSDLEntity);
    const std::vector<std::pair<const char*, const std::string*>> fields = {
        {"Entity Name", &d.EntityName},
        {"Clock Halt Mode", &d.ClockHaltMode},
        {"Conformance", &d.Conformance},
        {"Max Clock Speed", &d.MaxClockSpeed},
        {"Compliance", &d.Compliance},
        {"Instruction Length", &d.InstructionLength},
        {"Boundary Length", &d.BoundaryLength},
        {"BSDL Filename", &d.BSDLFilename},
        {"Pin Count", &d.PinCount},
        {"ID-Code", &d.IdCode},
        {"SAMPLE", &d.SAMPLE},
        {"EXTEST", &d.EXTEST},
        {"IDCODE", &d.IDCODE},
        {"USERCODE", &d.USERCODE},
        {"CLAMP", &d.CLAMP},
        {"HIGHZ", &d.HIGHZ},
        {"TDI", &d.TDI},
        {"TDO", &d.TDO},
        {"TMS", &d.TMS},
        {"TCK", &d.TCK},
        {"TRST", &d.TRST}};
    for (const auto& [caption, value] : fields)
        FDescriptionFields.at(caption)->setText(Q(*value));

    // Every rebuild re-enables each shown pin and forgets all last values. With "Hide Unassigned"
    // on, pins without an FPGA port name get no row and are disabled.
    for (const auto& link : FLinks.UnSorted()) {
        link->TreeNode = nullptr;
        link->LastValue = -1;
        if (!CheckBox_HideUnassigned->isChecked() || !link->NetName_FPGA.empty()) {
            link->SetUpdateEnabled(true);
            AddPinRow(*link);
        } else {
            link->SetUpdateEnabled(false);
        }
    }
    tree->setSortingEnabled(sorting);
    FFillingRows = filling;
    tree->setUpdatesEnabled(true);

    // Clearing the symbol path forces RefreshPictures to resolve the models again.
    FSchLibraryPath.clear();
    RefreshPictures();
    const std::string reference = FDeviceInformation.Assigned() ? FDeviceInformation.GetDeviceName() : "";
    const int32_t chainIndex = FTarsenDevice.Assigned() ? FTarsenDevice.ChainIndex() : 0;
    setWindowTitle(Q(reference + " Pin States on JTAG " + std::to_string(chainIndex)));
}

void THardDevicePinsPanel::RefreshPictures() {
    const std::string reference = FDeviceInformation.Assigned() ? FDeviceInformation.GetDeviceName() : "";
    const std::string library = FDeviceInformation.Assigned() ? FDeviceInformation.GetLibraryName() : "";
    // The models are resolved only while one of the three paths is missing, after an optional
    // install of the device's library.
    if (FSchLibraryPath.empty() || FFootprintName.empty() || FDatafilePath.empty()) {
        const IIntegratedLibraryManager manager = HostIntegratedLibraryManager();
        if (CheckBox_AutoInstall->isChecked())
            InstallComponentLibrary(manager, library,
                                    FDeviceInformation.Assigned() ? FDeviceInformation.GetVendorName() : "",
                                    HostLibraryFolder());
        const TPinViewModels models = ResolvePinViewModels(manager, library, reference);
        FSchLibraryPath = models.SymbolLibraryPath;
        FFootprintName = models.FootprintName;
        FDatafilePath = models.DatafilePath;
    }
    const std::string tail = " cannot be found in installed libraries. Please install library " + library +
                             " and click here to try again.";
    Panel_SchNotFound->setText(Q("Schematic symbol with library reference " + reference + tail));
    Panel_PCBNotFound->setText(Q("Footprint model with library reference " + reference + tail));

    // The pins with an FPGA port, by numeric number in numeric-map order, and their port names.
    std::vector<std::string> assigned;
    std::vector<std::pair<std::string, std::string>> labels;
    for (const auto& [number, link] : FLinks.ByDesignator_Numeric())
        if (!link->NetName_FPGA.empty()) {
            assigned.push_back(number);
            labels.emplace_back(number, link->NetName_FPGA);
        }
    const std::string assignedList = JoinPinList(assigned);
    const bool hideUnassigned = CheckBox_HideUnassigned->isChecked();

    const bool haveSymbol = !FSchLibraryPath.empty();
    Panel_SchNotFound->setVisible(!haveSymbol);
    if (FSchSymbol) {
        if (haveSymbol) {
            FSchSymbol->Show();
            FSchSymbol->SetModel(reference, FSchLibraryPath);
            FSchSymbol->DrawModel();
            if (hideUnassigned) FSchSymbol->ShowSpecifiedPinsOnly(assignedList);
            FSchSymbol->RenameSpecifiedPins(JoinLabelList(labels));
        } else {
            FSchSymbol->Hide();
        }
    }
    // A footprint needs both its name and its datafile path.
    const bool haveFootprint = !FFootprintName.empty() && !FDatafilePath.empty();
    Panel_PCBNotFound->setVisible(!haveFootprint);
    if (FPCBFootprint) {
        if (haveFootprint) {
            FPCBFootprint->Show();
            FPCBFootprint->SetModel(FFootprintName, FDatafilePath);
            FPCBFootprint->DrawModel();
            if (hideUnassigned) FPCBFootprint->ShowSpecifiedPinsOnly(assignedList);
        } else {
            FPCBFootprint->Hide();
        }
    }
}

void THardDevicePinsPanel::WriteValue(QTreeWidgetItem* row, int32_t value) {
    const QString text = QString::number(value);
    // The value and its tooltip are written only when the text changes, so unchanged values cause
    // no item update.
    if (row->text(ePinsColumn_Value) != text) {
        row->setText(ePinsColumn_Value, text);
        row->setData(ePinsColumn_Value, Qt::ToolTipRole, Q(ValueMarkerText(value)));
    }
}

void THardDevicePinsPanel::TimerCall(uint32_t timerId) {
    // Ticks of other timers, and ticks while a rebuild is pending, are ignored.
    if (timerId != ScanPinTimerID || RebuildRequired) return;
    ScanPinStates();
}

void THardDevicePinsPanel::ScanPinStates() {
    // A hidden panel, or one with no BSDL entity, skips the capture entirely.
    if (!isVisible() || !BSDLEntity.Assigned()) return;
    try {
        JTagDevice.CapturePinStates(BSDLEntity.Get());
    } catch (const std::exception&) {
        return; // the device is gone for now: nothing to show, the next tick tries again
    }
    // A cell's level shows while its pin's live update is on.
    for (const TValueRow& v : FValueRows) {
        if (!v.Link->UpdateEnabled()) continue;
        WriteValue(v.Row, v.Cell.Assigned() ? v.Cell.GetCurrentValue() : v.Link->ScanPin().GetCurrentValue());
    }
    const std::string highlighted = FLinks.HighlightPinList();
    // Pictures are highlighted only in expanded sections.
    if (FSchSymbol && Section_SchSymbol->IsExpanded()) FSchSymbol->HighlightPins(highlighted);
    if (FPCBFootprint && Section_PCBFootprint->IsExpanded()) FPCBFootprint->HighlightPins(highlighted);
    // Design links are updated after the rows, from the same capture.
    FDesignLinks.UpdateLinkedNets(FLinks);
}

void THardDevicePinsPanel::EnableCaptureTimer(bool enabled) {
    FTimerEnabled = enabled;
    if (FOwnTimer) {
        enabled ? FOwnTimer->start() : FOwnTimer->stop();
        return;
    }
    ITimerManager timers = CaptureTimers();
    if (timers.Assigned()) timers.Enable(ScanPinTimerID, enabled);
}

void THardDevicePinsPanel::LiveUpdateClicked(bool checked) {
    if (!checked) {
        // Turning live update off resets the design objects and sets each LastValue to -1, so
        // turning it back on pushes every pin's value again.
        for (const auto& link : FLinks.UnSorted()) {
            link->ResetAllObjectsLiveHighlightValue();
            link->LastValue = -1;
        }
        // Nothing stays red in the pictures once live update is off.
        if (FSchSymbol) FSchSymbol->HighlightPins("");
        if (FPCBFootprint) FPCBFootprint->HighlightPins("");
    }
    EnableCaptureTimer(checked);
    if (const ISchServer sch = HostSchServer(); sch.Assigned()) {
        try {
            // The schematic server is told of the new state through a call by number; an exception
            // leaves the schematic without live values.
            sch.Call(0x7AC25, checked);
        } catch (const std::exception&) {
            // a schematic server without live mode shows no live values; the list still does
        }
    }
    FDesignLinks.SetPCBLiveHighlighting(checked);
    // When live update needs the FPGA project compiled first, the links are invalidated and a
    // pending rebuild runs just below.
    if (TDesignLinks::NeedsCompiling(FDesignLinks.FPGALevel_Project, FDesignLinks.FPGALevel_SCHDocument,
                                     checked))
        InvalidateLinks();
    if (RebuildRequired) RebuildIgnoringNotifications();
}

std::vector<QTreeWidgetItem*> THardDevicePinsPanel::PinRows() const {
    std::vector<QTreeWidgetItem*> rows;
    // Top-level items are exactly the pin rows.
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        rows.push_back(Tree()->topLevelItem(i));
    return rows;
}

std::vector<TScanPinLink*> THardDevicePinsPanel::SelectedLinks() const {
    std::vector<TScanPinLink*> links;
    for (QTreeWidgetItem* row : Tree()->selectedItems())
        if (auto* link = reinterpret_cast<TScanPinLink*>(row->data(0, eRole_Link).value<quintptr>()))
            links.push_back(link);
    return links;
}

QTreeWidgetItem* THardDevicePinsPanel::RowOf(const TScanPinLink& link) const {
    return static_cast<QTreeWidgetItem*>(link.TreeNode);
}

void THardDevicePinsPanel::ShowEnabledPinsOnly() {
    std::vector<std::string> numbers;
    // The check text is read rather than the link state; SetLinkEnabled keeps the two the same.
    for (QTreeWidgetItem* row : PinRows())
        if (row->text(ePinsColumn_EnableLiveUpdate) == "True")
            numbers.push_back(reinterpret_cast<TScanPinLink*>(row->data(0, eRole_Link).value<quintptr>())
                                  ->PinNumber_Numeric());
    const std::string list = JoinPinList(numbers);
    if (FSchSymbol) FSchSymbol->ShowSpecifiedPinsOnly(list);
    if (FPCBFootprint) FPCBFootprint->ShowSpecifiedPinsOnly(list);
}

void THardDevicePinsPanel::HandleSelectionChanges() {
    // Runs at most once per selection change, when eventFilter sees a release.
    if (!FHasSelectionChangesToHandle) return;
    FHasSelectionChangesToHandle = false;
    std::vector<std::string> numbers;
    for (TScanPinLink* link : SelectedLinks())
        numbers.push_back(link->PinNumber_Numeric());
    const std::string list = JoinPinList(numbers);
    if (FSchSymbol) FSchSymbol->ShowPinsAsSelected(list);
    if (FPCBFootprint) FPCBFootprint->ShowPinsAsSelected(list);
}

bool THardDevicePinsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Both key and mouse releases send a pending selection to the pictures.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease)
        HandleSelectionChanges();
    // A context menu on the viewport opens the pins menu at the cursor and is consumed.
    if (event->type() == QEvent::ContextMenu && watched == Tree()->viewport()) {
        PopupMenu_Pins->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void THardDevicePinsPanel::SelectPinsFrom(const std::string& pinList, TPinViewPainter* echoTo) {
    const TPinNumberSet numbers = ParsePinList(pinList);
    QTreeWidget* tree = Tree();
    // With the tree's signals blocked, itemSelectionChanged does not set the flag, so this
    // selection is not sent back to the picture it came from.
    const QSignalBlocker blocker(tree); // the list's own selection event stays quiet
    tree->setUpdatesEnabled(false);
    for (QTreeWidgetItem* row : PinRows()) {
        auto* link = reinterpret_cast<TScanPinLink*>(row->data(0, eRole_Link).value<quintptr>());
        const bool selected = numbers.count(link->PinNumber_Numeric()) > 0;
        row->setSelected(selected);
        // NoUpdate moves the current row without changing the selection, so the last selected row
        // becomes current.
        if (selected) tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    }
    tree->setUpdatesEnabled(true);
    tree->viewport()->update();
    // The other picture is told directly, so both pictures and the list show the same pins.
    if (echoTo) echoTo->ShowPinsAsSelected(pinList);
}

void THardDevicePinsPanel::SelectPinsFromSchematic(const std::string& pinList) {
    SelectPinsFrom(pinList, FPCBFootprint.get());
}

void THardDevicePinsPanel::SelectPinsFromFootprint(const std::string& pinList) {
    SelectPinsFrom(pinList, FSchSymbol.get());
}

void THardDevicePinsPanel::SetPainters(std::unique_ptr<TPinViewPainter> symbol,
                                       std::unique_ptr<TPinViewPainter> footprint) {
    // Replacing the painters drops the ones created by the constructor.
    FSchSymbol = std::move(symbol);
    FPCBFootprint = std::move(footprint);
}

void THardDevicePinsPanel::RegisterView() {
    THostObject client = HostClient();
    // A view is registered at most once, and only when the host has a client.
    if (!client.Assigned() || FView) return;
    // The view is given this panel; the destructor detaches it before the panel goes.
    FView = com::ComPtr<THardDevicePinsPanelView>(TReferencedObject::Create<THardDevicePinsPanelView>(this));
    client.Call(0x2A1, FPanelName, static_cast<com::IDispatch*>(FView.get()));
    IGUIManager gui = HostGUIManager();
    // The GUI manager receives the panel's preferred size with its name.
    if (gui.Assigned())
        gui.Call(0xA8, FPanelName, int32_t(GetPreferredWidth()), int32_t(GetPreferredHeight()));
}

bool THardDevicePinsPanel::BSDLFileExists() const {
    if (!FDeviceInformation.Assigned()) return false;
    const std::string path = TBSDLEntity::DetermineFullPath(FDeviceInformation.GetBSDLFilename(),
                                                            FDeviceInformation.GetVendorName(),
                                                            FDeviceInformation.GetFamilyName());
    // The file counts as present only when a full path is found for it.
    return !TBSDLEntity::FindFullBSDLPath(path).empty();
}

void THardDevicePinsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    try {
        // The BSDL button is re-checked on each show; an exception while looking for the file
        // disables it.
        Button_BSDLInformation->setEnabled(BSDLFileExists());
    } catch (const std::exception&) {
        Button_BSDLInformation->setEnabled(false); // a device that cannot say where its file is
    }
}

void THardDevicePinsPanel::SetVisible() {
    IGUIManager gui = HostGUIManager();
    // The host's panel state is updated before the widget itself is shown; SetHidden does the same
    // for hiding.
    if (gui.Assigned()) gui.ShowPanel(FPanelName, true);
    show();
}

void THardDevicePinsPanel::SetHidden() {
    IGUIManager gui = HostGUIManager();
    if (gui.Assigned()) gui.ShowPanel(FPanelName, false);
    hide();
}

int THardDevicePinsPanel::GetPreferredWidth() const {
    // Example: pins panel 900, handle 5 and pictures panel 300 give 900 + 5 + 300 + 12 = 1217.
    return Panel_Pins->width() + Splitter_Vertical->handleWidth() + Panel_Symbols->width() + 12;
}

int THardDevicePinsPanel::GetPreferredHeight() const {
    return Panel_Pins->height() + Splitter_Horizontal->handleWidth() + Panel_Bottom->height() + 12;
}

} // namespace tarsen
