/*
 * Stores each call to the message panel as a PanelMessage that holds its dispatch id and every
 * argument as text, and reads class, text and fields back from those arguments. A ten-argument 1B7
 * call keeps class and text as its first two arguments. A 1B8 call carries one pipe-separated
 * name=value string, which fields parses again on every lookup. MessageManager dispatches its four
 * members through its table and routes both add calls through add, which stamps whether an update
 * bracket is open and logs the printed form to events and the journal.
 */
#include "hostkit/messages.h"

#include "hostkit/journal.h"

#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
} // namespace

// Splits the 1B8 string on '|' and each item at its first '=': "Class=Error|Text=a=b" gives
// (Class, Error) and (Text, a=b). An item without '=' becomes a name with an empty value, empty
// items are dropped, and repeated names are all kept in order.
std::vector<std::pair<std::string, std::string>> PanelMessage::fields() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (member != 0x1B8 || arguments.empty()) return out;
    const std::string& message = arguments[0];
    size_t start = 0;
    // The <= lets the text after the last '|' be taken; start then becomes size()+1 and the loop
    // ends. An empty string runs once and yields nothing.
    while (start <= message.size()) {
        size_t end = message.find('|', start);
        if (end == std::string::npos) end = message.size();
        const std::string item = message.substr(start, end - start);
        const size_t eq = item.find('=');
        if (!item.empty())
            out.emplace_back(eq == std::string::npos ? item : item.substr(0, eq),
                             eq == std::string::npos ? "" : item.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

std::string PanelMessage::field(const std::string& name) const {
    // Returns the first match only, and names compare with exact case, so "class" does not find
    // "Class".
    for (const auto& [key, value] : fields())
        if (key == name) return value;
    return "";
}

std::string PanelMessage::message_class() const {
    // A 1B7 message reads its class straight from position 0; any other id goes through field,
    // which yields "" unless the id is 1B8.
    if (member == 0x1B7) return arguments.empty() ? "" : arguments[0];
    return field("Class");
}

std::string PanelMessage::text() const {
    if (member == 0x1B7) return arguments.size() < 2 ? "" : arguments[1];
    return field("Text");
}

std::string PanelMessage::details() const {
    return member == 0x1B8 && arguments.size() > 1 ? arguments[1] : "";
}

std::string PanelMessage::print() const {
    // Any id other than 1B7 prints as AddMessageString, and each text argument is wrapped in
    // double quotes as it stands.
    std::string out = member == 0x1B7 ? "AddMessage(" : "AddMessageString(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) out += ", ";
        // The image index and the flag of 1B7 are numbers and a boolean, the rest texts.
        const bool bare = member == 0x1B7 && (i == 6 || i == 7);
        // For example, image index 5 and a true flag print as 5, True, while the class prints as
        // "Error".
        out += bare ? arguments[i] : quoted(arguments[i]);
    }
    return out + ")";
}

const DispatchTable<MessageManager>& MessageManager::members() {
    static const DispatchTable<MessageManager> table = {
        {0x1B7, Member<&MessageManager::add_message>},
        {0x1B8, Member<&MessageManager::add_message_string>},
        {0x1BD, Member<&MessageManager::begin_update>},
        {0x1BE, Member<&MessageManager::end_update>},
    };
    return table;
}

void MessageManager::add(PanelMessage message) {
    // A failing panel throws before anything is recorded, so neither messages_ nor events_ grows.
    if (failing_) throw std::runtime_error("message panel failed");
    // Stamped here rather than by callers, so messages from both add calls are marked the same way
    // inside BeginUpdate/EndUpdate.
    message.inside_update = depth_ > 0;
    events_.push_back(message.print());
    Journal::instance().record("message", message.print());
    messages_.push_back(std::move(message));
}

void MessageManager::add_message(std::string message_class, std::string text, std::string third,
                                 std::string fourth, std::string fifth, std::string sixth,
                                 int32_t image_index, bool flag, std::string ninth, std::string tenth) {
    // Image index and flag are stored as text ("7", "True"/"False") so that every argument fits
    // one string vector; message_class and text read positions 0 and 1.
    add({0x1B7,
         {std::move(message_class), std::move(text), std::move(third), std::move(fourth), std::move(fifth),
          std::move(sixth), std::to_string(image_index), flag ? "True" : "False", std::move(ninth),
          std::move(tenth)}});
}

void MessageManager::add_message_string(std::string message, std::string details) {
    add({0x1B8, {std::move(message), std::move(details)}});
}

void MessageManager::begin_update() {
    ++depth_;
    events_.push_back("BeginUpdate");
}

void MessageManager::end_update() {
    // Throws before changing anything, so the depth never goes below zero and a stray end logs no
    // event.
    if (depth_ == 0) throw std::logic_error("end update without begin update");
    --depth_;
    events_.push_back("EndUpdate");
}

std::vector<PanelMessage> MessageManager::messages_of_class(const std::string& message_class) const {
    std::vector<PanelMessage> out;
    for (const PanelMessage& m : messages_)
        if (m.message_class() == message_class) out.push_back(m);
    return out;
}

std::string MessageManager::print() const {
    std::string out;
    for (const PanelMessage& m : messages_)
        out += m.print() + "\n";
    return out;
}

// Also closes any open bracket and takes the panel out of failing mode.
void MessageManager::clear() {
    messages_.clear();
    events_.clear();
    depth_ = 0;
    failing_ = false;
}

} // namespace hostkit
