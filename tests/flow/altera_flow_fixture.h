// A host with a fake Quartus installation of one version: shell scripts named like the vendor's tools
// that log their command line and write the files the real tools write (reports copied from the report
// fixtures), so the stages' file names, parameters, choices and report reading can be checked one rule
// at a time. The stand-in tools of vendorsim/ carry the end-to-end build.
#pragma once

#include "../toolchain/fake_install.h"
#include "driver/device_arria2gx_driver.h"
#include "flow/process_flow_altera_fpga.h"
#include "hostkit/device_manager.h"
#include "hostkit/flow_runner.h"
#include "hostkit/project.h"
#include "hostkit/workspace.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace alteraflow {

using namespace tarsen;
namespace fs = std::filesystem;

const std::string kReports = std::string(TARSEN_SOURCE_DIR) + "/tests/flow/reports/";

// Each tool logs "<tool> <arguments>" and writes what its real namesake writes.
inline std::string ToolScript(const std::string& tool, const fs::path& log) {
    std::string body = "#!/bin/sh\necho \"" + tool + " $*\" >> '" + log.string() + "'\n";
    if (tool == "quartus_sh")
        body +=
            "script=\"$2\"\n[ -f \"$script\" ] || { echo \"Error: cannot open $script\"; exit 2; }\n"
            "name=\"${script%_Script.tcl}\"\necho \"Info: Evaluation of Tcl script $script was successful\"\n"
            ": > \"$name.qpf\"\n: > \"$name.qpf_orig\"\n: > \"$name.quartus_orig\"\n";
    else if (tool == "quartus_map")
        body += "echo 'Info: mapped'\necho map > \"$1.map.rpt\"\necho eqn > \"$1.map.eqn\"\n";
    else if (tool == "quartus_fit")
        body +=
            "printf 'Info: fitting\\r'\nprintf '; Fitter Resource Usage Summary ;\\n; Total registers ; 24 / "
            "1,000 ( 2 %% ) ;\\n\\n' > \"$1.fit.rpt\"\necho eqn > \"$1.fit.eqn\"\n";
    else if (tool == "quartus_tan")
        body += "cp '" + kReports + "classic.tan.rpt' \"$1.tan.rpt\"\n";
    else if (tool == "quartus_sta")
        body += "cp '" + kReports + "picorv32.sta.rpt' \"$1.sta.rpt\"\n";
    else if (tool == "quartus_asm")
        body += "case \"$2\" in *=ON) mode=ON;; *) mode=OFF;; esac\n"
                "[ -f \"fail_asm_$mode\" ] && { echo \"Error: assembler stopped ($mode)\"; exit 3; }\n"
                "echo $mode > \"$1.rbf\"\necho asm > \"$1.asm.rpt\"\n";
    return body;
}

class AlteraFlow : public ::testing::Test {
protected:
    void SetUp() override {
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::DeviceManager::instance().reset();
        runner = hostkit::make_object<hostkit::FlowRunner>();
        for (const char* file : {"DefaultOptions_Quartus.xml", "DefaultOptions_Quartus_Tan.xml"})
            fs::copy_file(std::string(TARSEN_SOURCE_DIR) + "/hostkit/system/" + file,
                          host.system_folder() / file);
        host.accept_altera_versions("3.0\n4.2\n5.1\n9.1\n10.1\n");
        fs::create_directories(design());
    }
    void TearDown() override {
        flow.reset();
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::DeviceManager::instance().reset();
    }

    // Installs a fake Quartus of that version and builds the flow (the stages read the version when
    // they are made).
    void Install(const std::string& version) {
        const fs::path bin = host.folder("quartus-" + version) / "bin";
        for (const char* tool : {"quartus_cmd", "quartus_sh", "quartus_map", "quartus_fit", "quartus_tan",
                                 "quartus_sta", "quartus_asm"}) {
            testing_support::write_file(bin / tool, ToolScript(tool, log()));
            fs::permissions(bin / tool, fs::perms::owner_all);
        }
        testing_support::write_file(bin.parent_path() / "readme.txt",
                                    "Quartus II Version " + version + " Build 1 SJ Full Version\r\n");
        hostkit::VendorToolManager::instance().set_folder("Altera", bin.string());
        flow = TAbstractProcessFlow::Create<TProcessFlow_AlteraFPGA>(driver.AsDispatch());
        flow->AsProcessFlow().SetBasePath(base());
    }

    // A host project for the design; the flow is told about it as the host does.
    com::ComPtr<hostkit::Project> OpenProject() {
        auto project = hostkit::Projects::instance().open(design() + "blinky.PrjFpg");
        project->set_user_id("$0x1A2B");
        project->save();
        return project;
    }
    void ProjectChanged() { flow->AsProcessFlow().ProjectChanged(design() + "blinky.PrjFpg"); }

    int32_t Run(hostkit::FlowRequest request) { return runner->run(flow->AsDispatch(), request); }

    std::string design() const { return host.folder("design").string() + "/"; }
    std::string base() const { return design() + "blinky.edf"; }
    fs::path log() const { return host.folder("calls.log"); }
    std::string Calls() const { return testing_support::ReadFile(log()); }
    std::string Read(const std::string& name) const { return testing_support::ReadFile(design() + name); }
    bool Exists(const std::string& name) const { return platform::FileExistsIgnoringCase(design() + name); }
    IProcessFlow Stage(int index) { return flow->AsProcessFlow().GetChildStage(index); }
    std::string Messages() const { return hostkit::Workspace::instance().messages().print(); }

    testing_support::FakeHost host;
    TDevice_Arria2GXDriver driver{static_cast<TDeviceKind>(0)};
    com::ComPtr<TProcessFlow_AlteraFPGA> flow;
    com::ComPtr<hostkit::FlowRunner> runner;
};

} // namespace alteraflow
