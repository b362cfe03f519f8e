// TConsoleAppWrapper: runs one console program with its output redirected, keeps the host responsive
// while it waits, and hands every completed or updated output line to a call-back.
#pragma once

#include "flow/console_line_splitter.h"
#include "platform/child_process.h"
#include "platform/host_services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarsen {

using TOutputLineEvent = std::function<void(const std::string&)>;

class TConsoleAppWrapper : private TConsoleLineSplitter::TSink {
public:
    // The exit code of a process that was ended from outside (Abort, a timed-out wait).
    static constexpr uint32_t ExitCode_Aborted = 0xC000013A;
    // The exit code of a process that still runs.
    static constexpr uint32_t ExitCode_StillActive = 259;

    // AEnvStr is a block of NUL-separated "name=value" entries (empty: the host's environment); AJobHandle
    // is a process group the tool joins and that Abort ends as a whole (0: a group of its own).
    TConsoleAppWrapper(const std::string& AApplicationName, const std::string& AParameters,
                       const std::string& AEnvStr, const std::string& AWorkDir, TOutputLineEvent AOnNewLine,
                       TOutputLineEvent AOnUpdateLine, bool ARedirect, int32_t AJobHandle,
                       bool AUseProcessMsgs);
    ~TConsoleAppWrapper();
    TConsoleAppWrapper(const TConsoleAppWrapper&) = delete;
    TConsoleAppWrapper& operator=(const TConsoleAppWrapper&) = delete;

    // Runs the program and, when waiting, returns its exit code. 0 at once when one already runs.
    // ACreationFlags has no meaning here; AStdOutputHandle, when not 0, is a descriptor that takes the
    // program's standard output while its standard error still reaches the line handler. Throws
    // std::system_error when the program cannot be started.
    uint32_t Execute(int32_t ATimeoutSeconds, bool AResetTimeoutOnOutput, uint32_t ACreationFlags,
                     int32_t AStdOutputHandle);
    // Ends the program and every process of its group at once.
    void Abort();
    // Asks the program's group to end (SIGTERM), waits up to Timeout milliseconds, then aborts.
    void Terminate(int32_t Timeout);

    bool Executing() const { return FExecuting; }
    int32_t ProcessID() const { return FProcessID; }
    // The command line as messages show it: the program (quoted when it holds a blank) and the
    // parameters.
    std::string CommandLine() const;

private:
    void DeliverLine(const std::string& Line, bool IsNewLine) override;
    void Flushed() override;
    void ReadOutput();
    void ProcessMessages();

    std::string FApplicationName;
    std::string FParameters;
    std::string FEnvStr;
    std::string FWorkDir;
    TOutputLineEvent FOnNewLine;
    TOutputLineEvent FOnUpdateLine;
    bool FRedirect;
    bool FHide; // no windows to hide here; kept with the redirection as the caller set it
    std::unique_ptr<platform::ChildProcess> FProcessHandle;
    int32_t FProcessID = 0;
    bool FExecuting = false;
    int32_t FJobHandle;
    bool FUseProcessMsgs;
    bool FWaitUntilFinish;

    TConsoleLineSplitter FSplitter{*this};
    platform::MessagePump FPump = nullptr;
    bool FResetTimeoutOnOutput = false;
    int64_t FWaitStart = 0; // milliseconds of the monotonic clock when the timeout began
};

} // namespace tarsen
