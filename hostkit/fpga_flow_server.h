// The host's FPGA flow server: the commands an instrument strip sends through the process launcher as
// "FPGAFlow:DeviceAction" and "FPGAFlow:FlowAction", carried out on the devices of the JTAG chain the
// host has open, with the project the host has set for each device:
//   DeviceAction  Target=HardDevice|Action=ResetDevice|Index=N         the driver's reset
//                 Target=HardDevice|Action=ChooseAndDownload|Index=N   a file from the file chooser,
//                                                                      through the device's download stage
//                 Target=HardDevice|Action=ConfigureJTAGIdMapping|Index=N  the position's ID code and the
//                                                                      variants that answer it
//   FlowAction    Action=DownloadExistingHardDeviceFile|Index=N        the download stage on the project
//                 Action=CompileHardDeviceFileAndDownload|Index=N      synthesis when the host's own is
//                                                                      used, the build flow, then download
// N counts positions from 1. What each command did goes to the output view; a command that cannot be
// carried out raises an error, which the launcher writes to the output view.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace hostkit {

class JtagSession;

class FpgaFlowServer {
public:
    // Asked for a file to download; "" when the person chose none.
    using FileChooser = std::function<std::string(const std::string& title, const std::string& filter)>;

    static FpgaFlowServer& instance();

    // The chain the commands act on (none: every command fails with a clear error). Registers the
    // server with the process launcher under "FPGAFlow".
    void attach(JtagSession* session);
    void detach() { attach(nullptr); }
    // The project of the device at a chain position (0-based).
    void set_project(int chain_index, const std::string& project_path);
    std::string project(int chain_index) const;
    void set_file_chooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // One command, as the launcher hands it over.
    void handle(const std::string& process, const std::string& parameters);

private:
    void device_action(const std::map<std::string, std::string>& p);
    void flow_action(const std::map<std::string, std::string>& p);

    JtagSession* session_ = nullptr;
    std::map<int, std::string> projects_;
    FileChooser chooser_;
};

} // namespace hostkit
