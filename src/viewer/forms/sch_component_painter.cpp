/*
 * Shows a schematic component as one tab per part, each holding a painter view from the host's
 * schematic server with its window reparented into our tab. Parts are counted and their tabs built
 * only on the first SetComponent that finds parts. After that, a name or library change redraws
 * into the same views. FViews stays index-aligned with the tabs, so view i draws part i + 1, and
 * every pin call goes to each view that exists.
 */
#include "viewer/forms/sch_component_painter.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace tarsen {

namespace {

// The host window behind an external form, put into a holder of ours; none when it cannot be found.
QWidget* AdoptHostForm(const IHostExternalForm& form, QWidget* holder) {
    if (!form.Assigned()) return nullptr;
    QWidget* window = QWidget::find(WId(form.WindowHandle()));
    if (!window) return nullptr;
    // The holder must already have a layout; the part tabs create theirs before this is called.
    holder->layout()->addWidget(window);
    window->show();
    return window;
}

} // namespace

TSchComponentPainter::TSchComponentPainter(QWidget* parent, com::IDispatch* listener)
    : FTabSheetsHolder(new QTabWidget(parent)), FListener(listener) {
    // Tabs sit along the bottom edge of the widget.
    FTabSheetsHolder->setTabPosition(QTabWidget::South);
    if (parent->layout()) parent->layout()->addWidget(FTabSheetsHolder);
}

TSchComponentPainter::~TSchComponentPainter() {
    // The host's windows go back to the host, which frees them with their views.
    for (QWidget* form : FHostForms) {
        form->hide();
        form->setParent(nullptr);
    }
    FViews.clear();
    delete FTabSheetsHolder;
}

void TSchComponentPainter::SetComponent(const std::string& name, const std::string& libraryPath) {
    FComponentName = name;
    FComponentLibPath = libraryPath;
    // Only the first call, or one after a load that found no parts, counts parts and builds tabs;
    // later calls just redraw with the new name and path into the existing tabs.
    if (FComponentPartCount == 0) {
        HostStartServer("Sch");
        const ISchServer server = HostSchServer();
        if (server.Assigned()) {
            CountParts(server);
            CreatePartTabs(server);
        }
    }
    DrawComponentPart();
}

void TSchComponentPainter::CountParts(const ISchServer& server) {
    const THostObject component = server.LoadComponent(FComponentName, FComponentLibPath);
    // A component that cannot be loaded counts as 0 parts, so no tabs are made and the next
    // SetComponent tries again.
    FComponentPartCount = component.Assigned() ? component.Call<int32_t>(0x7AA71) : 0;
}

void TSchComponentPainter::CreatePartTabs(const ISchServer& server) {
    for (int32_t i = 0; i < FComponentPartCount; ++i) {
        // The tab is created without a parent; addTab takes it into the tab widget.
        auto* tab = new QWidget;
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* holder = new QWidget(tab);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(holder);
        IComponentPainterView view = server.NewComponentPainterView();
        if (view.Assigned()) {
            view.SetPinSelectionListener(FListener);
            if (QWidget* form = AdoptHostForm(view.ExternalForm(), holder)) FHostForms.push_back(form);
        }
        // Parts are lettered A, B, C, ...; past Z the letters run on as characters.
        FTabSheetsHolder->addTab(tab, QString("Part ") + QChar(char16_t(u'A' + i)));
        // A tab, holder and view entry are stored even when the server returns no view, which
        // keeps the three lists aligned by part.
        FTabSheetList.push_back(tab);
        FExternalFormComponentList.push_back(holder);
        FViews.push_back(std::move(view));
    }
}

void TSchComponentPainter::DrawComponentPart() {
    for (size_t i = 0; i < FViews.size(); ++i)
        if (FViews[i].Assigned())
            FViews[i].DrawComponent(FComponentName, FComponentLibPath, int32_t(i + 1), true);
}

void TSchComponentPainter::HighlightPins(const std::string& pinList) {
    for (const auto& view : FViews)
        if (view.Assigned()) view.HighlightPins(pinList, 255, 0);
}

void TSchComponentPainter::ShowAllPins() {
    for (const auto& view : FViews)
        if (view.Assigned()) view.ShowAllPins();
}

void TSchComponentPainter::ShowSpecifiedPinsOnly(const std::string& pinList) {
    for (const auto& view : FViews)
        if (view.Assigned()) view.ShowSpecifiedPinsOnly(pinList);
}

void TSchComponentPainter::ShowPinsAsSelected(const std::string& pinList) {
    for (const auto& view : FViews)
        if (view.Assigned()) view.ShowPinsAsSelected(pinList);
}

void TSchComponentPainter::RenameSpecifiedPins(const std::string& labelList) {
    for (const auto& view : FViews)
        if (view.Assigned()) view.RenameSpecifiedPins(labelList);
}

void TSchComponentPainter::Show() {
    FTabSheetsHolder->show();
}

void TSchComponentPainter::Hide() {
    FTabSheetsHolder->hide();
}

} // namespace tarsen
