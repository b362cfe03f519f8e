// The host kit's FPGA flow server as the process launcher reaches it: commands on the devices of a
// simulated chain, and clear errors in the output view for commands it cannot carry out.
#include "hostkit/fpga_flow_server.h"
#include "hostkit/host.h"
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "hostkit/process_launcher.h"
#include "hostkit/workspace.h"

#include <gtest/gtest.h>

namespace {

// Returns the newest line of the workspace output view. An empty view gives "", so the find in
// each check reports no match instead of reading a line that does not exist.
std::string last_output() {
    const auto& lines = hostkit::Workspace::instance().output().lines();
    return lines.empty() ? "" : lines.back().text;
}

TEST(FpgaFlowServer, CommandsAndTheirErrorsInTheOutputView) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    // A simulated chain of two devices. Index in the parameters counts from 1 while the messages
    // give the chain index from 0, so Index=1 is reported as chain index 0.
    hostkit::JtagSession session(plugin, "sim", "EP2AGX45CU17C4,XC6SLX9", std::chrono::milliseconds(3000),
                                 hostkit::AmbiguousVariant::first);
    auto& server = hostkit::FpgaFlowServer::instance();
    auto& launcher = hostkit::ProcessLauncher::instance();
    // Attaching hands the singleton server this session's chain; without it every device action
    // ends in the no-open-chain message checked after detach.
    server.attach(&session);
    struct Case {
        const char* process;
        const char* parameters;
        const char* said;
    };
    // Each case only needs its text somewhere in the last output line. The missing Index is
    // reported as the empty value "Index=", and the unknown process prefix "Elsewhere" is refused
    // by the launcher itself, not by the FPGA flow server.
    const Case cases[] = {
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=1",
         "Reset of EP2AGX45CU17C4 at chain index 0: done"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ConfigureJTAGIdMapping|Index=1",
         "JTAG ID mapping, chain index 0: ID code 0x025120DD -> EP2AGX45CU17C4"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ChooseAndDownload|Index=1",
         "Download to EP2AGX45CU17C4 at chain index 0: no file chosen"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=2",
         "FPGAFlow:DeviceAction: no device of the plug-in at Index=2 (counted from 1; the chain has 2 "
         "devices)"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=9",
         "FPGAFlow:DeviceAction: no device of the plug-in at Index=9 (counted from 1; the chain has 2 "
         "devices)"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=0",
         "no device of the plug-in at Index=0"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=one",
         "no chain index in \"Index=one\""},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice", "no chain index in \"Index=\""},
        {"FPGAFlow:DeviceAction", "Target=SoftDevice|Action=ResetDevice|Index=1",
         "only HardDevice is served"},
        {"FPGAFlow:DeviceAction", "Target=HardDevice|Action=Explode|Index=1",
         "unknown device action \"Explode\""},
        {"FPGAFlow:FlowAction", "Action=DownloadExistingHardDeviceFile|Index=1",
         "no project is set for EP2AGX45CU17C4 at chain index 0"},
        {"FPGAFlow:FlowAction", "Action=Explode|Index=1", "unknown flow action \"Explode\""},
        {"FPGAFlow:Other", "Index=1", "the FPGA flow server has no process \"Other\""},
        {"Elsewhere:Thing", "", "Elsewhere:Thing: no server for process \"Elsewhere:Thing\""},
    };
    // The cases share one server state, so their order matters only through what each command
    // leaves behind; each reads just the line it produced last.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.process) + " " + c.parameters);
        launcher.launch(c.process, c.parameters);
        EXPECT_NE(last_output().find(c.said), std::string::npos) << last_output();
    }
    // After detach the server has no session, so the same reset that succeeded in the first case
    // must now report that no chain is open.
    server.detach();
    launcher.launch("FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=1");
    EXPECT_NE(last_output().find("no JTAG chain is open for Index=1"), std::string::npos) << last_output();
    // The launcher is a process-wide singleton, so the FPGAFlow server is removed here to stop
    // later launches in the same process from reaching it.
    launcher.remove_server("FPGAFlow");
}

} // namespace
