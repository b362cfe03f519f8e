/*
 * Answers the host's dispatch calls on a pins panel's view object. The member number is looked up
 * in a static table of four members. Numbers that are not in the table return
 * DISP_E_MEMBERNOTFOUND.
 */
#include "viewer/forms/hard_device_pins_panel_view.h"

#include "platform/dispatch_table.h"
#include "platform/files.h"

#include <QWidget>

namespace tarsen {

using namespace com;

HRESULT THardDevicePinsPanelView::Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params,
                                         VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    static const DispatchTable<THardDevicePinsPanelView> Members = {
        {0x7AF8E, Member<&THardDevicePinsPanelView::WindowHandle>},
        {0x7B1A1, Member<&THardDevicePinsPanelView::Category>},
        {0x7B1A2, Member<&THardDevicePinsPanelView::SecondText>},
        {0x3FF, Member<&THardDevicePinsPanelView::SupportsService>},
    };
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return DISP_E_MEMBERNOTFOUND;
}

int32_t THardDevicePinsPanelView::WindowHandle() {
    // Returns 0 once Detach has run. The native window id is narrowed to 32 bits.
    return FPanel ? int32_t(FPanel->winId()) : 0;
}

bool THardDevicePinsPanelView::SupportsService(std::string name) {
    // Both names are compared ignoring case, so "serverview" also matches.
    return platform::SameTextIgnoringCase(name, "CategorizedServerView") ||
           platform::SameTextIgnoringCase(name, "ServerView");
}

} // namespace tarsen
