// Pin objects through the host kit: the first GetDevicePin of the largest variant, which makes all 1152
// pin objects of the driver, and a pin member called after that.
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kLargestVariant = 155; // EP2AGX260FF35I5N, 1152 pins
constexpr com::DISPID kGetDevicePin = 0x7AE73;
constexpr com::DISPID kGetPinNumber = 0x7AEE5;
constexpr com::DISPID kGetUniqueDifferentialID = 0x7AEFB;
constexpr com::DISPID kGetIsDiffP_Pin = 0x7AEF0;

hostkit::Plugin& Plugin() {
    static hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    return plugin;
}

// Drivers live as long as the library, so every iteration keeps one more driver with its pins: the
// iteration count is bounded to keep the memory of the run small.
void BM_FirstGetDevicePin(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        com::DispatchPtr driver = Plugin().driver(kLargestVariant);
        state.ResumeTiming();
        benchmark::DoNotOptimize(com::Call<com::DispatchPtr>(driver.get(), kGetDevicePin, int32_t{0}));
    }
    state.counters["pins"] = 1152;
}
BENCHMARK(BM_FirstGetDevicePin)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_GetDevicePinAfterTheFirst(benchmark::State& state) {
    com::DispatchPtr driver = Plugin().driver(kLargestVariant);
    com::Call<com::DispatchPtr>(driver.get(), kGetDevicePin, int32_t{0});
    int32_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(com::Call<com::DispatchPtr>(driver.get(), kGetDevicePin, index));
        index = (index + 1) % 1152;
    }
}
BENCHMARK(BM_GetDevicePinAfterTheFirst);

template <class R> void PinMember(benchmark::State& state, com::DISPID member) {
    com::DispatchPtr driver = Plugin().driver(kLargestVariant);
    com::DispatchPtr pin = com::Call<com::DispatchPtr>(driver.get(), kGetDevicePin, int32_t{0});
    for (auto _ : state)
        benchmark::DoNotOptimize(com::Call<R>(pin.get(), member));
}
void BM_PinNumber(benchmark::State& state) {
    PinMember<std::string>(state, kGetPinNumber);
}
void BM_IsDiffP(benchmark::State& state) {
    PinMember<bool>(state, kGetIsDiffP_Pin);
}
void BM_UniqueDifferentialID(benchmark::State& state) { // three members and a concatenation
    PinMember<std::string>(state, kGetUniqueDifferentialID);
}
BENCHMARK(BM_PinNumber);
BENCHMARK(BM_IsDiffP);
BENCHMARK(BM_UniqueDifferentialID);

} // namespace
BENCHMARK_MAIN();
