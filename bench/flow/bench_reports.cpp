// The report readers on 10 MB reports: the fitter's resource summary and both timing readers. The
// tables they look for sit at the end, behind panels of the real reports (with their table titles
// renamed), so every reader walks the whole text, as it would on a large design's report.
#include "flow/fit_resource_summary.h"
#include "flow/timing_summary.h"
#include "options/option_text.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace tarsen;

constexpr size_t kReportSize = 10 * 1000 * 1000;
const std::string kReports = std::string(TARSEN_SOURCE_DIR) + "/tests/flow/reports/";

// `tail` behind copies of `filler` up to kReportSize; `title` is renamed in the filler so that only
// the tail's table is found.
std::string LargeReport(const std::string& filler, const std::string& title, const std::string& tail) {
    std::string panel = filler;
    ReplaceAllIgnoringCase(panel, title, "Other Panel");
    std::string text;
    text.reserve(kReportSize + tail.size());
    while (text.size() + tail.size() < kReportSize)
        text += panel;
    return text + tail;
}

const std::string& FitReport() {
    static const std::string text = [] {
        const std::string real = platform::ReadFileText(kReports + "picorv32.fit.rpt");
        return LargeReport(real, "Fitter Resource Usage Summary", real);
    }();
    return text;
}

const std::string& TimeQuestReport() {
    static const std::string text = [] {
        const std::string real = platform::ReadFileText(kReports + "picorv32.sta.rpt");
        return LargeReport(real, "Fmax Summary", real);
    }();
    return text;
}

const std::string& ClassicReport() {
    static const std::string text = [] {
        const std::string real = platform::ReadFileText(kReports + "classic.tan.rpt");
        return LargeReport(real, "Timing Analyzer Summary", real);
    }();
    return text;
}

void Run(benchmark::State& state, const std::string& text, TSummaryItems (*read)(std::string_view)) {
    size_t items = 0;
    for (auto _ : state) {
        const TSummaryItems summary = read(text);
        items = summary.size();
        benchmark::DoNotOptimize(summary.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["items"] = static_cast<double>(items);
}

void BM_FitResourceSummary_10MB(benchmark::State& state) {
    Run(state, FitReport(), [](std::string_view t) { return FitResourceSummary(t, "design.fit.rpt"); });
}
BENCHMARK(BM_FitResourceSummary_10MB)->Unit(benchmark::kMillisecond);

void BM_TimeQuestSummary_10MB(benchmark::State& state) {
    Run(state, TimeQuestReport(),
        [](std::string_view t) { return TimingSummary(t, eTimingReader_TimeQuest, 10.1, "design.sta.rpt"); });
}
BENCHMARK(BM_TimeQuestSummary_10MB)->Unit(benchmark::kMillisecond);

void BM_ClassicTimingSummary_10MB(benchmark::State& state) {
    Run(state, ClassicReport(),
        [](std::string_view t) { return TimingSummary(t, eTimingReader_Classic, 9.1, "design.tan.rpt"); });
}
BENCHMARK(BM_ClassicTimingSummary_10MB)->Unit(benchmark::kMillisecond);

// As the fit stage reads it: from the file, after the tool wrote it.
void BM_FitResourceSummaryFromFile_10MB(benchmark::State& state) {
    const std::string file =
        platform::TempFolder() + "bench_reports_" + std::to_string(getpid()) + ".fit.rpt";
    platform::WriteFileText(file, FitReport());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFitResourceSummary(file).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FitReport().size()));
    std::filesystem::remove(file);
}
BENCHMARK(BM_FitResourceSummaryFromFile_10MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
