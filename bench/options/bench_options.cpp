// GetLines over a set of 200 options: every kind, entries chosen by value, macros referring to other
// options, and conditions on the tool version and (with a device manager) on the device.
#include "hostkit/device_manager.h"
#include "hostkit/host.h"
#include "hostkit/host_object.h"
#include "options/fpga_options.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarsen;

// A host object that reports one fixed device: family Arria2GX, base EP2AGX45C, package U17 and
// speed C4. members maps four dispatch ids to these getters.
class BenchDevice : public hostkit::TableObject<BenchDevice> {
public:
    BenchDevice() : TableObject("BenchDevice") {}
    static const com::DispatchTable<BenchDevice>& members() {
        static const com::DispatchTable<BenchDevice> table = {
            {0x7AE56, com::Member<&BenchDevice::family>},
            {0x7AE5A, com::Member<&BenchDevice::base>},
            {0x7AE61, com::Member<&BenchDevice::package>},
            {0x7AE68, com::Member<&BenchDevice::speed>},
        };
        return table;
    }
    std::string family() { return "Arria2GX"; }
    std::string base() { return "EP2AGX45C"; }
    std::string package() { return "U17"; }
    std::string speed() { return "C4"; }
};

// 200 options in 10 sections; with device conditions, every fifth option names families.
std::string OptionsFile(bool deviceConditions) {
    // The file-level settings: comment marker, command file name, script head, and the head and
    // tail command lines.
    std::string xml =
        "<options><comment>//</comment><command_filename>p.tcl</command_filename>"
        "<script pos='head'>-t p.tcl</script>"
        "<command pos='head'>package require ::quartus::project\nproject_new p -overwrite</command>"
        "<command pos='tail'>// done\nexport_assignments\nproject_close</command>";
    for (int section = 0; section < 10; ++section) {
        xml += "<section Id='Section " + std::to_string(section) + "'>";
        for (int k = 0; k < 20; ++k) {
            const int i = section * 20 + k;
            const std::string flag = "FLAG_" + std::to_string(i);
            xml += "<option id='Option " + std::to_string(i) + "'><flag>" + flag + "</flag>";
            // Only with device conditions do options with i % 5 == 0 get a family list. Those with
            // i % 10 != 0 (5, 15, …) name allowed families; those with i % 10 == 0 (0, 10, …)
            // exclude two. That makes 20 options each.
            if (deviceConditions && i % 5 == 0)
                xml += i % 10 ? "<device_family>Arria2GX,StratixIV</device_family>"
                              : "<device_family>!Cyclone,!MAX</device_family>";
            // Options 0, 7, …, 196 exclude tool versions 8.0 and 8.1, 29 options in all. The
            // benchmarks use version 9.1, so these conditions pass.
            if (i % 7 == 0) xml += "<tool_version>!8.0,!8.1</tool_version>";
            switch (i % 4) {
            // Speed has its own line, Balanced uses the default line with the value macro, and
            // Area has no line entry.
            case 0: // enumeration with a line per value
                xml += "<kind>enum</kind><values>Speed,Balanced,Area</values><default_value>Balanced</"
                       "default_value>"
                       "<command id='Speed'>set_global_assignment -name " +
                       flag +
                       " SPEED</command>"
                       "<command_default id='Balanced'>set_global_assignment -name " +
                       flag + " $" + flag + ".Value</command_default>";
                break;
            case 1: // boolean with display values
                xml += "<values>OFF,ON</values><default_value>True</default_value>"
                       "<command_default>set_global_assignment -name " +
                       flag + " $" + flag + ".Value</command_default>";
                break;
            // Options 2, 6, …, 198 also reference $FLAG_(i-1), the boolean option just before
            // them. Evaluating them therefore resolves another option's value.
            case 2: // integer referring to the option before it
                xml += "<kind>integer</kind><default_value>" + std::to_string(i) +
                       "</default_value>"
                       "<command_default>set_global_assignment -name " +
                       flag + " $" + flag + ".Value // from $FLAG_" + std::to_string(i - 1) +
                       ".Value</command_default>";
                break;
            default: // string used only through a macro of the next option
                xml += "<kind>string</kind><valueonly/><default_value>text " + std::to_string(i) +
                       "</default_value>";
                break;
            }
            xml += "</option>";
        }
        xml += "</section>";
    }
    return xml + "</options>";
}

void BM_GetLines(benchmark::State& state) {
    // range(0) picks command lines over script lines. range(1) registers the device object before
    // loading.
    const bool commands = state.range(0) != 0;
    const bool devices = state.range(1) != 0;
    // The host is reset at both ends, so each run starts from the reset state and leaves it that
    // way for the next.
    hostkit::Host::instance().reset();
    if (devices)
        hostkit::DeviceManager::instance().add_device(
            "EP2AGX45CU17C4", com::DispatchPtr(hostkit::make_object<BenchDevice>().get()));
    TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    set.LoadOptionsFromText(OptionsFile(devices), "bench.xml");
    // The load must yield exactly 200 options; otherwise the run is marked as an error.
    if (set.GetOptionCount() != 200) state.SkipWithError("expected 200 options");
    TStringList lines;
    for (auto _ : state) {
        // The same list is filled on every iteration. The lines counter reports its size after the
        // last call.
        set.GetLines(commands, lines, "EP2AGX45CU17C4", "9.1");
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = double(lines.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
    hostkit::Host::instance().reset();
}
// Three cases: command lines without devices, script lines without devices, and command lines with
// the device manager.
BENCHMARK(BM_GetLines)
    ->ArgNames({"commands", "device_manager"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// Reloads the same XML, with device conditions, into one option set each iteration. Throughput is
// the XML size times the iteration count.
void BM_LoadOptions(benchmark::State& state) {
    hostkit::Host::instance().reset();
    const std::string xml = OptionsFile(true);
    TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    for (auto _ : state)
        set.LoadOptionsFromText(xml, "bench.xml");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_LoadOptions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
