// jtagsim: simulated JTAG hardware. Serves a chain of simulated devices over remote_bitbang and XVC, and
// writes the bitstreams the simulated Arria II GX accepts.
#include "jtagsim/arria_device.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/chain.h"
#include "jtagsim/design.h"
#include "jtagsim/device_factory.h"
#include "jtagsim/server.h"
#include "jtagsim/svf_program.h"
#include "platform/files.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <fmt/core.h>
#include <fstream>

namespace {

// main catches this with every other std::exception, prints "jtagsim: " and the message to stderr,
// and returns 1.
struct UserError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A bitstream file: a regular file no larger than the largest bitstream the device takes with room for
// its header, refused before reading (a FIFO would block, /dev/zero never ends).
std::vector<uint8_t> read_file(const std::string& path) {
    // The limit is the largest payload, netlist and design together plus 1 MiB for the header.
    // Anything larger cannot be a bitstream the device takes.
    constexpr uint64_t kMaxFileBytes =
        jtagsim::kMaxPayloadBytes + jtagsim::kMaxNetlistBytes + jtagsim::kMaxDesignBytes + (1u << 20);
    try {
        return platform::ReadFileBytes(path, kMaxFileBytes);
    } catch (const std::runtime_error& e) {
        // Keeps the reader's message and changes only the type.
        throw UserError(e.what());
    }
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    // trunc replaces an existing file. If the file cannot be opened, the write fails as well, so
    // both cases give the same error.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw UserError("cannot write " + path);
}

// Accepts an optional 0x or 0X and then 1 to 8 hex digits, for example "0x1F" gives 31. "0x" alone
// leaves no digits and is refused. Eight digits always fit, so stoul cannot overflow here.
uint32_t parse_hex32(const std::string& text) {
    std::string digits = text.starts_with("0x") || text.starts_with("0X") ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw UserError("'" + text + "' is not a 32-bit hexadecimal number");
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

// Global so that the signal handler can reach the server. It is non-null only while run() is
// executing.
jtagsim::Server* running_server = nullptr;

extern "C" void on_signal(int) {
    if (running_server) running_server->stop();
}

// "[INDEX:]REST": the Arria II GX at INDEX (default: the first one in the chain) and REST.
std::pair<jtagsim::ArriaDevice*, std::string>
arria_argument(jtagsim::Chain& chain, const std::string& argument, const std::string& option) {
    size_t colon = argument.find(':');
    std::string rest = argument;
    std::optional<size_t> index;
    // The prefix counts as an index only when every character before the first colon is a digit.
    // "1:file.rbf" selects device 1. "C10=clock:500" has 'C' as its first non-digit, not the
    // colon, so the whole text is REST.
    if (colon != std::string::npos && colon > 0 && argument.find_first_not_of("0123456789") == colon) {
        index = std::stoul(argument.substr(0, colon));
        rest = argument.substr(colon + 1);
    }
    // Without an index, the first device in the chain that is an ArriaDevice is chosen.
    if (!index)
        for (size_t i = 0; i < chain.device_count() && !index; ++i)
            if (dynamic_cast<jtagsim::ArriaDevice*>(&chain.device(i))) index = i;
    // Covers both an empty search and an explicit index past the end of the chain.
    if (!index || *index >= chain.device_count())
        throw UserError(option + ": no such Arria II GX device in the chain");
    auto* device = dynamic_cast<jtagsim::ArriaDevice*>(&chain.device(*index));
    // An explicit index can name a device of another kind, which is refused here.
    if (!device) throw UserError(fmt::format("{}: device {} is not an Arria II GX", option, *index));
    return {device, rest};
}

// --configured [INDEX:]FILE: configure device INDEX (default: the first Arria II GX) from FILE.
void configure_device(jtagsim::Chain& chain, const std::string& argument) {
    auto [device, path] = arria_argument(chain, argument, "--configured");
    // configure reports only success or failure. The reason is fetched separately for the message.
    if (!device->configure(read_file(path)))
        throw UserError(
            fmt::format("{} refuses {}: {}", device->name(), path, device->last_configuration_error()));
    // Printed only when the design is slowed down, with the factor rounded to a whole number.
    if (const auto* running = device->running_netlist(); running && running->slowdown() > 1)
        fmt::print("jtagsim: {} runs its design {:.0f} times slower than its clock, to keep up with TCK\n",
                   device->name(), running->slowdown());
}

void print_netlist_summary(const jtagsim::Netlist& netlist) {
    size_t flip_flops = 0;
    for (const auto& cell : netlist.cells)
        flip_flops += jtagsim::is_flip_flop(cell.kind) ? 1 : 0;
    fmt::print("netlist: {} cells ({} flip-flops), {} nets, {} ports\n", netlist.cells.size(), flip_flops,
               netlist.nets.size(), netlist.ports.size());
    for (size_t p = 0; p < netlist.ports.size(); ++p) {
        const auto& port = netlist.ports[p];
        std::string role = port.direction == jtagsim::PortDirection::Output ? "output" : "input";
        // The clock port's label replaces "input" and shows its frequency instead.
        if (netlist.clock_port == p) role = fmt::format("clock, {} Hz", netlist.clock_hz);
        fmt::print("  {:<6} {} ({})\n", port.ball, port.name, role);
    }
}

} // namespace

// require_subcommand(1) makes CLI11 demand exactly one subcommand, so exactly one of the branches
// below runs.
int main(int argc, char** argv) {
    CLI::App app{"jtagsim - simulated JTAG hardware: chains of TAP controllers with the Arria II GX model"};
    app.footer("\nDevice names for --chain and --device (any case):\n" + jtagsim::device_names_help());
    app.require_subcommand(1);

    // serve
    auto* serve = app.add_subcommand("serve", "serve a chain over remote_bitbang and XVC, on loopback only");
    std::string chain_spec;
    std::string remote_bitbang;
    std::string xvc;
    std::vector<std::string> configured;
    std::vector<std::string> board;
    // These defaults mean: no time limit, no client limit, and a client silent for 60 seconds is
    // dropped.
    double time_limit = 0;
    int client_limit = 0;
    double idle_timeout = 60;
    std::string port_file;
    bool quiet = false;
    serve->add_option("--chain", chain_spec, "devices from TDI to TDO, separated by commas")->required();
    serve->add_option("--remote-bitbang", remote_bitbang,
                      "HOST:PORT for OpenOCD's remote_bitbang (port 0: any)");
    serve->add_option("--xvc", xvc, "HOST:PORT for Xilinx Virtual Cable 1.0 (port 0: any)");
    serve->add_option("--configured", configured,
                      "[INDEX:]FILE.rbf: start with that device (default: the first Arria II GX) configured");
    serve->add_option(
        "--board", board,
        "[INDEX:]LEVELS: what the board drives on that device's balls (default: the first Arria II "
        "GX), e.g. 'A3=0;B1=1'; other balls float to their pull-ups");
    serve->add_option("--time-limit", time_limit, "stop after this many seconds (0: never)");
    serve->add_option("--clients", client_limit, "stop after this many clients have left (0: never)");
    serve
        ->add_option("--idle-timeout", idle_timeout,
                     "drop a client that sends nothing for this many seconds (0: never)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    serve->add_option("--port-file", port_file, "write the bound ports here, as PROTOCOL=PORT lines");
    serve->add_flag("--quiet", quiet, "do not log clients coming and going");

    // bitstream
    auto* bitstream = app.add_subcommand("bitstream", "write a bitstream the simulated Arria II GX accepts");
    std::string device_name;
    // The default user code is all ones. It stays text until parse_hex32 checks it after parsing.
    std::string usercode = "FFFFFFFF";
    std::string pins;
    size_t size = 0;
    // Used only when --size is 0, that is, not given.
    size_t payload = 4096;
    std::string out;
    bitstream->add_option("--device", device_name, "Arria II GX package or variant (sets the ID code)")
        ->required();
    bitstream->add_option("--usercode", usercode, "user code in hexadecimal");
    bitstream->add_option(
        "--pins", pins, "what the design does with its balls, e.g. 'A17=1;C10=clock:500;D1,D2=counter:1000'");
    bitstream->add_option("--size", size, "pad the payload so the file has exactly this many bytes");
    bitstream->add_option("--payload", payload, "payload bytes when --size is not given");
    bitstream->add_option("--out", out, "file to write")->required();

    // svf
    auto* svf = app.add_subcommand(
        "svf", "write an SVF file that programs a device with a bitstream as the driver does over JTAG");
    std::string svf_in;
    std::string svf_out;
    jtagsim::SvfProgramOptions svf_options;
    bool no_active_disengage = false;
    svf->add_option("FILE", svf_in, "bitstream file (.rbf)")->required();
    svf->add_option("--out", svf_out, "SVF file to write")->required();
    svf->add_option("--preamble", svf_options.preamble_ones,
                    "1 bits before the data (the family's clock cycles)")
        ->check(CLI::NonNegativeNumber);
    svf->add_flag("--no-active-disengage", no_active_disengage,
                  "load PROGRAM without ACTIVE_DISENGAGE first");

    // inspect
    auto* inspect = app.add_subcommand("inspect", "check a bitstream file and print its header");
    std::string inspect_file;
    inspect->add_option("FILE", inspect_file, "bitstream file")->required();

    try {
        app.parse(argc, argv);

        if (*serve) {
            auto chain = jtagsim::Chain::from_spec(chain_spec);
            // Board levels are set on each device before any --configured file is loaded.
            for (const auto& argument : board) {
                auto [device, levels] = arria_argument(*chain, argument, "--board");
                // A bad level string throws std::invalid_argument, which the general handler below
                // reports.
                device->set_board(jtagsim::Design::parse(levels));
            }
            for (const auto& argument : configured)
                configure_device(*chain, argument);
            jtagsim::ServerOptions options;
            if (!remote_bitbang.empty()) options.remote_bitbang = jtagsim::Endpoint::parse(remote_bitbang);
            if (!xvc.empty()) options.xvc = jtagsim::Endpoint::parse(xvc);
            // Serving needs at least one protocol.
            if (!options.remote_bitbang && !options.xvc)
                throw UserError("give --remote-bitbang, --xvc or both");
            // Seconds become milliseconds, with the fraction truncated: 1.5 gives 1500 and 0.0004
            // gives 0.
            options.time_limit = std::chrono::milliseconds(static_cast<long long>(time_limit * 1000));
            options.client_limit = client_limit;
            options.idle_timeout = std::chrono::milliseconds(static_cast<long long>(idle_timeout * 1000));
            if (!quiet)
                options.log = [](const std::string& line) { fmt::print(stderr, "jtagsim: {}\n", line); };
            jtagsim::Server server(*chain, options);
            std::string ports;
            // Ports are read from the constructed server, so with port 0 in the endpoint the file
            // and the log get the port the server reports.
            if (options.remote_bitbang)
                ports += fmt::format("remote_bitbang={}\n", server.remote_bitbang_port());
            if (options.xvc) ports += fmt::format("xvc={}\n", server.xvc_port());
            if (!port_file.empty()) write_file(port_file, std::vector<uint8_t>(ports.begin(), ports.end()));
            fmt::print("jtagsim: serving {} device(s): {}", chain->device_count(), ports);
            // Flushes so the serving line is out before run() blocks, even when stdout is a pipe
            // and fully buffered.
            std::fflush(stdout);
            // The pointer is set before the handlers are installed, so a signal arriving at once
            // already finds the server.
            running_server = &server;
            std::signal(SIGINT, on_signal);
            std::signal(SIGTERM, on_signal);
            server.run();
            // Cleared before server is destroyed at the end of this scope.
            running_server = nullptr;
            return 0;
        }

        if (*bitstream) {
            const jtagsim::ArriaPackage* package = jtagsim::find_arria_package(device_name);
            if (!package) throw UserError("'" + device_name + "' is not an Arria II GX package or variant");
            jtagsim::Design design = jtagsim::Design::parse(pins);
            for (const auto& drive : design.drives())
                if (!package->balls.empty() && package->ball_index(drive.ball) < 0)
                    throw UserError(fmt::format("{} has no ball {}", package->name, drive.ball));
            jtagsim::Bitstream stream;
            stream.idcode = package->idcode;
            stream.usercode = parse_hex32(usercode);
            stream.design = design.to_text();
            // The filler payload is seeded from idcode ^ usercode. With --size, the payload is
            // left empty and write_bitstream receives the size.
            if (size == 0) stream.payload = jtagsim::filler_payload(payload, stream.idcode ^ stream.usercode);
            auto bytes = jtagsim::write_bitstream(stream, size);
            write_file(out, bytes);
            fmt::print("{}: {} bytes for {} (ID code {:08X}), user code {:08X}\n", out, bytes.size(),
                       package->name, stream.idcode, stream.usercode);
            return 0;
        }

        if (*svf) {
            const auto bytes = read_file(svf_in);
            // ACTIVE_DISENGAGE is sent unless the flag turns it off.
            svf_options.active_disengage = !no_active_disengage;
            // Only the file name, not the directory, goes into the SVF.
            svf_options.source = std::filesystem::path(svf_in).filename().string();
            std::ofstream out(svf_out, std::ios::trunc);
            jtagsim::write_program_svf(out, bytes, svf_options);
            // Flushing first means a failed buffered write shows up in the stream state checked
            // next.
            out.flush();
            if (!out) throw UserError("cannot write " + svf_out);
            fmt::print("{}: {} bytes of {} in one data scan of {} bits\n", svf_out, bytes.size(), svf_in,
                       jtagsim::svf_program_scan_bits(bytes.size(), svf_options));
            return 0;
        }

        if (*inspect) {
            auto bytes = read_file(inspect_file);
            auto check = jtagsim::read_bitstream(bytes);
            if (!check.bitstream) {
                // A refused file is reported on stdout, and the exit status is 1.
                fmt::print("{}: refused: {}\n", inspect_file, check.error);
                return 1;
            }
            fmt::print("{}: {} bytes, ID code {:08X}, user code {:08X}, payload {} bytes\ndesign: {}\n",
                       inspect_file, bytes.size(), check.bitstream->idcode, check.bitstream->usercode,
                       check.bitstream->payload.size(),
                       check.bitstream->design.empty() ? "(none)" : check.bitstream->design);
            if (const auto& netlist = check.bitstream->netlist) print_netlist_summary(*netlist);
            return 0;
        }
    } catch (const CLI::ParseError& e) {
        // CLI11's exit prints help or the parse error and gives its status: 0 for --help, nonzero
        // for errors.
        return app.exit(e);
    } catch (const std::exception& e) {
        fmt::print(stderr, "jtagsim: {}\n", e.what());
        return 1;
    }
    return 0;
}
