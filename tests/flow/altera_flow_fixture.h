// A host with a fake Quartus installation of one version (fake_quartus.h) and the build flow of one
// driver, run through the host kit's runner.
#pragma once

#include "../toolchain/fake_install.h"
#include "driver/device_arria2gx_driver.h"
#include "fake_quartus.h"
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
        const fs::path bin = InstallFakeQuartus(host.folder("quartus-" + version), version, log());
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
