// The transfer of `vexlo program` in process: the host device's program request (the driver's
// ProgramDevice, which shifts the file bit by bit through the pin-access interface, two Flush updates
// per bit) into a simulated EP2AGX45CU17C4 over the sim cable. bits/s counts the file's bits per
// wall-clock second. "real_waits" keeps the routine's own waits (40 ms after the reset and a second
// after PROGRAM); "skip_waits" runs the host's tick counter a thousand times faster, so the figure
// is the pin-level path alone. Every iteration must leave the device configured.
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "hostkit/tick_counter.h"
#include "jtagsim/arria_device.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/pin_master.h"
#include "jtagsim/session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

hostkit::Plugin& plugin() {
    static hostkit::Plugin p(TARSEN_PLUGIN_PATH);
    return p;
}

// A bitstream of exactly `size` bytes for the EP2AGX45CU17, in the temporary folder.
std::string bitstream_file(size_t size) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("bench_program_" + std::to_string(::getpid()) + "_" + std::to_string(size) + ".rbf"))
            .string();
    jtagsim::Bitstream stream;
    stream.idcode = jtagsim::find_arria_package("EP2AGX45CU17")->idcode;
    stream.usercode = 0x00BE7C40;
    const std::vector<uint8_t> bytes = jtagsim::write_bitstream(stream, size);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void ProgramInProcess(benchmark::State& state, bool real_waits) {
    const auto size = static_cast<size_t>(state.range(0));
    const std::string file = bitstream_file(size);
    hostkit::JtagSession session(plugin(), "sim", "EP2AGX45CU17C4");
    hostkit::HostDevice* device = session.host_device(0);
    hostkit::TickCounter::instance().set_speed(real_waits ? 1 : 1000);
    for (auto _ : state) {
        const int32_t bits = device->ProgramDevice(file);
        state.PauseTiming();
        if (bits != static_cast<int32_t>(size * 8) || device->GetDeviceState() != 2) {
            state.SkipWithError("the device is not configured after programming");
            break;
        }
        state.ResumeTiming();
    }
    hostkit::TickCounter::instance().set_speed(1);
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["bits/s"] =
        benchmark::Counter(double(state.iterations()) * double(size) * 8, benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(ProgramInProcess, skip_waits, false)
    ->Arg(1 << 20)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ProgramInProcess, real_waits, true)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The server's side of the same transfer: the remote_bitbang bytes of a whole programming sequence
// (two per bit, as `vexlo program` and OpenOCD send them) fed to a session over a simulated chain, in
// the slices the server simulates between two looks at its sockets.
class RecordingPort final : public jtagsim::PinPort {
public:
    void set_pins(bool tck, bool tms, bool tdi) override {
        bytes.push_back(static_cast<uint8_t>('0' + (tck ? 4 : 0) + (tms ? 2 : 0) + (tdi ? 1 : 0)));
    }
    bool tdo() override { return true; }
    std::vector<uint8_t> bytes;
};

void ServerSimulatesRemoteBitbang(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    jtagsim::Bitstream stream;
    stream.idcode = jtagsim::find_arria_package("EP2AGX45CU17")->idcode;
    const std::vector<uint8_t> file = jtagsim::write_bitstream(stream, size);
    RecordingPort port;
    jtagsim::PinMaster master(port, {10});
    master.reset();
    master.program(0, file);
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = jtagsim::Chain::from_spec("EP2AGX45CU17C4");
        jtagsim::RemoteBitbangSession session(*chain);
        std::string output;
        state.ResumeTiming();
        for (size_t at = 0; at < port.bytes.size(); at += 64 * 1024)
            session.feed(
                std::span(port.bytes).subspan(at, std::min<size_t>(64 * 1024, port.bytes.size() - at)),
                output);
        state.PauseTiming();
        if (!dynamic_cast<jtagsim::ArriaDevice&>(chain->device(0)).configured()) {
            state.SkipWithError("the device is not configured after the sequence");
            break;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * port.bytes.size()));
    state.counters["bits/s"] =
        benchmark::Counter(double(state.iterations()) * double(size) * 8, benchmark::Counter::kIsRate);
}

BENCHMARK(ServerSimulatesRemoteBitbang)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
