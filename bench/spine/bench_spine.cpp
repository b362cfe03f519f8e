// The cost of the dispatch boundary as a host sees it: one Invoke round trip into the dlopen'ed plug-in,
// and loading the library with all 156 drivers.
#include "hostkit/dispatch_client.h"
#include "hostkit/plugin.h"
#include "platform/guids.h"

#include <benchmark/benchmark.h>

using namespace com;

namespace {

void InvokeRoundTrip(benchmark::State& state, DISPID member) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    DispatchPtr driver = plugin.driver(0);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    for (auto _ : state) {
        Variant result;
        EXCEPINFO info{};
        const HRESULT hr =
            driver->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &info, nullptr);
        benchmark::DoNotOptimize(hr);
        benchmark::DoNotOptimize(result.vt);
    }
}

void BM_InvokeTextMember(benchmark::State& state) {
    InvokeRoundTrip(state, 0x7AE54);
} // GetDeviceName
void BM_InvokeIntegerMember(benchmark::State& state) {
    InvokeRoundTrip(state, 0x7AE70);
} // GetInstructionLength
BENCHMARK(BM_InvokeTextMember);
BENCHMARK(BM_InvokeIntegerMember);

void BM_InvokeWithTextArgument(benchmark::State& state) { // Supports("ResetDevice")
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    DispatchPtr driver = plugin.driver(0);
    const std::vector<Variant> args{Variant::Text("Target=HardDevice|Action=ResetDevice|Index=0")};
    for (auto _ : state)
        benchmark::DoNotOptimize(hostkit::call_member(driver.get(), 0x7AFD1, args).status);
}
BENCHMARK(BM_InvokeWithTextArgument);

void BM_LoadLibraryAndCreateAllDrivers(benchmark::State& state) {
    for (auto _ : state) {
        hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
        const int32_t count = plugin.driver_count();
        for (int32_t i = 0; i < count; ++i)
            benchmark::DoNotOptimize(plugin.driver(uint32_t(i)).get());
    }
}
BENCHMARK(BM_LoadLibraryAndCreateAllDrivers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
