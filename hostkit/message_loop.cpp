/*
 * Keeps one queue of named messages for the host's loop, drained by two kinds of pass. Posts
 * append paints, calls, plain messages and quit requests. process_messages runs due timers, then
 * takes everything queued at that moment: it runs paints and calls, records the rest in the
 * journal and posts a quit again. process_paint_messages runs only paints and puts every other
 * message back in its old order, ahead of anything posted during the pass. Both passes swap the
 * queue out first, so work posted while they run waits for a later pass, and the two exported C
 * functions forward to the single instance.
 */
#include "hostkit/message_loop.h"

#include "hostkit/journal.h"
#include "hostkit/timer_manager.h"

namespace hostkit {

MessageLoop& MessageLoop::instance() {
    static MessageLoop loop;
    return loop;
}

void MessageLoop::post_paint(std::function<void()> paint) {
    queue_.push_back({"Paint", std::move(paint)});
}

void MessageLoop::post_message(std::string name) {
    queue_.push_back({std::move(name), nullptr});
}

void MessageLoop::post_quit() {
    queue_.push_back({"Quit", nullptr});
}

void MessageLoop::post_call(std::function<void()> call) {
    queue_.push_back({"Call", std::move(call)});
}

void MessageLoop::post_repeating(std::function<bool()> step) {
    // When step answers false it is posted again as a fresh call, so it runs once per
    // process_messages pass until it answers true. The pass has already swapped the queue out, so
    // the new call waits for the next pass. The lambda holds its own copy of step.
    post_call([this, step] {
        if (!step()) post_repeating(step);
    });
}

void MessageLoop::process_messages() {
    ++message_passes_;
    TimerManager::instance().run_due();
    if (queue_.empty()) return; // the common case while a tool runs: nothing to do, nothing to record
    // Swapping leaves queue_ empty, so anything a paint or call posts lands in the fresh queue and
    // runs on a later pass, not this one.
    std::deque<Message> now;
    now.swap(queue_);
    bool quit = false;
    int ran = 0;
    for (Message& m : now) {
        // A quit is never dispatched here: it is only noted and posted again after the loop, so
        // quit_requested stays true.
        if (m.name == "Quit") {
            quit = true;
        } else if (m.paint) {
            m.paint();
            ++ran;
        } else {
            Journal::instance().record("messages", "dispatched " + m.name);
        }
    }
    // Appended after anything the pass itself posted, so the quit ends up last in the queue.
    if (quit) queue_.push_back({"Quit", nullptr});
    Journal::instance().record("messages",
                               "ran " + std::to_string(ran) + (quit ? ", quit posted again" : ""));
}

void MessageLoop::process_paint_messages() {
    ++paint_passes_;
    // Take the queue as it is now: a paint that posts more messages leaves them for the host's loop.
    std::deque<Message> now;
    now.swap(queue_);
    bool quit = false;
    int painted = 0;
    // Collects the non-paint messages in their original order; they go back in front of anything
    // posted while painting.
    std::deque<Message> kept;
    for (Message& m : now) {
        if (m.name == "Paint") {
            if (m.paint) m.paint();
            ++painted;
        } else if (m.name == "Quit") {
            quit = true; // taken out of the queue on the way, posted again below
        } else {
            kept.push_back(std::move(m));
        }
    }
    // queue_ now holds only what the paints posted during this pass, and it goes after the older
    // messages.
    for (Message& m : queue_)
        kept.push_back(std::move(m));
    // Several quits taken in one pass become one, placed at the very end.
    if (quit) kept.push_back({"Quit", nullptr});
    queue_.swap(kept);
    Journal::instance().record("messages",
                               "painted " + std::to_string(painted) + (quit ? ", quit posted again" : ""));
}

size_t MessageLoop::pending_paints() const {
    size_t n = 0;
    for (const Message& m : queue_)
        if (m.name == "Paint") ++n;
    return n;
}

std::deque<std::string> MessageLoop::pending_messages() const {
    std::deque<std::string> names;
    for (const Message& m : queue_)
        if (m.name != "Paint" && m.name != "Call") names.push_back(m.name);
    return names;
}

bool MessageLoop::quit_requested() const {
    for (const Message& m : queue_)
        if (m.name == "Quit") return true;
    return false;
}

void MessageLoop::reset() {
    queue_.clear();
    paint_passes_ = 0;
    message_passes_ = 0;
}

} // namespace hostkit

// Exported with default visibility so the plug-in can look these up at run time; each forwards to
// the single MessageLoop.
extern "C" __attribute__((visibility("default"))) void ProcessMessages() {
    hostkit::MessageLoop::instance().process_messages();
}

extern "C" __attribute__((visibility("default"))) void ProcessPaintMessages() {
    hostkit::MessageLoop::instance().process_paint_messages();
}
