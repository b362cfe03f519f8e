// Services of the platform that the Windows build takes from the system and the Linux build takes from
// the host process (looked up at run time, with a plain fallback when the host has none).
#pragma once

#include <string>

namespace platform {

// Folder of the host application (with trailing '/'): the host's own answer when it exports one
// ("GetApplicationFolder"), else the folder of the running executable.
std::string HostApplicationFolder();
// "System/" under the host application's folder.
std::string HostSystemFolder();

enum MessageBoxButtons : unsigned { MB_OK = 0 };

// A modal message box. The host's "MessageBoxW" is used when it has one (the host kit records and prints
// them); otherwise the text goes to standard error.
void ShowMessageBox(const std::string& text, const std::string& caption, unsigned buttons = MB_OK);

// Lets the repaints that are waiting run: only paint messages are dispatched; a quit request met on
// the way stays posted. Done by the host's message loop ("ProcessPaintMessages"); nothing without one.
void ProcessPaintMessages();

// Sends a window message to a window of the host and waits for it to be handled ("SendMessageW" of the
// host, window handle, message, first and second parameter). Nothing happens without one.
void SendWindowMessage(long long window, unsigned message, long long first, long long second);

// The window that owns the library's windows (the host application's, when known).
void SetOwnerWindow(long long handle);
long long OwnerWindow();

} // namespace platform

namespace platform {

// The host's message loop: one pass over every message that is waiting ("ProcessMessages" of the host).
// Null when the host has none; a caller that pumps often keeps the answer.
using MessagePump = void (*)();
MessagePump HostMessagePump();

} // namespace platform
