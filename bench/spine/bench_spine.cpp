// The cost of the dispatch boundary as a host sees it: one Invoke round trip into the dlopen'ed plug-in,
// loading the library with all 156 drivers, and the drivers alone.
#include "hostkit/dispatch_client.h"
#include "hostkit/plugin.h"
#include "platform/guids.h"

#include <dlfcn.h>

#include <benchmark/benchmark.h>

using namespace com;

namespace {

// A real load each time: dlopen, the count, 156 drivers, dlclose. The host kit's loader keeps the library
// mapped after unload (for readable sanitizer reports), so this one opens it directly, is registered
// before anything uses that loader, and checks that every iteration did unload the library; otherwise it
// would time a reference count.
void BM_LoadLibraryAndCreateAllDrivers(benchmark::State& state) {
    using DriverEntry = HRESULT (*)(uint32_t, IDispatch**);
    using CountEntry = HRESULT (*)(int32_t*);
    for (auto _ : state) {
        void* library = dlopen(TARSEN_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            state.SkipWithError(dlerror());
            break;
        }
        auto count = reinterpret_cast<CountEntry>(dlsym(library, "GetTarsenDriverCount"));
        auto driver = reinterpret_cast<DriverEntry>(dlsym(library, "GetTarsenDriver_Plugin"));
        int32_t drivers = 0;
        count(&drivers);
        for (int32_t i = 0; i < drivers; ++i) {
            IDispatch* made = nullptr;
            driver(uint32_t(i), &made);
            benchmark::DoNotOptimize(made);
        }
        dlclose(library);
        if (dlopen(TARSEN_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD)) {
            state.SkipWithError("the library stayed loaded after dlclose");
            break;
        }
    }
}
BENCHMARK(BM_LoadLibraryAndCreateAllDrivers)->Unit(benchmark::kMicrosecond);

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

// The 156 drivers alone, the library already loaded (drivers live until unload, so memory grows with the
// iteration count; it is bounded).
void BM_CreateAllDrivers(benchmark::State& state) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    for (auto _ : state)
        for (uint32_t i = 0; i < 156; ++i)
            benchmark::DoNotOptimize(plugin.driver(i).get());
}
BENCHMARK(BM_CreateAllDrivers)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
