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
    // A piece of work that runs when the host's loop next takes its messages (a button press, a timer).
    void post_call(std::function<void()> call);
    // Work that runs on every pass of the loop until it answers true (a watcher, a poll).
    void post_repeating(std::function<bool()> step);

    // One pass of the host's own loop over what is queued now: paints and calls run, other messages are
    // taken and dispatched (recorded in the journal), a quit request stays posted.
    void process_messages();
    uint64_t message_passes() const { return message_passes_; }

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
        std::string name;            // "Paint", "Call", "Quit" or another message's name
        std::function<void()> paint; // the work of a paint or a call
    };
    std::deque<Message> queue_;
    uint64_t paint_passes_ = 0;
    uint64_t message_passes_ = 0;
};

} // namespace hostkit
