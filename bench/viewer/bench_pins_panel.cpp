// The pins panel on the 1152-ball device (EP2AGX260FF35I3) on the in-process simulated chain, every
// pin's live update on: one tick (capture, values into the list, the highlighted pins to both
// pictures), and rebuilding the list (links, pin and cell rows). The tick's goal is 5 ms, 5 % of the
// 100 ms between ticks.
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "viewer/forms/hard_device_pins_panel.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace tarsen;

// A picture that keeps the last list it was given, as a view would.
struct KeepingPainter : TPinViewPainter {
    std::string last;
    void SetModel(const std::string&, const std::string&) override {}
    void DrawModel() override {}
    void RenameSpecifiedPins(const std::string& l) override { last = l; }
    void HighlightPins(const std::string& l) override { last = l; }
    void ShowAllPins() override {}
    void ShowSpecifiedPinsOnly(const std::string& l) override { last = l; }
    void ShowPinsAsSelected(const std::string& l) override { last = l; }
    void Show() override {}
    void Hide() override {}
};

struct Setup {
    hostkit::Plugin plugin{TARSEN_PLUGIN_PATH};
    hostkit::JtagSession session{plugin, "sim", "EP2AGX260FF35I3"};
    THardDevicePinsPanel panel{ITarsenDevice(com::DispatchPtr(session.host_device(0))),
                               IJTagDevice(com::DispatchPtr(session.jtag_device(0)))};
    Setup() {
        panel.SetPainters(std::make_unique<KeepingPainter>(), std::make_unique<KeepingPainter>());
        panel.SetState_Controls();
        panel.resize(1200, 700);
        panel.show();
    }
};

Setup& Shared() {
    static Setup* setup = new Setup;
    return *setup;
}

void BM_PinsPanelTick(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state)
        s.panel.ScanPinStates();
    state.counters["pins"] = double(s.panel.Links().UnSorted().size());
}
BENCHMARK(BM_PinsPanelTick)->Unit(benchmark::kMillisecond);

void BM_PinsPanelRebuild(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state)
        s.panel.Rebuild();
}
BENCHMARK(BM_PinsPanelRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
