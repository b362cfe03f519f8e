// Small flows of test stages, run through the host kit's flow runner and the flows' dispatch members.
#pragma once

#include "flow/flow_stage_with_driver.h"
#include "flow/process_flow_category.h"
#include "flow/process_flow_stage.h"
#include "hostkit/flow_runner.h"
#include "hostkit/gui_manager.h"
#include "hostkit/journal.h"
#include "hostkit/project.h"
#include "hostkit/workspace.h"
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace flowtest {

using namespace tarsen;

// What the stages of one test did, in order.
struct StageLog {
    std::vector<std::string> executed;
    int destroyed = 0;
    // A clock for output times: every output written is newer than the last one.
    TDateTime clock = platform::Now() - 1.0;
    TDateTime tick() { return clock += 1.0 / 86400.0; }
};

// A stage whose output is a flag and a time; running it writes the output (when it succeeds).
class TestStage : public TProcessFlowStage {
public:
    TestStage(const std::string& name, std::shared_ptr<StageLog> log)
        : TProcessFlowStage(name, "&" + name, name + " stage"), Log(std::move(log)) {}
    ~TestStage() override { ++Log->destroyed; }

    std::string InputDescription() override { return Name() + ".in"; }
    std::string OutputDescription() override { return Name() + ".out"; }
    bool ThisStage_OutputExists() override { return OutputExists; }
    TDateTime ThisStage_DateTimeUpdated() override { return OutputExists ? OutputTime : 0; }
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override {
        Log->executed.push_back(Name());
        if (OnExecute) return OnExecute(Runner);
        if (Result == eFlowRun_Success) WriteOutput();
        return Result;
    }

    const std::string& Name() const { return FStageName; }
    void WriteOutput() {
        OutputExists = true;
        OutputTime = Log->tick();
    }
    // Public views of the messaging operations for the tests.
    using TTarsenAbstractProcessFlow::FormatFlowMessage;

    std::shared_ptr<StageLog> Log;
    bool OutputExists = false;
    TDateTime OutputTime = 0;
    TFlowRunResult Result = eFlowRun_Success;
    std::function<TFlowRunResult(IProcessFlowRunner)> OnExecute;
};

class TestCategory : public TProcessFlowCategory {
public:
    TestCategory(const std::string& name, std::shared_ptr<StageLog> log)
        : TProcessFlowCategory(name, "&" + name, name + " category", name + " inputs", name + " outputs"),
          Log(std::move(log)) {}
    ~TestCategory() override { ++Log->destroyed; }
    std::shared_ptr<StageLog> Log;
};

// A stage bound to a driver, doing nothing of its own.
class DriverStage : public TFlowStage_WithDriver {
public:
    explicit DriverStage(com::IDispatch* driver)
        : TFlowStage_WithDriver(driver, "Driver Stage", "&Driver Stage", "A stage with a driver") {}
    std::string InputDescription() override { return ""; }
    std::string OutputDescription() override { return ""; }
    bool ThisStage_OutputExists() override { return false; }
    TDateTime ThisStage_DateTimeUpdated() override { return 0; }
    TFlowRunResult ExecuteStage(IProcessFlowRunner) override { return eFlowRun_Success; }
};

// A fixture with a fresh host: empty workspace, message panel, status bar and journal, and a runner.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::GuiManager::instance().reset();
        hostkit::Journal::instance().clear();
        runner = hostkit::make_object<hostkit::FlowRunner>();
        log = std::make_shared<StageLog>();
    }
    void TearDown() override {
        hostkit::Workspace::instance().reset();
        hostkit::Projects::instance().reset();
        hostkit::GuiManager::instance().reset();
    }

    com::ComPtr<TestStage> Stage(const std::string& name) {
        return TAbstractProcessFlow::Create<TestStage>(name, log);
    }
    com::ComPtr<TestCategory> Category(const std::string& name) {
        return TAbstractProcessFlow::Create<TestCategory>(name, log);
    }
    template <class T> static IProcessFlow Flow(const com::ComPtr<T>& node) { return node->AsProcessFlow(); }
    template <class T> static void Depends(const com::ComPtr<T>& node, const IProcessFlow& on) {
        Flow(node).AddDependency(on);
    }
    // A request through the host's runner, by member identifier.
    template <class T> int32_t Request(const com::ComPtr<T>& node, hostkit::FlowRequest request) {
        return runner->run(node->AsDispatch(), request);
    }
    // Names of the children of a category, in child order, as the host reads them.
    static std::vector<std::string> ChildNames(const IProcessFlow& category) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < category.GetChildStageCount(); ++i)
            names.push_back(category.GetChildStage(i).StageName());
        return names;
    }
    static std::vector<std::string> Names(std::initializer_list<const char*> names) {
        return std::vector<std::string>(names.begin(), names.end());
    }

    com::ComPtr<hostkit::FlowRunner> runner;
    std::shared_ptr<StageLog> log;
};

} // namespace flowtest
