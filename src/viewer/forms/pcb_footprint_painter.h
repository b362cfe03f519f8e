// TPCBFootprintPainter: the device's footprint in the view the host's "PCBLIB" model editor makes,
// held in a window of ours; pin calls go through the editor's highlighted-editor form.
#pragma once

#include "viewer/pin_view_hosts.h"
#include "viewer/pin_view_painter.h"

class QWidget;

namespace tarsen {

class TPCBFootprintPainter : public TPinViewPainter {
public:
    explicit TPCBFootprintPainter(QWidget* parent);
    ~TPCBFootprintPainter() override;

    void RegisterSelectionChangedListener(com::IDispatch* listener);
    void DrawFootprintModel();
    QWidget* ExternalFormComponent() const { return FExternalFormComponent; }
    bool HasExternalForm() const { return FExternalForm.Assigned(); }

    void SetModel(const std::string& name, const std::string& file) override {
        FFootprintName = name;
        FFootprintDatafilePath = file;
    }
    void DrawModel() override { DrawFootprintModel(); }
    void HighlightPins(const std::string& pinList) override;
    void ShowAllPins() override {} // a footprint view shows every pad unless told otherwise
    void ShowSpecifiedPinsOnly(const std::string& pinList) override;
    void ShowPinsAsSelected(const std::string& pinList) override;
    void RenameSpecifiedPins(const std::string&) override {}
    void Show() override;
    void Hide() override;

private:
    std::string FFootprintName, FFootprintDatafilePath;
    IHostExternalForm FExternalForm;
    QWidget* FExternalFormComponent;
    QWidget* FHostForm = nullptr;
    std::string FModelType = "PCBLIB";
    IModelEditor FModelEditor;
    IHighlightedModelEditorForm FHighlighted;
};

} // namespace tarsen
