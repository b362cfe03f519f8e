/*
 * Keeps the list of subscribed views and delivers document and device notifications to them as
 * dispatch objects. Each event builds a Notification, with a ServerDocument attached for document
 * events, records its text in sent_ and the journal, then calls each view's notification member
 * with it. The singleton's views and sent texts last until reset clears them.
 */
#include "hostkit/design/notifications.h"

#include "hostkit/journal.h"
#include "hostkit/workspace.h"
#include "platform/dispatch_call.h"

#include <fmt/format.h>

namespace hostkit {

using namespace com;

namespace {

constexpr DISPID kView_Notification = 0x7AF97;

class ServerDocument : public TableObject<ServerDocument> {
public:
    ServerDocument(std::string file, std::string kind)
        : TableObject("ServerDocument"), file_(std::move(file)), kind_(std::move(kind)) {}
    static const DispatchTable<ServerDocument>& members() {
        // The table maps dispatch ids to the getters a view reads: file name and kind.
        static const DispatchTable<ServerDocument> table = {
            {0x52, Member<&ServerDocument::file_name>},
            {0x54, Member<&ServerDocument::kind>},
        };
        return table;
    }
    std::string file_name() { return file_; }
    std::string kind() { return kind_; }

private:
    std::string file_, kind_;
};

class Notification : public TableObject<Notification> {
public:
    Notification(std::string kind, int32_t code, DispatchPtr document)
        : TableObject("Notification"), kind_(std::move(kind)), code_(code), document_(std::move(document)) {}
    static const DispatchTable<Notification>& members() {
        static const DispatchTable<Notification> table = {
            {0x2D3, Member<&Notification::kind>},
            {0x73B, Member<&Notification::code>},
            {0x2D4, Member<&Notification::server_document>},
        };
        return table;
    }
    std::string kind() { return kind_; }
    int32_t code() { return code_; }
    DispatchPtr server_document() { return document_; }

private:
    std::string kind_;
    int32_t code_;
    // Left empty for device events.
    DispatchPtr document_;
};

} // namespace

Notifications& Notifications::instance() {
    static Notifications notifications;
    return notifications;
}

void Notifications::subscribe(DispatchPtr view) {
    // A null view is ignored, and the same view subscribed twice hears each notification twice.
    if (view) views_.push_back(std::move(view));
}

void Notifications::unsubscribe(IDispatch* view) {
    // Removes every entry for that pointer, duplicates included.
    std::erase_if(views_, [&](const DispatchPtr& v) { return v.get() == view; });
}

void Notifications::document_event(int32_t code, const std::string& file_name, const std::string& kind) {
    auto document = make_object<ServerDocument>(file_name, kind);
    send(DispatchPtr(
             make_object<Notification>(kDocumentNotification, code, DispatchPtr(document.get())).get()),
         fmt::format("{} {} {} ({})", kDocumentNotification, code, file_name, kind));
}

void Notifications::device_event(int32_t code) {
    send(DispatchPtr(make_object<Notification>(kDeviceNotification, code, DispatchPtr()).get()),
         fmt::format("{} {}", kDeviceNotification, code));
}

void Notifications::send(DispatchPtr notification, const std::string& text) {
    // The text is recorded before any view is called, so sent() lists it even when every view
    // fails.
    sent_.push_back(text);
    Journal::instance().record("notification", text);
    // A view may unsubscribe while it hears the notification.
    const std::vector<DispatchPtr> views = views_;
    // Because the loop runs over a copy, a view unsubscribed mid-loop still hears this
    // notification, and one subscribed mid-loop waits for the next.
    for (const DispatchPtr& view : views) {
        try {
            Call<void>(view.get(), kView_Notification, notification);
        } catch (const std::exception& e) {
            Workspace::instance().output().write_line(
                fmt::format("A view failed to take the notification {}: {}", text, e.what()), false, false);
        }
    }
}

void Notifications::reset() {
    views_.clear();
    sent_.clear();
}

} // namespace hostkit
