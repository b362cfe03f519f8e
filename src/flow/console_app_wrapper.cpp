/*
 * Starts a child process from the stored command line, environment block and folder. When
 * redirecting, it polls the process until it exits, times out or is aborted. Output bytes go
 * through TConsoleLineSplitter, which calls DeliverLine and Flushed back on this object; Flushed
 * may restart the timeout and pumps host messages. When Abort or Terminate clears FExecuting, for
 * instance from a call-back or a pumped message, the wait loop ends and no further output is
 * delivered.
 */
#include "flow/console_app_wrapper.h"

#include "platform/command_line.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sched.h>
#include <vector>

namespace tarsen {

namespace {

int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The entries of a block of NUL-separated "name=value" texts.
std::vector<std::string> EnvironmentEntries(const std::string& block) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\0', start);
        if (end == std::string::npos) end = block.size();
        // Empty entries (two NULs in a row) are skipped, and a last entry without a closing NUL is
        // still kept: "A=1\0\0B=2" gives {"A=1", "B=2"}.
        if (end > start) entries.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// The folders an environment block names for programs: the text after the fifth character of its first
// entry whose first four characters are "PATH" in any case.
std::string SearchPathOf(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
        // OR-ing with 0x20 lowers ASCII letters, and the first entry whose first four letters
        // match wins. The fifth character is skipped unchecked, so "PATH=/usr/bin:/bin" gives
        // "/usr/bin:/bin".
        if (e.size() >= 4 && (e[0] | 0x20) == 'p' && (e[1] | 0x20) == 'a' && (e[2] | 0x20) == 't' &&
            (e[3] | 0x20) == 'h')
            return e.size() > 5 ? e.substr(5) : std::string();
    }
    return "";
}

constexpr int kPollMilliseconds = 100;
constexpr size_t kReadSize = TConsoleLineSplitter::MaxLineLength;

} // namespace

TConsoleAppWrapper::TConsoleAppWrapper(const std::string& AApplicationName, const std::string& AParameters,
                                       const std::string& AEnvStr, const std::string& AWorkDir,
                                       TOutputLineEvent AOnNewLine, TOutputLineEvent AOnUpdateLine,
                                       bool ARedirect, int32_t AJobHandle, bool AUseProcessMsgs)
    : FApplicationName(AApplicationName), FParameters(AParameters), FEnvStr(AEnvStr), FWorkDir(AWorkDir),
      FOnNewLine(std::move(AOnNewLine)), FOnUpdateLine(std::move(AOnUpdateLine)), FRedirect(ARedirect),
      FHide(ARedirect), FJobHandle(AJobHandle), FUseProcessMsgs(AUseProcessMsgs),
      FWaitUntilFinish(ARedirect) {
    (void)FHide;
}

TConsoleAppWrapper::~TConsoleAppWrapper() {
    Abort();
}

std::string TConsoleAppWrapper::CommandLine() const {
    return platform::QuoteNameWithBlanks(FApplicationName) + " " + FParameters;
}

