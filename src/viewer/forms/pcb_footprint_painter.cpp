/*
 * Embeds the host's footprint view in a widget of ours and passes pin requests on to the host's
 * model editor. The constructor looks up the "PCBLIB" model type, starts its server, gets the
 * editor and one external form, and reparents that form's window into our container. It stops at
 * the first missing piece and leaves an empty container behind. Every later pin call checks for
 * the editor's highlighted form and the external form, so a failed setup turns those calls into
 * no-ops rather than errors.
 */
#include "viewer/forms/pcb_footprint_painter.h"

#include "host/client.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace tarsen {

TPCBFootprintPainter::TPCBFootprintPainter(QWidget* parent) : FExternalFormComponent(new QWidget(parent)) {
    auto* layout = new QVBoxLayout(FExternalFormComponent);
    layout->setContentsMargins(0, 0, 0, 0);
    // The container joins the parent's layout only when the parent has one; otherwise it simply
    // sits as a child of the parent.
    if (parent->layout()) parent->layout()->addWidget(FExternalFormComponent);
    const IModelTypeManager manager = HostModelTypeManager();
    const IModelType type = manager.Assigned() ? manager.ModelType(FModelType) : IModelType();
    if (!type.Assigned()) return;
    // The type's server is started before its editor is requested.
    HostStartServer(type.ServerName());
    FModelEditor = type.ModelEditor();
    if (!FModelEditor.Assigned()) return;
    FHighlighted = FModelEditor.HighlightedForm();
    FExternalForm = FModelEditor.NewExternalForm();
    if (!FExternalForm.Assigned()) return;
    // The host's window is found by its native handle; if no Qt widget has that handle, the
    // container stays empty.
    if ((FHostForm = QWidget::find(WId(FExternalForm.WindowHandle())))) {
        layout->addWidget(FHostForm);
        FHostForm->show();
    }
}

TPCBFootprintPainter::~TPCBFootprintPainter() {
    // Taking the host's widget out of our container before deleting it keeps the delete from
    // destroying a window the host owns.
    if (FHostForm) { // the host's window goes back to the host
        FHostForm->hide();
        FHostForm->setParent(nullptr);
    }
    delete FExternalFormComponent;
}

void TPCBFootprintPainter::RegisterSelectionChangedListener(com::IDispatch* listener) {
    if (FHighlighted.Assigned() && FExternalForm.Assigned())
        FHighlighted.RegisterSelectionChangedListener(FExternalForm.Get(), listener);
}

void TPCBFootprintPainter::DrawFootprintModel() {
    if (!FExternalForm.Assigned()) return;
    // Drawing needs both a footprint name and a data file; if either is empty, the whole container
    // is hidden instead of showing a stale footprint.
    if (!FFootprintName.empty() && !FFootprintDatafilePath.empty()) {
        FExternalFormComponent->show();
        FModelEditor.DrawModel(FExternalForm.Get(), FFootprintName, FFootprintDatafilePath);
    } else {
        FExternalFormComponent->hide();
    }
}

void TPCBFootprintPainter::HighlightPins(const std::string& pinList) {
    if (FHighlighted.Assigned() && FExternalForm.Assigned())
        FHighlighted.HighlightPins(FExternalForm.Get(), pinList, 255, 0);
}

void TPCBFootprintPainter::ShowSpecifiedPinsOnly(const std::string& pinList) {
    if (FHighlighted.Assigned() && FExternalForm.Assigned())
        FHighlighted.ShowSpecifiedPinsOnly(FExternalForm.Get(), pinList);
}

void TPCBFootprintPainter::ShowPinsAsSelected(const std::string& pinList) {
    if (FHighlighted.Assigned() && FExternalForm.Assigned())
        FHighlighted.ShowPinsAsSelected(FExternalForm.Get(), pinList);
}

void TPCBFootprintPainter::Show() {
    FExternalFormComponent->show();
}

void TPCBFootprintPainter::Hide() {
    FExternalFormComponent->hide();
}

} // namespace tarsen
