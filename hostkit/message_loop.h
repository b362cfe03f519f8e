// The host's message queue, as far as the plug-in can see it: repaints waiting for their turn, other
// messages, and a quit request. The plug-in lets pending repaints run through the exported entry point
// ProcessPaintMessages: only paint messages are dispatched, everything else stays queued in order, and
// a quit request met on the way is posted again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace hostkit {

class MessageLoop {
public:
    static MessageLoop& instance();

    void post_paint(std::function<void()> paint);
    void post_message(std::string name); // any other message, kept until the host's own loop takes it
    void post_quit();

    // Runs the paints that are queued now; the rest of the queue keeps its order.
    void process_paint_messages();

    size_t pending_paints() const;
    // The messages that are not paints, in order ("Quit" for a quit request).
    std::deque<std::string> pending_messages() const;
    bool quit_requested() const;
    uint64_t paint_passes() const { return paint_passes_; }

    void reset();

private:
    struct Message {
        std::string name; // "Paint", "Quit" or another message's name
        std::function<void()> paint;
    };
    std::deque<Message> queue_;
    uint64_t paint_passes_ = 0;
};

} // namespace hostkit
