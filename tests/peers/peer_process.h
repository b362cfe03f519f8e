// Runs a program the way the peer tests need it: from an argument vector, stdout and stderr together,
// within a time limit (the program is killed by its process id when it overruns, so a hang fails the
// test instead of stalling CI).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace peers_test {

struct ProgramRun {
    int status = -1;        // exit status; -1 when it did not start, was killed or died by a signal
    bool timed_out = false; // killed at the time limit
    std::string output;     // stdout and stderr, interleaved as written
};

// argv[0] is looked up on PATH when it has no '/'. `directory`: working directory ("" the present one).
ProgramRun run_program(const std::vector<std::string>& argv,
                       std::chrono::milliseconds limit = std::chrono::seconds(60),
                       const std::string& directory = "");

// The full path of `name` on PATH, or "" when it is not installed.
std::string find_on_path(const std::string& name);

// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace peers_test
