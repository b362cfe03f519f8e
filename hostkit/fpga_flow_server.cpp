/*
 * Turns commands from the process launcher into actions on the devices of an open JTAG chain.
 * `attach` stores the session and registers `handle` with the launcher under "FPGAFlow". `handle`
 * parses the "|"-separated KEY=value text into a map whose keys are uppercased, then dispatches on
 * the process name. Both action handlers resolve the device from Index through `device_at`. They
 * then reset it, download a file through the driver's download stage, report its ID mapping, or
 * build and download using the project path stored for its chain index. Each outcome is written to
 * the workspace output through `say`, and a failure throws `std::runtime_error`.
 */
#include "hostkit/fpga_flow_server.h"

#include "hostkit/flow_runner.h"
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/process_launcher.h"
#include "hostkit/project.h"
#include "hostkit/synthesizer.h"
#include "hostkit/workspace.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

constexpr DISPID kDriver_BuildFlow = 0x7AFEE, kDriver_DownloadFlow = 0x7AFEF;
constexpr DISPID kFlow_SetBasePath = 0x7AFAC, kFlow_ProjectChanged = 0x7AFAB, kFlow_UpdateState = 0x7AFA5;

// The text is split on '|'. Each piece containing '=' maps its uppercased key to everything after
// the first '='; pieces without '=' are dropped, and a repeated key keeps its last value. For
// example, "Target=HardDevice|Index=2" gives TARGET and INDEX. The `<=` condition lets a trailing
// empty piece be examined, and the loop ends when `start` passes `size()`. Keys and values are not
// trimmed.
std::map<std::string, std::string> parse_parameters(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) values[platform::ToUpperAscii(pair.substr(0, eq))] = pair.substr(eq + 1);
        start = end + 1;
    }
    return values;
}

// The name is uppercased the same way as the keys, so lookups ignore case. A missing key answers
// "".
std::string value(const std::map<std::string, std::string>& p, const char* name) {
    auto it = p.find(platform::ToUpperAscii(name));
    return it == p.end() ? "" : it->second;
}

void say(const std::string& line) {
    Workspace::instance().output().write_line(line, false, false);
}

} // namespace

// A single server is created on first use and lives until the program exits.
FpgaFlowServer& FpgaFlowServer::instance() {
    static FpgaFlowServer server;
    return server;
}

void FpgaFlowServer::attach(JtagSession* session) {
    session_ = session;
    // The lambda captures `this`. A later `attach`, including `detach`, registers again under the
    // same name with the new session.
    ProcessLauncher::instance().set_server(
        "FPGAFlow",
        [this](const std::string& process, const std::string& parameters) { handle(process, parameters); });
}

void FpgaFlowServer::set_project(int chain_index, const std::string& project_path) {
    // A second call for the same index replaces the earlier path.
    projects_[chain_index] = project_path;
}

std::string FpgaFlowServer::project(int chain_index) const {
    auto it = projects_.find(chain_index);
    return it == projects_.end() ? "" : it->second;
}

void FpgaFlowServer::handle(const std::string& process, const std::string& parameters) {
    const auto p = parse_parameters(parameters);
    // The process names are compared ignoring case, and any name other than these two throws.
    if (platform::SameTextIgnoringCase(process, "DeviceAction")) return device_action(p);
    if (platform::SameTextIgnoringCase(process, "FlowAction")) return flow_action(p);
    throw std::runtime_error("the FPGA flow server has no process \"" + process + "\"");
}

namespace {

// The host device at the command's index (N counts from 1); messages name it by its chain index,
// counted from 0 as everywhere else.
HostDevice& device_at(JtagSession* session, const std::map<std::string, std::string>& p) {
    // Index must be a whole decimal number. An empty value, "2x", " 2" or "+2" all fail, since
    // `from_chars` accepts no sign or spaces. The missing-session error comes after this check, so
    // a malformed index is reported first.
    const std::string text = value(p, "Index");
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("no chain index in \"Index=" + text + "\"");
    if (!session) throw std::runtime_error("no JTAG chain is open for Index=" + text);
    const int count = static_cast<int>(session->chain().size());
    // N counts from 1, so on a three-device chain Index=1 selects `host_device(0)`. Index=0 or
    // Index=4 select nothing. A position without a host device also gives null, which leads to the
    // same error.
    HostDevice* device = n >= 1 && n <= count ? session->host_device(n - 1) : nullptr;
    if (!device)
        throw std::runtime_error("no device of the plug-in at Index=" + text +
                                 " (counted from 1; the chain has " + std::to_string(count) +
                                 (count == 1 ? " device)" : " devices)"));
    return *device;
}

std::string where(HostDevice& device) {
    // The index shown is the 0-based chain position, one less than the Index in the command.
    return device.GetDeviceName() + " at chain index " + std::to_string(device.index());
}

// Runs the device's download stage on `base` (the stage programs the base with its own extension).
int32_t download(HostDevice& device, const std::string& base) {
    // The stage comes from the driver by member identifier, and the base path is set on it before
    // the run. Each download uses a fresh runner, so no events carry over from earlier commands.
    DispatchPtr flow = Call<DispatchPtr>(device.driver().get(), kDriver_DownloadFlow);
    if (!flow) throw std::runtime_error(device.GetDeviceName() + " has no download stage");
    Call(flow.get(), kFlow_SetBasePath, base);
    auto runner = make_object<FlowRunner>();
    const int32_t result = runner->run(flow.get(), FlowRequest::run);
    say("Download to " + where(device) + ": " + flow_result_name(result));
    return result;
}

} // namespace

