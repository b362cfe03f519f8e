/*
 * Starts a tool with posix_spawn in a process group of its own or a given one, with standard input
 * from /dev/null and its output on a non-blocking pipe, and follows it until it ends. The
 * constructor finds the program on the search path and checks the working folder before spawning.
 * HasExited and WaitForExitOrOutput collect the leader with waitpid; a pidfd, when the kernel
 * gives one, lets poll wake as the process ends. All instances share the subreaper setting and the
 * list of lingering groups: each constructor first collects members of those groups, and Detach or
 * the destructor add groups whose members outlive the leader.
 */
#include "platform/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// The parent's own environment, passed to posix_spawn when ProcessStart.Environment is empty.
extern char** environ;

namespace platform {

namespace {

// Errno-style codes go into the generic category, so what() carries both the given text and the
// system's message.
[[noreturn]] void ThrowSystemError(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Processes that a tool leaves behind when it dies are handed to the nearest "subreaper" ancestor. Being
// that ancestor lets us wait for them, so that ending a group leaves no zombie, whatever the system's
// first process does with orphans.
void BecomeSubreaperOnce() {
    // A function-local static is set up once, even across threads, so prctl runs on the first
    // start only; its result is not checked.
    static const bool done = [] {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        return true;
    }();
    (void)done;
}

// Groups whose leader ended while members lived on; their members are waited for when they end.
std::vector<pid_t>& LingeringGroups() {
    static std::vector<pid_t> groups;
    return groups;
}

void ReapLingeringGroups() {
    auto& groups = LingeringGroups();
    for (size_t i = 0; i < groups.size();) {
        // A negative id makes waitpid take any ended child in that group; the loop stops at 0
        // (members still running) or -1 (no children left to collect).
        while (waitpid(-groups[i], nullptr, WNOHANG) > 0) {
        }
        // Signal 0 only tests whether any member exists. The index moves on only when the entry
        // stays, because erase shifts the next group into slot i.
        if (kill(-groups[i], 0) != 0)
            groups.erase(groups.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    // Directories can carry the execute bit too, so S_ISREG is checked as well as X_OK.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

struct SpawnAttributes {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnAttributes() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnAttributes() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

} // namespace

// Example: name "cc" with "/a::/b" tries "/a/cc", "./cc", "/b/cc". Because the loop runs while
// start <= size, a trailing colon as in "/a:" yields one more empty folder, which means ".".
std::string FindExecutable(const std::string& name, const std::string& searchPath) {
    if (name.empty()) return "";
    // A name holding '/' is returned unchecked; if it is not runnable, posix_spawn reports it.
    if (name.find('/') != std::string::npos) return name;
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string folder = searchPath.substr(start, end - start);
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

ChildProcess::ChildProcess(const ProcessStart& start) {
    if (start.Arguments.empty() || start.Arguments[0].empty())
        ThrowSystemError(ENOENT, "cannot start a process without a program name");
    const std::string& name = start.Arguments[0];
    std::string searchPath = start.SearchPath;
    if (searchPath.empty()) {
        const char* path = std::getenv("PATH");
        searchPath = path ? path : "/usr/bin:/bin";
    }
    const std::string program = FindExecutable(name, searchPath);
    if (program.empty()) ThrowSystemError(ENOENT, "cannot start \"" + name + "\" (looked for on the path)");
    // The folder is checked here so that the error names the folder, not the program.
    if (!start.WorkDir.empty()) {
        struct stat st {};
        if (stat(start.WorkDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            ThrowSystemError(ENOENT, "cannot start \"" + name + "\" in the folder \"" + start.WorkDir + "\"");
    }

    // The subreaper setting comes before the spawn so that whatever the tool orphans is handed
    // back to this process.
    BecomeSubreaperOnce();
    ReapLingeringGroups();

    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both ends out of the child; dup2 in the child makes copies on 1 and 2
    // without that flag.
    if (start.CaptureOutput && pipe2(pipeFds, O_CLOEXEC) != 0)
        ThrowSystemError(errno, "cannot create the output pipe for \"" + name + "\"");

    SpawnAttributes spawn;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The child starts with no blocked signals and every signal at its default action, whatever
    // the parent blocks or ignores.
    posix_spawnattr_setsigmask(&spawn.attr, &none);
    posix_spawnattr_setsigdefault(&spawn.attr, &all);
    // A group id of 0 makes the child the leader of a new group whose id is its own pid, which is
    // why FGroup falls back to pid below.
    posix_spawnattr_setpgroup(&spawn.attr, start.ProcessGroup);
    posix_spawnattr_setflags(&spawn.attr,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // A hidden console tool reads nothing from the host's terminal.
    posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    if (start.CaptureOutput) {
        // With StdOutputFd set, only standard output goes there; standard error still goes to the
        // pipe.
        const int out = start.StdOutputFd >= 0 ? start.StdOutputFd : pipeFds[1];
        posix_spawn_file_actions_adddup2(&spawn.actions, out, 1);
        posix_spawn_file_actions_adddup2(&spawn.actions, pipeFds[1], 2);
    }
    if (!start.WorkDir.empty()) posix_spawn_file_actions_addchdir_np(&spawn.actions, start.WorkDir.c_str());

    std::vector<char*> argv, envp;
    // The pointers point into `start`, which outlives the posix_spawn call; posix_spawn does not
    // write through them.
    for (const std::string& a : start.Arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : start.Environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &spawn.actions, &spawn.attr, argv.data(),
                                  start.Environment.empty() ? environ : envp.data());
    // The parent's write end must close, or reads would never see end of file while this process
    // still holds a writer.
    if (start.CaptureOutput) close(pipeFds[1]);
    if (error != 0) {
        if (start.CaptureOutput) close(pipeFds[0]);
        ThrowSystemError(error, "cannot start \"" + program + "\"");
    }
    FPid = pid;
    FGroup = start.ProcessGroup != 0 ? start.ProcessGroup : pid;
    if (start.CaptureOutput) {
        FOutputFd = pipeFds[0];
        // Non-blocking, so ReadAvailable returns 0 at once when nothing is waiting.
        fcntl(FOutputFd, F_SETFL, fcntl(FOutputFd, F_GETFL) | O_NONBLOCK);
    }
    FPidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); // -1 on kernels without it
}

ChildProcess::~ChildProcess() {
    if (FDetached) {
        CloseOutput();
        if (FPidFd >= 0) close(FPidFd);
        return;
    }
    // Passing FExitCode keeps the code already recorded.
    if (!FExited) KillGroup(FExitCode);
    CloseOutput();
    if (FPidFd >= 0) close(FPidFd);
    ReapGroup();
}

void ChildProcess::Reaped(int status) {
    FExited = true;
    if (WIFEXITED(status)) {
        FExitCode = static_cast<uint32_t>(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        FSignal = WTERMSIG(status);
        // Example: SIGTERM (15) gives 143.
        FExitCode = 128u + static_cast<uint32_t>(FSignal);
    }
}

bool ChildProcess::HasExited() {
    if (FExited) return true;
    int status = 0;
    // WNOHANG gives 0 while the process runs; after one success FExited stops any further waitpid
    // on a pid that is no longer ours.
    const pid_t r = waitpid(FPid, &status, WNOHANG);
    if (r == FPid) Reaped(status);
    return FExited;
}

bool ChildProcess::WaitForExitOrOutput(int milliseconds, bool wakeOnOutput) {
    if (HasExited()) return true;
    pollfd fds[2];
    nfds_t n = 0;
    if (FPidFd >= 0) fds[n++] = {FPidFd, POLLIN, 0};
    // With wakeOnOutput false the pipe is left out, so output does not cut the wait short.
    if (FOutputFd >= 0 && wakeOnOutput) fds[n++] = {FOutputFd, POLLIN, 0};
    if (FPidFd < 0) // without a descriptor for the process, look at it often
        milliseconds = std::min(milliseconds, 10);
    if (n > 0)
        poll(fds, n, milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    // The result of poll is not used; whether it timed out or woke, the answer comes from waitpid.
    return HasExited();
}

size_t ChildProcess::ReadAvailable(char* buffer, size_t max) {
    if (FOutputFd < 0) return 0;
    for (;;) {
        const ssize_t n = read(FOutputFd, buffer, max);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        // End of file means every writer, the tool and any child that inherited the pipe, has
        // closed it; closing here makes OutputEnded true. EAGAIN and other errors return 0 and
        // keep the descriptor.
        if (n == 0) CloseOutput(); // every writer has gone
        return 0;
    }
}

void ChildProcess::CloseOutput() {
    if (FOutputFd >= 0) close(FOutputFd);
    FOutputFd = -1;
}

void ChildProcess::SignalGroup(int signal) {
    // kill with a negative id reaches the whole group; the check keeps an unset group (-1) from
    // becoming a signal to process 1.
    if (FGroup > 0) kill(-FGroup, signal);
}

void ChildProcess::KillGroup(uint32_t exitCode) {
    SignalGroup(SIGKILL);
    if (!FExited) {
        int status = 0;
        while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
        }
        FExited = true;
    }
    // FSignal is cleared so that ExitCode reports the given code, not 128 + SIGKILL.
    FExitCode = exitCode;
    FSignal = 0;
    // The members die as the signal reaches them; those that were the tool's children are ours to wait
    // for now. A second is far more than a killed process needs to go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // One millisecond of sleep only when nothing was collected, so members that end quickly are
    // taken without delay.
    while (kill(-FGroup, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(-FGroup, nullptr, WNOHANG) <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ChildProcess::Detach() {
    if (FDetached) return;
    FDetached = true;
    // Only a group this process leads is remembered; a joined group belongs to its own leader.
    if (!HasExited() && FGroup == FPid) LingeringGroups().push_back(FGroup);
}

void ChildProcess::ReapGroup() {
    if (FGroup <= 0 || FGroup != FPid) return; // a group we joined is not ours to watch
    while (waitpid(-FGroup, nullptr, WNOHANG) > 0) {
    }
    // Members still alive after the sweep are collected by a later constructor.
    if (kill(-FGroup, 0) == 0) LingeringGroups().push_back(FGroup);
}

} // namespace platform
