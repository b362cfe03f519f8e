// How fast the console runner drains a chatty tool: flood_tool writes 100 MB of 80-character lines
// (TARSEN_FLOOD_BYTES to change the amount), once through the runner into a handler that counts lines,
// and once into `cat` writing to /dev/null (the floor: the same tool and a pipe, nothing else). The runner's
// run reports its ratio to cat's.
#include "flow/console_app_wrapper.h"
#include "hostkit/message_loop.h"
#include "platform/child_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const std::string kTool = std::string(CONSOLE_TOOLS_DIR) + "/flood_tool";

long long FloodBytes() {
    const char* env = std::getenv("TARSEN_FLOOD_BYTES");
    return env ? std::atoll(env) : 100LL * 1000 * 1000;
}

double catSeconds = 0; // per run, from the cat benchmark, which runs first

void BM_CatOfTheSameData(benchmark::State& state) {
    const long long bytes = FloodBytes();
    for (auto _ : state) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) state.SkipWithError("pipe");
        const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // cat reads the pipe by name (standard input of a spawned program is /dev/null).
        platform::ProcessStart cat;
        cat.Arguments = {"cat", "/proc/self/fd/" + std::to_string(fds[0])};
        cat.StdOutputFd = devnull;
        platform::ProcessStart tool;
        tool.Arguments = {kTool, std::to_string(bytes)};
        tool.StdOutputFd = fds[1];
        fcntl(fds[0], F_SETFD, 0); // cat inherits the read end
        platform::ChildProcess catProcess(cat);
        platform::ChildProcess toolProcess(tool);
        close(fds[0]);
        close(fds[1]);
        close(devnull);
        while (!toolProcess.WaitForExitOrOutput(100)) {
            char sink[512];
            toolProcess.ReadAvailable(sink, sizeof sink); // its standard error, if any
        }
        while (!catProcess.WaitForExitOrOutput(100, false)) {
        }
        if (toolProcess.ExitCode() != 0 || catProcess.ExitCode() != 0)
            state.SkipWithError("flood or cat failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_RunnerDrain(benchmark::State& state) {
    const long long bytes = FloodBytes();
    long long lines = 0;
    for (auto _ : state) {
        lines = 0;
        tarsen::TConsoleAppWrapper runner(
            kTool, std::to_string(bytes), "", "", [&lines](const std::string&) { ++lines; }, nullptr, true, 0,
            true);
        if (runner.Execute(2147483647, false, 0, 0) != 0) state.SkipWithError("flood_tool failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["lines"] = double(lines);
}

// Wall time per run of each, the runner's as a ratio of cat's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            const std::string name = run.benchmark_name();
            if (name.find("BM_CatOfTheSameData") == 0) catSeconds = seconds;
            if (name.find("BM_RunnerDrain") == 0) runnerSeconds = seconds;
        }
    }
    double runnerSeconds = 0;
};

} // namespace

BENCHMARK(BM_CatOfTheSameData)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RunnerDrain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The host's message loop is what the runner pumps between lines, as in a host.
    hostkit::MessageLoop::instance().reset();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (catSeconds > 0 && reporter.runnerSeconds > 0)
        std::printf("drain of %lld bytes: runner %.1f ms, cat %.1f ms, ratio %.2f\n", FloodBytes(),
                    reporter.runnerSeconds * 1000, catSeconds * 1000, reporter.runnerSeconds / catSeconds);
    benchmark::Shutdown();
    return 0;
}
