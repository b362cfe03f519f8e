// Catalog lookups as the host kit and the simulated hardware use them, and one I/O-standard member call.
#include "driver/catalog/catalog.h"
#include "driver/pins/device_io_standard_data.h"
#include "platform/dispatch_call.h"

#include <benchmark/benchmark.h>

using namespace tarsen;

namespace {

void BM_FindKindByName(benchmark::State& state) { // the last row: the longest walk
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog::FindKind("ep2agx260ff35i5n"));
}
BENCHMARK(BM_FindKindByName);

void BM_KindsWithIdCode(benchmark::State& state) { // 28 matches
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog::KindsWithIdCode(0x325120DD));
}
BENCHMARK(BM_KindsWithIdCode);

void BM_DeviceParameters(benchmark::State& state) {
    int32_t kind = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog::DeviceParameters(kind).IdCode);
        kind = (kind + 1) % catalog::kVariantCount;
    }
}
BENCHMARK(BM_DeviceParameters);

void BM_DriveStrengthThroughDispatch(benchmark::State& state) { // LVTTL18, the 7th drive
    com::IDispatch* standard = DeviceIOStandard(sLVTTL18);
    for (auto _ : state)
        benchmark::DoNotOptimize(com::Call<std::string>(standard, 0x7AEE4, int32_t{6}));
}
BENCHMARK(BM_DriveStrengthThroughDispatch);

} // namespace

BENCHMARK_MAIN();
