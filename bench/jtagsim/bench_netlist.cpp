// The simulated device running a built design. Two figures:
//  - NetlistEvaluation: gate evaluations per second of the netlist simulator on a 10,000-cell design
//    (counter "gate_evals/s"), clocked as fast as it goes.
//  - Sample: one SAMPLE of the 1152-ball EP2AGX260FF35 (instruction load and a 1971-bit boundary scan)
//    through the TAP in process, with the device unconfigured ("idle") and running the 10,000-cell design
//    on a 50 MHz clock ("running"). The difference between the two is the simulation work a SAMPLE
//    costs; "gate_evals" is how many gate evaluations each SAMPLE triggered.
#include "jtagsim/arria_device.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/chain.h"
#include "jtagsim/netlist_sim.h"
#include "jtagsim/pin_master.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr size_t kCells = 10'000;
constexpr size_t kFlipFlops = 512;

// Random logic of `cells` cells: kFlipFlops registers on one clock, the rest gates of every kind, each
// reading registers, inputs or earlier gates, so the netlist has no loop but plenty of depth. The
// registers' D inputs come from the last gates, and 32 of them drive outputs on I/O balls.
jtagsim::Netlist random_design(const jtagsim::ArriaPackage& package, size_t cells, uint64_t clock_hz) {
    using namespace jtagsim;
    std::mt19937 random(12345);
    Netlist n;
    std::vector<int> io_balls;
    for (const auto& cell : package.cells)
        if (cell.role == CellRole::Output && cell.ball >= 0) io_balls.push_back(cell.ball);
    auto ball = [&](size_t i) { return package.balls[static_cast<size_t>(io_balls[i])]; };

    NetId clk = n.add_net("clk");
    n.ports.push_back({"clk", PortDirection::Input, ball(0), clk});
    n.clock_port = 0;
    n.clock_hz = clock_hz;
    std::vector<NetId> sources;
    for (int i = 0; i < 8; ++i) {
        NetId in = n.add_net("in" + std::to_string(i));
        n.ports.push_back(
            {"in[" + std::to_string(i) + "]", PortDirection::Input, ball(1 + static_cast<size_t>(i)), in});
        sources.push_back(in);
    }
    std::vector<size_t> flip_flops;
    for (size_t i = 0; i < kFlipFlops; ++i) {
        NetId q = n.add_net();
        flip_flops.push_back(n.cells.size());
        n.cells.push_back({GateKind::DffP, {0, clk}, q, (i % 3) == 0});
        sources.push_back(q);
    }
    const GateKind kinds[] = {GateKind::And, GateKind::Nand, GateKind::Or,     GateKind::Nor,
                              GateKind::Xor, GateKind::Xnor, GateKind::AndNot, GateKind::OrNot,
                              GateKind::Mux, GateKind::Not,  GateKind::Buf};
    while (n.cells.size() < cells) {
        // Mostly recent nets, so paths grow long; sometimes any earlier one.
        auto pick = [&] {
            size_t span = std::min<size_t>(sources.size(), random() % 4 == 0 ? sources.size() : 64);
            return sources[sources.size() - 1 - random() % span];
        };
        GateKind kind = kinds[random() % std::size(kinds)];
        NetId y = n.add_net();
        n.cells.push_back({kind, {pick(), pick(), pick()}, y, std::nullopt});
        sources.push_back(y);
    }
    for (size_t i = 0; i < flip_flops.size(); ++i)
        n.cells[flip_flops[i]].inputs[0] = sources[sources.size() - 1 - i];
    for (size_t i = 0; i < 32; ++i)
        n.ports.push_back({"out[" + std::to_string(i) + "]", PortDirection::Output, ball(9 + i),
                           n.cells[flip_flops[i]].output});
    return n;
}

const jtagsim::ArriaPackage& big_package() {
    return *jtagsim::find_arria_package("EP2AGX260FF35");
}

void NetlistEvaluation(benchmark::State& state) {
    jtagsim::NetlistSim sim(random_design(big_package(), kCells, 50'000'000));
    uint64_t before = sim.gate_evaluations();
    for (auto _ : state)
        sim.run_half_periods(2);
    state.counters["gate_evals/s"] =
        benchmark::Counter(static_cast<double>(sim.gate_evaluations() - before), benchmark::Counter::kIsRate);
    state.counters["cells"] = static_cast<double>(kCells);
}
BENCHMARK(NetlistEvaluation)->Unit(benchmark::kMicrosecond);

void Sample(benchmark::State& state, bool running) {
    const auto& package = big_package();
    auto chain = jtagsim::Chain::from_spec(package.name);
    auto& device = static_cast<jtagsim::ArriaDevice&>(chain->device(0));
    if (running) {
        jtagsim::Bitstream stream;
        stream.idcode = package.idcode;
        stream.netlist = random_design(package, kCells, 50'000'000);
        if (!device.configure(jtagsim::write_bitstream(stream))) {
            state.SkipWithError(device.last_configuration_error().c_str());
            return;
        }
    }
    jtagsim::PinMaster jtag(*chain);
    jtag.reset();
    const std::vector<bool> zeros(static_cast<size_t>(package.boundary_length), false);
    uint64_t evaluations = 0;
    for (auto _ : state) {
        uint64_t before = running ? device.running_netlist()->sim().gate_evaluations() : 0;
        jtag.load_instruction(0, jtagsim::arria::kSamplePreload);
        benchmark::DoNotOptimize(jtag.scan_dr(zeros));
        if (running) evaluations += device.running_netlist()->sim().gate_evaluations() - before;
    }
    state.counters["gate_evals"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
    if (running) state.counters["slowdown"] = device.running_netlist()->slowdown();
}
BENCHMARK_CAPTURE(Sample, idle, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Sample, running, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
