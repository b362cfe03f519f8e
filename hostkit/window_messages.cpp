/*
 * Delivers window messages to receivers registered per window handle and records each send in the
 * journal under "windowmessage" before delivery. A send to a handle with no receiver is still
 * recorded and answers 0. The exported SendMessageW turns the pointer handle into the numeric key
 * that receivers are registered under.
 */
#include "hostkit/window_messages.h"

#include "hostkit/journal.h"

#include <cstdio>

namespace hostkit {

WindowMessages& WindowMessages::instance() {
    static WindowMessages messages;
    return messages;
}

void WindowMessages::set_receiver(long long window, Receiver receiver) {
    // A second receiver for the same handle replaces the first.
    receivers_[window] = std::move(receiver);
}

void WindowMessages::remove_receiver(long long window) {
    receivers_.erase(window);
}

long long WindowMessages::send(long long window, unsigned message, long long first, long long second) {
    char text[96];
    // The journal line is cut to 95 characters if the values make it longer.
    std::snprintf(text, sizeof text, "window %lld message 0x%X (%lld, %lld)", window, message, first, second);
    Journal::instance().record("windowmessage", text);
    auto it = receivers_.find(window);
    if (it == receivers_.end()) return 0;
    Receiver receiver = it->second; // the receiver may remove itself
    return receiver(message, first, second);
}

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) long long
SendMessageW(void* window, unsigned message, unsigned long long first, long long second) {
    // The handle's pointer value is the key, so it must match the number given to set_receiver;
    // the unsigned first parameter is converted to the signed form receivers take.
    return hostkit::WindowMessages::instance().send(reinterpret_cast<long long>(window), message,
                                                    static_cast<long long>(first), second);
}
