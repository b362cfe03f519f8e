/*
 * Maps TAP state codes to their names and implements the channel's device lookup and its
 * pin-access query.
 */
#include "jtag/jtag_holders.h"

#include "platform/guids.h"

namespace tarsen {

const char* TapStateName(int32_t state) {
    static const char* const names[] = {"UNDEFINED", "RESET",     "IDLE",    "DRSELECT", "DRCAPTURE",
                                        "DRSHIFT",   "DREXIT1",   "DRPAUSE", "DREXIT2",  "DRUPDATE",
                                        "IRSELECT",  "IRCAPTURE", "IRSHIFT", "IREXIT1",  "IRPAUSE",
                                        "IREXIT2",   "IRUPDATE"};
    // Codes 0 to 16 index the table in eTap order. For example, 5 gives "DRSHIFT", while -1 and 17
    // give "".
    return state >= 0 && state < 17 ? names[state] : "";
}

IJTagDevice IJTagChannel::GetDevice(int32_t index) const {
    return IJTagDevice(Call<com::DispatchPtr>(0x7AF1B, index));
}

com::ComPtr<com::IJTagPinAccess> IJTagChannel::PinAccess() const {
    // An empty channel and a channel without the interface both throw std::runtime_error. Callers
    // therefore get either a non-null interface or an error.
    if (!FObject) throw std::runtime_error("no JTAG channel");
    auto access = FObject.query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
    if (!access) throw std::runtime_error("the JTAG channel has no pin-access interface");
    return access;
}

} // namespace tarsen
