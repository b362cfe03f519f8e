/*
 * Host-provided services looked up by name at each call, each with a plain fallback or doing
 * nothing when the host lacks the entry. The owner window is file-level state: SetOwnerWindow
 * stores it and ShowMessageBox passes it to the host's message box.
 */
#include "platform/host_services.h"

#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/host_lookup.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {
// 0 until SetOwnerWindow is called.
long long ownerWindow = 0;
}

std::string HostApplicationFolder() {
    // An empty module name skips the loaded-module search and looks the symbol up anywhere in the
    // process.
    if (auto entry = FindHostFunction<int(char*, int)>("", "GetApplicationFolder")) {
        char buffer[4096];
        const int n = entry(buffer, sizeof buffer);
        // The host's answer is used only when its length is positive and leaves room in the
        // buffer; anything else falls back to the executable's folder.
        if (n > 0 && n < int(sizeof buffer)) return IncludeTrailingSlash(std::string(buffer, size_t(n)));
    }
    char exe[4096];
    // readlink does not terminate the text, so only the n bytes it returns are used; a failure
    // gives "./".
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "./";
    return ExtractFilePath(std::string(exe, size_t(n)));
}

std::string HostSystemFolder() {
    return HostApplicationFolder() + "System/";
}

void ShowMessageBox(const std::string& text, const std::string& caption, unsigned buttons) {
    using Entry = int(void* owner, const char16_t* text, const char16_t* caption, unsigned type);
    if (auto entry = FindHostFunction<Entry>("user32.dll", "MessageBoxW")) {
        // The host takes UTF-16, so both strings are converted and kept alive across the call.
        const std::u16string t = com::Utf8ToUtf16(text), c = com::Utf8ToUtf16(caption);
        entry(reinterpret_cast<void*>(ownerWindow), t.c_str(), c.c_str(), buttons);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

void ProcessPaintMessages() {
    if (auto entry = FindHostFunction<void()>("user32.dll", "ProcessPaintMessages")) entry();
}

void SendWindowMessage(long long window, unsigned message, long long first, long long second) {
    using Entry = long long(void* window, unsigned message, unsigned long long first, long long second);
    if (auto entry = FindHostFunction<Entry>("user32.dll", "SendMessageW"))
        entry(reinterpret_cast<void*>(window), message, static_cast<unsigned long long>(first), second);
}

void SetOwnerWindow(long long handle) {
    ownerWindow = handle;
}
long long OwnerWindow() {
    return ownerWindow;
}

} // namespace platform

namespace platform {

MessagePump HostMessagePump() {
    return FindHostFunction<void()>("user32.dll", "ProcessMessages");
}

} // namespace platform
