// The example design's build with the stand-in Quartus 10.1, stage by stage: the host's synthesis (yosys)
// and each tool with the command line the build flow gives it, run in the example's folder as the flow
// runs them; then the whole flow as a person starts it (`vexlo build --request run-all`, which also loads
// the plug-in and runs the five stages through the console runner). The folder is prepared once by a
// first `vexlo build`, so every stage finds the files of the one before.
#include "hostkit/project.h"
#include "hostkit/synthesizer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kBuild = TARSEN_BUILD_DIR;
const std::string kTools = kBuild + "/vendor/quartus-10.1/bin/";

// A copy of examples/blinky built once; removed at exit.
struct Example {
    Example() : dir(fs::temp_directory_path() / ("bench_build_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::copy(fs::path(TARSEN_SOURCE_DIR) / "examples" / "blinky", dir);
        ready = Run(Vexlo("build '" + project() + "' --tool-version 10.1")) == 0;
    }
    ~Example() { fs::remove_all(dir); }
    std::string project() const { return (dir / "blinky.PrjFpg").string(); }
    static std::string Vexlo(const std::string& arguments) {
        return "'" + kBuild + "/vexlo' --plugin '" + TARSEN_PLUGIN_PATH + "' " + arguments;
    }
    // Runs a command line in the example's folder, its output discarded; answers its exit status.
    int Run(const std::string& command) const {
        const int status =
            std::system(("cd '" + dir.string() + "' && " + command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
    bool ready = false;
};

Example& TheExample() {
    static Example example;
    return example;
}

void RunCommand(benchmark::State& state, const std::string& command) {
    Example& example = TheExample();
    if (!example.ready) {
        state.SkipWithError("the first build of the example failed");
        return;
    }
    for (auto _ : state) {
        if (example.Run(command) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
}

// yosys on the Verilog, as the host's synthesizer runs it before the flow.
void BM_Build_0_Synthesis(benchmark::State& state) {
    Example& example = TheExample();
    hostkit::Project project(example.project());
    for (auto _ : state) {
        const auto result = hostkit::Synthesizer::instance().synthesize(project);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            return;
        }
    }
}

void BM_Build_1_TranslateDesign(benchmark::State& state) {
    RunCommand(state, "'" + kTools + "quartus_sh' -t blinky_Script.tcl");
}
void BM_Build_2_MapDesign(benchmark::State& state) {
    RunCommand(state, "'" + kTools + "quartus_map' blinky");
}
void BM_Build_3_PlaceAndRoute(benchmark::State& state) {
    RunCommand(state, "'" + kTools + "quartus_fit' blinky");
}
void BM_Build_4_TimingAnalysis(benchmark::State& state) {
    RunCommand(state, "'" + kTools + "quartus_sta' blinky --sdc=blinky_sta.sdc");
}
void BM_Build_5_MakeBitFile(benchmark::State& state) {
    RunCommand(state, "'" + kTools + "quartus_asm' blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=OFF");
}
// The whole flow through `vexlo`, the netlist up to date (no synthesis). Each of these waits for
// child processes, so wall-clock time is the figure.
void BM_Build_WholeFlow(benchmark::State& state) {
    RunCommand(state, Example::Vexlo("build blinky.PrjFpg --tool-version 10.1 --request run-all"));
}

BENCHMARK(BM_Build_1_TranslateDesign)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_2_MapDesign)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_3_PlaceAndRoute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_4_TimingAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_5_MakeBitFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_WholeFlow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_0_Synthesis)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
