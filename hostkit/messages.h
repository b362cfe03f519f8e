// The workspace's message manager: the host's message panel. Records every message with all its
// arguments, and the begin/end-update brackets around them, in order; everything prints.
#pragma once

#include "hostkit/host_object.h"

#include <string>
#include <utility>
#include <vector>

namespace hostkit {

struct PanelMessage {
    com::DISPID member = 0;             // 0x1B7 (ten arguments) or 0x1B8 (message string and details)
    std::vector<std::string> arguments; // every argument as passed, first first
    bool inside_update = false;         // added between begin-update and end-update

    // Class and text: the first two arguments of 1B7, the Class and Text fields of a 1B8 message string.
    std::string message_class() const;
    std::string text() const;
    // A field of a 1B8 message string ("Class", "Text", "Source", "Document", "CallBackProcess",
    // "ImageIndex", ...); "" when absent. For 1B7 messages always "".
    std::string field(const std::string& name) const;
    // The name=value fields of a 1B8 message string, in order.
    std::vector<std::pair<std::string, std::string>> fields() const;
    // The details argument of a 1B8 message; "" for 1B7.
    std::string details() const;
    std::string print() const;
};

class MessageManager : public TableObject<MessageManager> {
public:
    MessageManager() : TableObject("MessageManager") {}
    static const com::DispatchTable<MessageManager>& members();

    // 1B7: class, text, four texts, image index, flag, two texts.
    void add_message(std::string message_class, std::string text, std::string third, std::string fourth,
                     std::string fifth, std::string sixth, int32_t image_index, bool flag, std::string ninth,
                     std::string tenth);
    // 1B8: one message as a parameter string, and its details.
    void add_message_string(std::string message, std::string details);
    void begin_update(); // 1BD
    void end_update();   // 1BE; an end without a begin is an error

    // A broken panel: every add answers with an error (what a plug-in must not mistake for other failures).
    void set_failing(bool failing) { failing_ = failing; }

    const std::vector<PanelMessage>& messages() const { return messages_; }
    // Messages of one class, in order.
    std::vector<PanelMessage> messages_of_class(const std::string& message_class) const;
    // Every call in order: "BeginUpdate", "EndUpdate" and one printed line per message.
    const std::vector<std::string>& events() const { return events_; }
    int update_depth() const { return depth_; }
    std::string print() const;
    void clear();

private:
    void add(PanelMessage message);
    std::vector<PanelMessage> messages_;
    std::vector<std::string> events_;
    int depth_ = 0;
    bool failing_ = false;
};

} // namespace hostkit
