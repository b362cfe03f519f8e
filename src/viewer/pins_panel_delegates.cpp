/*
 * Routes the host's late-bound calls into the pins panel. The timer delegate is tried first, then
 * two one-member tables. A hit forwards to the matching handler when one was set.
 */
#include "viewer/pins_panel_delegates.h"

#include "platform/dispatch_table.h"

namespace tarsen {

using namespace com;

HRESULT TPinsPanelDispatch::Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    // Static tables are built once and shared by every instance; they bind member functions, and
    // the object is supplied on each Invoke.
    static const DispatchTable<TPinsPanelDispatch> ComponentPinSelectionListener = {
        {kComponentPinSelectionListener_PinsSelected, Member<&TPinsPanelDispatch::SchematicPinsSelected>}};
    static const DispatchTable<TPinsPanelDispatch> ModelEditorSelectionListener = {
        {kModelEditorSelectionListener_PinsSelected, Member<&TPinsPanelDispatch::FootprintPinsSelected>}};
    // An answer means the timer delegate owned the member; otherwise the search moves on to the
    // selection listeners.
    if (auto answer = Impl_TimerHandler.Dispatch(member, params, result, excepInfo, argErr)) return *answer;
    for (const DispatchTable<TPinsPanelDispatch>* delegate :
         {&ComponentPinSelectionListener, &ModelEditorSelectionListener})
        if (auto answer = delegate->Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    // No delegate knew the member.
    return DISP_E_MEMBERNOTFOUND;
}

void TPinsPanelDispatch::SchematicPinsSelected(std::string pinList) {
    // An unset handler turns the selection into a no-op.
    if (FHandlers.SchematicPinsSelected) FHandlers.SchematicPinsSelected(pinList);
}

void TPinsPanelDispatch::FootprintPinsSelected(std::string pinList) {
    if (FHandlers.FootprintPinsSelected) FHandlers.FootprintPinsSelected(pinList);
}

} // namespace tarsen
