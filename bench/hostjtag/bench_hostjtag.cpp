// The host kit's JTAG side at speed: pin-level updates through the pin-access interface (the plug-in's
// per-bit programming loop) in process and over remote_bitbang to `jtagsim serve`, and the bits per
// second of one long data-register scan through the channel. Rates are per wall-clock second: the
// remote server works in a process of its own.
#include "jtagsim_process.h"

#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

hostkit::Plugin& plugin() {
    static hostkit::Plugin p(TARSEN_PLUGIN_PATH);
    return p;
}

hostjtag_test::JtagsimServer& server() {
    static hostjtag_test::JtagsimServer s("EP2AGX45CU17C4", 600);
    return s;
}

std::unique_ptr<hostkit::JtagSession> session(bool remote) {
    return std::make_unique<hostkit::JtagSession>(plugin(), remote ? server().address() : "sim",
                                                  "EP2AGX45CU17C4");
}

// The programming loop's shape: TCK=0, TDI=b, F; TCK=1, F; two updates per bit, in Shift-DR.
void PinUpdates(benchmark::State& state, bool remote) {
    auto s = session(remote);
    com::IDispatch* channel = &s->channel();
    com::Call(channel, 0x7AF31, int32_t{2}, int32_t{0}); // PROGRAM: the device takes the bits
    com::Call(channel, 0x7AF36, int32_t{5});
    auto pins = com::DispatchPtr(channel).query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
    constexpr int kBits = 16384;
    int32_t tdo = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBits; ++i) {
            pins->SetTCK(0);
            pins->SetTDI(i & 1);
            pins->Flush();
            pins->SetTCK(1);
            pins->Flush();
        }
        pins->GetTDO(&tdo); // a round trip: every update has reached the hardware
        benchmark::DoNotOptimize(tdo);
    }
    state.SetItemsProcessed(state.iterations() * kBits * 2);
    state.counters["updates/s"] =
        benchmark::Counter(double(state.iterations()) * kBits * 2, benchmark::Counter::kIsRate);
}

// One data-register scan of many bits through the channel's ShiftDRString, captured bits coming back.
void LongDrScan(benchmark::State& state, bool remote) {
    auto s = session(remote);
    com::IDispatch* channel = &s->channel();
    com::Call(channel, 0x7AF31, int32_t{5}, int32_t{0}); // SAMPLE/PRELOAD: the boundary register
    const auto bits = static_cast<size_t>(state.range(0));
    std::string pattern(bits, '0');
    for (size_t i = 0; i < bits; i += 3)
        pattern[i] = '1';
    for (auto _ : state) {
        std::string out = com::Call<std::string>(channel, 0x7AF27, pattern, int32_t{0});
        benchmark::DoNotOptimize(out);
        com::Call(channel, 0x7AF36, int32_t{2});
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bits));
    state.counters["bits/s"] =
        benchmark::Counter(double(state.iterations()) * double(bits), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(PinUpdates, sim, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PinUpdates, remote_bitbang, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LongDrScan, sim, false)
    ->Arg(1227)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LongDrScan, remote_bitbang, true)
    ->Arg(1227)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