uint32_t TConsoleAppWrapper::Execute(int32_t ATimeoutSeconds, bool AResetTimeoutOnOutput,
                                     uint32_t /*ACreationFlags*/, int32_t AStdOutputHandle) {
    // A call made while a run is in progress starts nothing.
    if (FExecuting) return 0;

    platform::ProcessStart start;
    start.Environment = EnvironmentEntries(FEnvStr);
    start.SearchPath = SearchPathOf(start.Environment);
    start.Arguments = platform::SplitCommandLine(CommandLine());
    start.WorkDir = FWorkDir;
    start.CaptureOutput = FRedirect;
    // A zero handle means that no descriptor was given, and -1 is passed on instead.
    start.StdOutputFd = AStdOutputHandle != 0 ? AStdOutputHandle : -1;
    start.ProcessGroup = FJobHandle;
    // The process starts here, before FExecuting is set, so a start failure leaves the wrapper
    // idle.
    FProcessHandle = std::make_unique<platform::ChildProcess>(start);
    FExecuting = true;
    FProcessID = FProcessHandle->Pid();

    FSplitter.Reset();
    FPump = FUseProcessMsgs ? platform::HostMessagePump() : nullptr;
    FResetTimeoutOnOutput = AResetTimeoutOnOutput;
    // The code stays ExitCode_StillActive when the process has not exited at the final check, as
    // after a timeout or when not waiting.
    uint32_t exitCode = ExitCode_StillActive;
    try {
        bool timedOut = false;
        if (FWaitUntilFinish) {
            // The limit is converted to milliseconds (30 -> 30000) and measured from FWaitStart,
            // which Flushed may move forward.
            const int64_t timeout = int64_t(ATimeoutSeconds) * 1000;
            FWaitStart = NowMilliseconds();
            // Output wakes the wait as well as the end of the process, so a chatty program never waits
            // on a full pipe.
            while (FExecuting && !FProcessHandle->WaitForExitOrOutput(kPollMilliseconds)) {
                // Messages are pumped before the read because a handler may abort the run. The
                // FExecuting check after the pump keeps lines from being delivered after an abort.
                ProcessMessages();
                if (!FExecuting) break;
                ReadOutput();
                if (NowMilliseconds() - FWaitStart > timeout) {
                    timedOut = true;
                    break;
                }
            }
        }
        // This final read drains output that arrived with the exit. When not waiting, it is the
        // only read.
        ReadOutput();
        if (FProcessHandle->HasExited()) exitCode = FProcessHandle->ExitCode();
        // Any text left in the buffer without a line end is still handed on as a line.
        FSplitter.Flush();
        // The exit code was read before the kill, so a timed-out run returns ExitCode_StillActive
        // unless the process had already exited.
        if (timedOut) FProcessHandle->KillGroup(ExitCode_Aborted);
    } catch (...) {
        // When a call-back throws, the handle is released and the wrapper marked idle before the
        // exception continues.
        FProcessHandle.reset();
        FExecuting = false;
        throw;
    }
    if (!FWaitUntilFinish) FProcessHandle->Detach();
    FProcessHandle.reset();
    FExecuting = false;
    return exitCode;
}

void TConsoleAppWrapper::ReadOutput() {
    char buffer[kReadSize];
    // Nothing more is delivered once the run was aborted.
    while (FExecuting && FProcessHandle && !FProcessHandle->OutputEnded()) {
        const size_t n = FProcessHandle->ReadAvailable(buffer, kReadSize);
        // A zero-byte read returns control to the wait loop instead of blocking.
        if (n == 0) break;
        FSplitter.Feed(buffer, n);
    }
}

void TConsoleAppWrapper::DeliverLine(const std::string& Line, bool IsNewLine) {
    const TOutputLineEvent& event = IsNewLine ? FOnNewLine : FOnUpdateLine;
    if (event) event(Line);
}

void TConsoleAppWrapper::Flushed() {
    // Every flush, whether the line is delivered or held, restarts the timeout when asked. The
    // timeout then limits a silent period rather than the whole run.
    if (FResetTimeoutOnOutput) FWaitStart = NowMilliseconds();
    ProcessMessages();
}

void TConsoleAppWrapper::ProcessMessages() {
    if (FPump)
        FPump();
    else
        sched_yield();
}

void TConsoleAppWrapper::Abort() {
    if (!FExecuting) return;
    if (FProcessHandle) FProcessHandle->KillGroup(ExitCode_Aborted);
    // Clearing the flag ends Execute's loop and ReadOutput, and the destructor relies on this to
    // end a run still in progress.
    FExecuting = false;
}

void TConsoleAppWrapper::Terminate(int32_t Timeout) {
    if (!FExecuting) return;
    if (FProcessHandle) {
        FProcessHandle->SignalGroup(SIGTERM);
        const int64_t deadline = NowMilliseconds() + Timeout;
        // The wait goes in steps of at most 100 ms until the deadline, so a Timeout of 250 waits
        // 100, 100 and 50 ms. A true result from the wait ends it early.
        for (int64_t left = Timeout; left > 0; left = deadline - NowMilliseconds())
            if (FProcessHandle->WaitForExitOrOutput(int(std::min<int64_t>(left, kPollMilliseconds)), false))
                break;
        // A group still alive after the grace period is killed outright.
        if (!FProcessHandle->HasExited()) Abort();
    }
    FExecuting = false;
}

} // namespace tarsen
