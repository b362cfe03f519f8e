// TSchComponentPainter: the device's schematic symbol, one tab per part ("Part A", "Part B", ...), each
// holding a component painter view the host's schematic server makes; every pin call goes to all parts.
#pragma once

#include "viewer/pin_view_hosts.h"
#include "viewer/pin_view_painter.h"

#include <vector>

class QTabWidget;
class QWidget;

namespace tarsen {

class TSchComponentPainter : public TPinViewPainter {
public:
    // `listener` is the panel's component-pin selection listener, given to every part view.
    TSchComponentPainter(QWidget* parent, com::IDispatch* listener);
    ~TSchComponentPainter() override;

    void SetComponent(const std::string& name, const std::string& libraryPath);
    void DrawComponentPart();
    int32_t PartCount() const { return FComponentPartCount; }
    QTabWidget* TabSheetsHolder() const { return FTabSheetsHolder; }

    void SetModel(const std::string& name, const std::string& file) override { SetComponent(name, file); }
    void DrawModel() override { DrawComponentPart(); }
    void HighlightPins(const std::string& pinList) override;
    void ShowAllPins() override;
    void ShowSpecifiedPinsOnly(const std::string& pinList) override;
    void ShowPinsAsSelected(const std::string& pinList) override;
    void RenameSpecifiedPins(const std::string& labelList) override;
    void Show() override;
    void Hide() override;

private:
    void CountParts(const ISchServer& server);
    void CreatePartTabs(const ISchServer& server);

    std::string FComponentName, FComponentLibPath;
    int32_t FComponentPartCount = 0;
    QTabWidget* FTabSheetsHolder;
    std::vector<QWidget*> FTabSheetList, FExternalFormComponentList;
    std::vector<IComponentPainterView> FViews;
    std::vector<QWidget*> FHostForms; // the host's windows in the holders, handed back at the end
    com::IDispatch* FListener;
};

} // namespace tarsen
