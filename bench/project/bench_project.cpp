// Reading a project file of 50k, 100k and 200k option entries (in 100 sections, with every name stored
// twice, as a file edited by several hands may be), from text and through the host kit's project object
// (the file on disk). The time per entry should stay flat as the file grows.
#include "hostkit/project.h"
#include "hostkit/project_file.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

std::string ProjectText(int64_t entries) {
    std::string text = std::string(hostkit::ProjectFile::kHeaderLine) + "\n[Project]\nUserID=$0x1A2B\n";
    const int64_t perSection = entries / 100;
    for (int64_t i = 0; i < entries; ++i) {
        if (i % perSection == 0) text += "[Options:Stage " + std::to_string(i / perSection) + "]\n";
        // The second half repeats the first half's names with new values.
        text += "Option " + std::to_string(i % (perSection / 2)) + "=value " + std::to_string(i) + "\n";
    }
    return text;
}

void BM_ParseProjectText(benchmark::State& state) {
    const std::string text = ProjectText(state.range(0));
    for (auto _ : state) {
        hostkit::ProjectFile file = hostkit::ProjectFile::parse(text);
        benchmark::DoNotOptimize(file.sections().data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["entries/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParseProjectText)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_OpenProjectFile(benchmark::State& state) {
    const std::string path =
        platform::TempFolder() + "bench_project_" + std::to_string(::getpid()) + ".PrjFpg";
    platform::WriteFileText(path, ProjectText(state.range(0)));
    for (auto _ : state) {
        auto project = hostkit::make_object<hostkit::Project>(path);
        benchmark::DoNotOptimize(project.get());
    }
    std::remove(path.c_str());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenProjectFile)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
