// The host's notifications to the views that asked for them (instrument views, member 7AF97): a kind
// text (2D3), a code (73B) and, for document events, the server document concerned (2D4, our choice)
// with its file name (52) and kind (54: "SCH", "PCB", "FPGAPROJECT", "PCBPROJECT", ...).
//
// Document event codes (kind "korvath.vexlo.document"), our choice of meaning: 1 document opened,
// 4 document changed, 6 project compiled, 7 project closed, 8 document closed. Device events (kind
// "korvath.vexlo.tarsen"): 3 the device's state checked, 6 the device's description changed.
#pragma once

#include "hostkit/host_object.h"

#include <string>
#include <vector>

namespace hostkit {

inline constexpr const char* kDocumentNotification = "korvath.vexlo.document";
inline constexpr const char* kDeviceNotification = "korvath.vexlo.tarsen";

enum DocumentEvent : int32_t {
    eDocumentOpened = 1,
    eDocumentChanged = 4,
    eProjectCompiled = 6,
    eProjectClosed = 7,
    eDocumentClosed = 8,
};

class Notifications {
public:
    static Notifications& instance();
    void subscribe(com::DispatchPtr view);
    void unsubscribe(com::IDispatch* view);
    // Sends one notification object to every view, in subscription order; a view that fails is written
    // to the output view and the others still hear it.
    void document_event(int32_t code, const std::string& file_name, const std::string& kind);
    void device_event(int32_t code);
    // What was sent, "kind code file (document kind)", for tests and printing.
    const std::vector<std::string>& sent() const { return sent_; }
    void reset();

private:
    void send(com::DispatchPtr notification, const std::string& text);
    std::vector<com::DispatchPtr> views_;
    std::vector<std::string> sent_;
};

} // namespace hostkit
