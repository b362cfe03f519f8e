// A child process started from an argument vector (never through a shell), in a process group, with its
// standard output and standard error on one pipe that the parent reads without blocking. This is what
// the console runner stands on; the group stands where a job object stands on Windows, so that ending a
// tool also ends every process it started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct ProcessStart {
    std::vector<std::string> Arguments;   // [0] names the program; searched on the path when it has no '/'
    std::vector<std::string> Environment; // "name=value" entries; empty: the parent's environment
    std::string SearchPath;               // ':'-separated folders for the program; empty: the parent's PATH
    std::string WorkDir;                  // empty: the parent's current folder
    bool CaptureOutput = true;            // standard output and error to one pipe
    int StdOutputFd = -1;                 // with CaptureOutput: standard output goes here instead (>= 0)
    pid_t ProcessGroup = 0;               // 0: a group of its own; else join this existing group
};

class ChildProcess {
public:
    // Starts the process. Throws std::system_error ("cannot start ...") naming the program, or the
    // working folder when that is what is missing.
    explicit ChildProcess(const ProcessStart& start);
    // A process still running is ended with its group.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return FPid; }
    pid_t Group() const { return FGroup; }

    // Waits up to `milliseconds` for the process to end or for output to arrive; true once it has ended.
    bool WaitForExitOrOutput(int milliseconds, bool wakeOnOutput = true);
    bool HasExited();
    // Up to `max` bytes of the output that is waiting now; 0 when none is waiting or the output ended.
    size_t ReadAvailable(char* buffer, size_t max);
    bool OutputEnded() const { return FOutputFd < 0; }
    void CloseOutput();

    // The exit status once ended: the process's own, 128 + the signal when a signal ended it, or the
    // code given to KillGroup.
    uint32_t ExitCode() const { return FExitCode; }
    int TerminatingSignal() const { return FSignal; }

    // Sends a signal to every process of the group.
    void SignalGroup(int signal);
    // Ends every process of the group at once, waits until none is left, and records `exitCode`.
    void KillGroup(uint32_t exitCode);
    // Lets the process run on by itself: it is no longer ended with this object, and is waited for
    // later, when it ends, so that it leaves no zombie.
    void Detach();

private:
    void Reaped(int status);
    void ReapGroup();

    pid_t FPid = -1;
    pid_t FGroup = -1;
    int FOutputFd = -1;
    int FPidFd = -1;
    bool FExited = false;
    bool FDetached = false;
    uint32_t FExitCode = 0;
    int FSignal = 0;
};

// The program a name stands for: the name itself when it holds a '/', else the first executable file of
// that name in the ':'-separated folders; "" when there is none.
std::string FindExecutable(const std::string& name, const std::string& searchPath);

} // namespace platform
