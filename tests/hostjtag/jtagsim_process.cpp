/*
 * Runs `jtagsim serve` as a child process and learns which ports it listens on. The constructor
 * spawns the program with its stdout sent to /dev/null, then polls a port file that the child
 * writes, until the needed ports appear. It throws if the spawn fails, if the child exits first,
 * or if ten seconds pass; on a timeout it stops and reaps the child before throwing. The
 * destructor stops and reaps a running child, then deletes the port file.
 */
#include "jtagsim_process.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace hostjtag_test {

JtagsimServer::JtagsimServer(const std::string& chain, int time_limit_s, bool with_xvc,
                             const std::vector<std::string>& extra, int port) {
    // The process id plus a steady-clock count keeps the port files of servers in this or another
    // test process apart.
    port_file_ = "/tmp/hostjtag_jtagsim_" + std::to_string(::getpid()) + "_" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".ports";
    const std::string program = std::string(TARSEN_BUILD_DIR) + "/jtagsim";
    std::vector<std::string> args = {program,
                                     "serve",
                                     "--chain",
                                     chain,
                                     "--remote-bitbang",
                                     "127.0.0.1:" + std::to_string(port),
                                     "--port-file",
                                     port_file_,
                                     "--time-limit",
                                     std::to_string(time_limit_s),
                                     "--quiet"};
    if (with_xvc) args.insert(args.end(), {"--xvc", "127.0.0.1:0"});
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings held by `args`, so `args` must stay alive until posix_spawn has
    // run; data() gives the non-const char* that argv needs.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected, so the child's error output still reaches the test's terminal.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(port_file_);
        std::string line;
        // The whole file is read again on each round. rfind(prefix, 0) == 0 is a prefix test, and
        // the offsets 15 and 4 are the lengths of "remote_bitbang=" and "xvc=".
        while (std::getline(in, line))
            if (line.rfind("remote_bitbang=", 0) == 0)
                port_ = std::atoi(line.c_str() + 15);
            else if (line.rfind("xvc=", 0) == 0)
                xvc_port_ = std::atoi(line.c_str() + 4);
        // A file that holds only some of the ports, or none yet, just means another round.
        if (port_ > 0 && (!with_xvc || xvc_port_ > 0)) return;
        int status = 0;
        // With WNOHANG, waitpid returns the child's id only once the child has ended, so a server
        // that fails at once is reported now rather than after the full wait.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("jtagsim serve ended before it served");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    throw std::runtime_error("jtagsim serve did not report its port");
}

JtagsimServer::~JtagsimServer() {
    // pid_ is positive only while a child started by this object is still unreaped.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // The file is removed whether or not a child was running.
    std::remove(port_file_.c_str());
}

} // namespace hostjtag_test
