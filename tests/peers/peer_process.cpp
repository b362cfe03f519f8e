/*
 * Spawns a program with posix_spawnp, gathers its stdout and stderr from one shared pipe until end
 * of file or a deadline, then reaps it and fills a ProgramRun. The parent keeps only the pipe's
 * read end, so end of file arrives once the child's copies are gone. find_on_path repeats the PATH
 * lookup by hand, and ScratchFolder ties a mkdtemp folder to an object's lifetime.
 */
#include "peer_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace peers_test {

ProgramRun run_program(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                       const std::string& directory) {
    ProgramRun run;
    if (argv.empty()) return run;
    int pipe_fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 copies onto descriptors 1 and 2 do
    // not carry the flag, so only those stay open there.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        run.output = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    // posix_spawnp wants writable char pointers, so the strings are copied and raw points into
    // args, which must outlive the spawn call; the trailing nullptr ends the list.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin comes from /dev/null so a child that reads input sees end of file at once instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = -1;
    // posix_spawnp reports failure as its return value, not through errno, which is why rc feeds
    // strerror below.
    const int rc = ::posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (rc != 0) {
        ::close(pipe_fds[0]);
        run.output = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[8192];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // duration_cast truncates, so less than 1 ms left counts as 0 and ends the wait.
        if (left.count() <= 0) {
            run.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue; // the deadline check above ends it
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    // waitpid is retried on EINTR so the child, killed or not, is always reaped before returning.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!run.timed_out && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (run.timed_out)
        run.output += "\n[killed after " + std::to_string(limit.count()) + " ms without finishing]\n";
    return run;
}

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        // find returns npos for the last folder, and clamping it to size makes that folder end at
        // the string's end. With PATH "/bin:" the passes try /bin, then "." for the empty tail,
        // then stop at start 6.
        const size_t colon = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, colon - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = colon + 1;
    }
    return "";
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsen_peers_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace peers_test
