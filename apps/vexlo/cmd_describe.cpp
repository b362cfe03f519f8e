// vexlo describe NAME|INDEX: every device-information answer of one variant, and the driver's other
// answers that take no argument and change nothing.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/dispatch_client.h"
#include "hostkit/driver_members.h"
#include "output.h"

#include <fmt/core.h>
#include <set>

namespace vexlo {
namespace {

// Members without arguments that act on the device, the host or the driver's state: never called here.
const std::set<std::string> kActions = {"SetTarsenDevice",
                                        "Finalize",
                                        "CreateRackViewer",
                                        "ShowAboutDialog",
                                        "ResetDevice",
                                        "ProgramDevice",
                                        "ResetTarsenRegisters",
                                        "SingleStepProcessor",
                                        "RunSingleStepInSubstitutionRegister",
                                        "ResetProcessor",
                                        "PauseProcessor",
                                        "ContinueProcessor",
                                        "RunSteps",
                                        "Flash_Reset",
                                        "Flash_Configure",
                                        "ShowConfiguration",
                                        "ShowCurrentSensePanel",
                                        "ReleaseResources",
                                        "InvalidateResources",
                                        "EPM_InititateTest",
                                        "Flash_ResetForBitStream",
                                        "SaveProcessorState",
                                        "RestoreProcessorState",
                                        "ProcessorIsPaused",
                                        "ProcessorIsReset",
                                        "ProcessorIsRunning",
                                        "InitDownload",
                                        "FinishDownload",
                                        "RunDiagnostic",
                                        "GetDeviceState",
                                        "ReadUserCode",
                                        "FlowStage_Build",
                                        "FlowStage_Download"};

// Resolves NAME|INDEX to one driver, then calls every member from hostkit::driver_members() that
// takes no argument and is not in kActions, with an empty argument list. Each answer becomes a
// table row and a JSON entry. Four fixed Supports probes follow. The collected rows are printed
// only after every call has returned.
void run_describe(Context& context, const std::string& which) {
    const DriverRef ref = resolve_driver(context, which);
    std::vector<std::pair<std::string, std::string>> rows;
    // The JSON object is built as an open string: every later entry starts with ", ", so no comma
    // trails, and the closing brace is added only when it is printed.
    std::string json = fmt::format("{{\"index\": {}", ref.index);
    for (const hostkit::DriverMember& m : hostkit::driver_members()) {
        // Members that need arguments are skipped, as are those in kActions, so nothing here
        // changes the device, host or driver state.
        if (m.arguments != 0 || kActions.count(m.name)) continue;
        const hostkit::CallOutcome out = hostkit::call_member(ref.driver.get(), m.id, {});
        // A failed call shows its scode when that is nonzero, and otherwise its status, both
        // through hex32. In JSON a failed member becomes null, so every member called still gets
        // exactly one key.
        std::string shown =
            out.ok()
                ? human_value(out.result)
                : fmt::format("failed ({})", hostkit::hex32(uint32_t(out.scode ? out.scode : out.status)));
        rows.emplace_back(m.name, shown);
        json += fmt::format(", {}: {}", json_escape(m.name), out.ok() ? json_value(out.result) : "null");
    }
    // Each name is passed as the single text argument to member 0x7AFD1. The "Supports:" prefix on
    // the JSON keys keeps these four entries apart from the member names above.
    for (const char* name : {"FPGA", "CPLD", "ResetDevice", "PauseProcessor"}) {
        const hostkit::CallOutcome out =
            hostkit::call_member(ref.driver.get(), 0x7AFD1, {com::Variant::Text(name)});
        rows.emplace_back(fmt::format("Supports(\"{}\")", name), human_value(out.result));
        json += fmt::format(", {}: {}", json_escape(std::string("Supports:") + name), json_value(out.result));
    }
    if (context.json) {
        // "{}}}" prints the built string followed by the one closing brace it still lacks.
        fmt::print("{}}}\n", json);
        return;
    }
    fmt::print("Device {} (index {})\n", ref.name, ref.index);
    print_table(rows);
}

const CommandRegistration registration(20, [](CLI::App& app, Context& context) {
    auto* sub = app.add_subcommand("describe", "show every device-information answer of one variant");
    // The option binds to a static string so the binding outlives this registration lambda; the
    // callback reads it after the parse.
    static std::string which;
    sub->add_option("device", which, "device name or index")->required();
    sub->callback([&context] { run_describe(context, which); });
});

} // namespace
} // namespace vexlo
