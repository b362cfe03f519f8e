// vexlo program FILE.rbf: the driver's download stage on a device of the chain: reset, the bitstream
// shifted in bit by bit, start-up. The file is read and checked first, because the stage resets the
// device before it streams: a file the device would refuse must not cost it the configuration it has.
// Draws the host's percent progress as a bar on a terminal, prints the flow's messages (with the
// throughput line) and any error box, and ends with the device state. Exit status 1 when the download
// failed or the device is not configured afterwards.
#include "bitstream_file.h"
#include "command.h"
#include "device_target.h"
#include "hostkit/device_manager.h"
#include "hostkit/flow_runner.h"
#include "hostkit/journal.h"
#include "hostkit/percent_progress.h"
#include "hostkit/workspace.h"
#include "output.h"
#include "platform/files.h"
#include "transfer_progress.h"
#include "units.h"
#include "usage.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace vexlo {
namespace {

struct ProgramOptions {
    JtagOptions jtag;
    std::string file;
    std::vector<std::string> family_parameters; // NAME=VALUE
    bool no_progress = false;
    bool force = false;
};

// Message boxes put on one line each: "Error: Failed To Program Device: ..."
std::string box_line(const std::string& recorded) {
    std::string line;
    for (char c : recorded) {
        if (c == '\r' || c == '\n') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

// Prints the panel's messages that were not printed yet (only errors under --quiet).
class MessagePrinter {
public:
    void print_new() {
        const auto& messages = hostkit::Workspace::instance().messages().messages();
        for (; printed_ < messages.size(); ++printed_)
            if (verbosity() >= 0 || messages[printed_].message_class().find("rror") != std::string::npos)
                fmt::print("{}\n", messages[printed_].text());
        std::fflush(stdout);
    }

private:
    size_t printed_ = 0;
};

void set_family_parameters(const DeviceTarget& target, const std::vector<std::string>& parameters) {
    if (parameters.empty()) return;
    const std::string family = device_call<std::string>(target, 0x7AE56, "family name");
    for (const std::string& p : parameters) {
        const size_t eq = p.find('=');
        if (eq == std::string::npos || eq == 0)
            throw UserError("--family-param \"" + p + "\": write NAME=VALUE");
        hostkit::DeviceManager::instance().family(family).set_parameter(p.substr(0, eq), p.substr(eq + 1));
    }
}

// The size of a file sent unread (--force); 0 when it cannot be had (the stage says why).
uint64_t file_size_or_zero(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

void run_program(Context& context, const ProgramOptions& o) {
    const std::string extension = platform::ExtractFileExt(o.file);
    if (!platform::SameTextIgnoringCase(extension, ".rbf"))
        throw UserError("\"" + o.file + "\": the download stage programs raw bitstream files (.rbf)");
    const std::string path = std::filesystem::absolute(o.file).lexically_normal().string();
    std::optional<BitstreamFile> file;
    if (!o.force) file = read_bitstream_file(o.file);

    const DeviceTarget target = open_device_target(context, o.jtag);
    if (file) {
        const std::string refusal = bitstream_refusal(*file, target.position->device.idcode);
        if (!refusal.empty())
            throw UserError(fmt::format("{}: {}; {} was not touched (--force sends it anyway)", o.file,
                                        refusal, target.where()));
    }
    set_family_parameters(target, o.family_parameters);
    const com::DispatchPtr flow = device_call<com::DispatchPtr>(target, 0x7AFEF, "download flow");
    if (!flow) throw UserError(target.name() + " has no download flow");
    com::Call(flow.get(), 0x7AFAC, path); // the design's base path: the stage programs base + ".RBF"

    MessagePrinter printer;
    TransferProgress progress(!o.no_progress && !context.json && verbosity() >= 0 && isatty(STDERR_FILENO));
    if (!context.json && verbosity() >= 0) {
        fmt::print("Programming {} over {} with {}\n", target.where(),
                   target.session->channel().tap().cable().name(), path);
        std::fflush(stdout);
    }
    hostkit::PercentProgress::instance().set_display([&](const hostkit::ProgressState& s) {
        if (!context.json) printer.print_new(); // what the flow said before the transfer comes first
        progress.show(s);
    });

    const auto started = std::chrono::steady_clock::now();
    auto runner = hostkit::make_object<hostkit::FlowRunner>();
    // The download routine lets a host error outside its reset and program requests surface (the
    // state check after the stream, say, when the connection breaks there): it ends the command after
    // what the download said.
    std::optional<com::DispatchError> failure;
    int32_t result = 0;
    try {
        result = runner->run(flow.get(), hostkit::FlowRequest::run);
    } catch (const com::DispatchError& e) {
        failure = e;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    hostkit::PercentProgress::instance().set_display(nullptr);
    progress.finish();
    const std::vector<std::string> boxes = hostkit::Journal::instance().lines("messagebox");
    const uint64_t bytes = file ? file->size : file_size_or_zero(path);
    const std::optional<double> streaming = progress.streaming_seconds();
    if (!context.json) {
        // What the download said comes first, whatever the state query finds afterwards.
        printer.print_new();
        for (const std::string& b : boxes)
            fmt::print("{}\n", box_line(b));
        if (verbosity() >= 0 && streaming)
            fmt::print("{} bytes streamed in {:.2f} s at {}; {:.2f} s with reset and start-up\n", bytes,
                       *streaming, rate_text(bytes, *streaming), seconds);
        std::fflush(stdout);
    }
    if (failure) device_call_failed(target, "download", *failure);
    const int32_t state = device_call<int32_t>(target, 0x7AFEB, "state query");
    // The user code is the design's: read back only from a configured device.
    std::optional<uint32_t> usercode;
    if (state == 2) usercode = device_call<uint32_t>(target, 0x7AFED, "user-code read");

    if (context.json) {
        std::string messages, errors;
        for (const auto& m : hostkit::Workspace::instance().messages().messages())
            messages += (messages.empty() ? "" : ", ") + json_escape(m.text());
        for (const std::string& b : boxes)
            errors += (errors.empty() ? "" : ", ") + json_escape(box_line(b));
        fmt::print(
            "{{\"device\": {}, \"index\": {}, \"file\": {}, \"result\": \"{}\", \"bytes\": {}, "
            "\"seconds\": {:.3f}, \"streaming_seconds\": {}, \"rate_mbit_s\": {}, "
            "\"usercode\": {}, \"messages\": [{}], \"message_boxes\": [{}], {}}}\n",
            json_escape(target.name()), target.index, json_escape(path), hostkit::flow_result_name(result),
            bytes, seconds, streaming ? fmt::format("{:.3f}", *streaming) : "null",
            streaming && *streaming > 0 ? fmt::format("{:.3f}", bytes * 8.0 / *streaming / 1e6) : "null",
            usercode ? "\"" + idcode_text(*usercode) + "\"" : "null", messages, errors, state_json(state));
    } else {
        fmt::print("{}: {} (state {}){}\n", target.where(), state_text(state), state,
                   usercode ? ", user code " + idcode_text(*usercode) : "");
    }
    if (result != hostkit::kFlowResultSuccess || state != 2) throw ExitCode{exit_failed};
}

const CommandRegistration registration(54, [](CLI::App& app, Context& context) {
    static ProgramOptions options;
    auto* sub = app.add_subcommand("program", "program a device on the chain with a raw bitstream (.rbf)");
    sub->add_option("file", options.file, "the bitstream file (.rbf)")->required();
    add_jtag_options(sub, options.jtag, true);
    sub->add_option("--family-param", options.family_parameters,
                    "NAME=VALUE: set a parameter of the device's family in the host's device manager "
                    "(ND_ActiveDisengage, ND_ProgramBitsToIgnore)");
    sub->add_flag("--no-progress", options.no_progress, "no progress bar, even on a terminal");
    sub->add_flag("--force", options.force,
                  "send the file without reading it first (even when it is empty, cut short or made for "
                  "another device)");
    sub->footer("Examples:\n  jtagsim bitstream --device EP2AGX45CU17C4 --out design.rbf\n"
                "  vexlo program design.rbf\n"
                "  vexlo program design.rbf --cable remote_bitbang://127.0.0.1:3335 --chain "
                "EP2AGX95EF29C5,EP2AGX45CU17C4 --index 1");
    sub->callback([&context] { run_program(context, options); });
});

} // namespace
} // namespace vexlo
