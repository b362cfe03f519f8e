// The pins panel's one dispatch identity towards the host: a call goes to the timer delegate, then to
// the component-pin selection listener, then to the model-editor selection listener, the first that
// knows the member answering. Member identifiers the documents leave open are our choice:
//   timer call (identifier)                      10E (the host's timer call, host/timer_manager.h)
//   pins selected in a symbol part view (list)   7A982
//   pins selected in the footprint view (list)   7ADDC
#pragma once

#include "host/timer_manager.h"
#include "root/root_objects.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarsen {

constexpr com::DISPID kComponentPinSelectionListener_PinsSelected = 0x7A982;
constexpr com::DISPID kModelEditorSelectionListener_PinsSelected = 0x7ADDC;

// What the delegates forward to: the panel's handlers.
struct TPinsPanelHandlers {
    std::function<void(uint32_t timerId)> TimerCall;
    std::function<void(const std::string& pinList)> SchematicPinsSelected;
    std::function<void(const std::string& pinList)> FootprintPinsSelected;
};

class TPinsPanelDispatch final : public TDispatchObjectNoRef {
public:
    explicit TPinsPanelDispatch(TPinsPanelHandlers handlers)
        : FHandlers(std::move(handlers)), Impl_TimerHandler([this](uint32_t id) {
              if (FHandlers.TimerCall) FHandlers.TimerCall(id);
          }) {}
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;

    void SchematicPinsSelected(std::string pinList);
    void FootprintPinsSelected(std::string pinList);

private:
    TPinsPanelHandlers FHandlers;
    TMyTimerHandler Impl_TimerHandler;
};

} // namespace tarsen
