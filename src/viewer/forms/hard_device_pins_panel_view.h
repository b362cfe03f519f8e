// THardDevicePinsPanelView: the host's view object of a pins panel, registered with the host client
// under the panel's name. It answers the view's category query with "&Instruments", its second text
// query with "", supports "CategorizedServerView", and tells the panel's window handle. Member numbers
// the documents leave open are our choice: window handle 7AF8E, category 7B1A1, second text 7B1A2.
#pragma once

#include "root/root_objects.h"

#include <string>

class QWidget;

namespace tarsen {

class THardDevicePinsPanelView final : public TDispatchObject {
public:
    explicit THardDevicePinsPanelView(QWidget* panel) : FPanel(panel) {}
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;

    int32_t WindowHandle();
    std::string Category() { return "&Instruments"; }
    std::string SecondText() { return ""; }
    bool SupportsService(std::string name);
    // The panel is going: the view then tells no window.
    void Detach() { FPanel = nullptr; }

private:
    QWidget* FPanel;
};

} // namespace tarsen