void FpgaFlowServer::device_action(const std::map<std::string, std::string>& p) {
    const std::string target = value(p, "Target"), action = value(p, "Action");
    // The target is checked before the device is looked up, so a wrong target is reported even
    // when the index is bad.
    if (!platform::SameTextIgnoringCase(target, "HardDevice"))
        throw std::runtime_error("device action for target \"" + target + "\": only HardDevice is served");
    HostDevice& device = device_at(session_, p);
    if (platform::SameTextIgnoringCase(action, "ResetDevice")) {
        const bool reset = device.ResetDevice();
        say("Reset of " + where(device) + (reset ? ": done" : ": failed"));
    } else if (platform::SameTextIgnoringCase(action, "ChooseAndDownload")) {
        // Without a chooser set, the file is "", which leads to the "no file chosen" message below
        // rather than an error.
        const std::string file =
            chooser_ ? chooser_("Choose the file to download to " + device.GetDeviceName(), "*.rbf") : "";
        if (file.empty()) {
            say("Download to " + where(device) + ": no file chosen");
            return;
        }
        download(device, file);
    } else if (platform::SameTextIgnoringCase(action, "ConfigureJTAGIdMapping")) {
        // Here `session_` is non-null because `device_at` has already returned. `at` throws
        // `std::out_of_range` if the device's index lies outside the chain.
        const ChainPosition& position = session_->chain().at(static_cast<size_t>(device.index()));
        char id[16];
        // The buffer holds "0x", eight hexadecimal digits and the terminator, which is 11 of its
        // 16 bytes.
        std::snprintf(id, sizeof id, "0x%08X", position.device.idcode);
        std::string variants;
        for (const Variant* v : position.candidates)
            variants += (variants.empty() ? "" : ", ") + v->name;
        say("JTAG ID mapping, chain index " + std::to_string(device.index()) + ": ID code " + id + " -> " +
            (variants.empty() ? std::string("no variant of the plug-in") : variants) + "; attached " +
            device.GetDeviceName());
    } else {
        throw std::runtime_error("unknown device action \"" + action + "\"");
    }
}

void FpgaFlowServer::flow_action(const std::map<std::string, std::string>& p) {
    const std::string action = value(p, "Action");
    // The device is resolved before the action name is checked, so a bad Index is reported ahead
    // of an unknown action.
    HostDevice& device = device_at(session_, p);
    const bool compile = platform::SameTextIgnoringCase(action, "CompileHardDeviceFileAndDownload");
    if (!compile && !platform::SameTextIgnoringCase(action, "DownloadExistingHardDeviceFile"))
        throw std::runtime_error("unknown flow action \"" + action + "\"");
    const std::string project_path = project(device.index());
    if (project_path.empty()) throw std::runtime_error("no project is set for " + where(device));
    // The download base is the project path with its extension changed to ".edf". The same path
    // serves both as the synthesis output and as the flow's base.
    const std::string base = platform::ChangeFileExt(project_path, ".edf");
    if (compile) {
        auto project = Projects::instance().open(project_path);
        // Synthesis is reported only when `synthesize_if_stale` answers a result. A failed
        // synthesis stops the command before any build or download.
        if (auto synthesis =
                Synthesizer::instance().synthesize_if_stale(*project.get(), project_path, base)) {
            say("Synthesis of " + project_path +
                (synthesis->ok ? ": done" : ": failed, " + synthesis->error));
            if (!synthesis->ok) return;
        }
        DispatchPtr flow = Call<DispatchPtr>(device.driver().get(), kDriver_BuildFlow);
        if (!flow) throw std::runtime_error(device.GetDeviceName() + " has no build flow");
        // The base path and project are set, and the state is refreshed, before the request is
        // made. Only then can `run_if_out_of_date` judge which stages are stale. The answer of
        // `UpdateState` is not used.
        Call(flow.get(), kFlow_SetBasePath, base);
        Call(flow.get(), kFlow_ProjectChanged, project_path);
        Call<bool>(flow.get(), kFlow_UpdateState);
        auto runner = make_object<FlowRunner>();
        const int32_t result = runner->run(flow.get(), FlowRequest::run_if_out_of_date);
        say("Build of " + project_path + " for " + device.GetDeviceName() + ": " + flow_result_name(result));
        // An up-to-date flow answers DidNotRun: its bitstream is the one to download.
        if (result != kFlowResultSuccess && result != 0) return;
    }
    download(device, base);
}

} // namespace hostkit
