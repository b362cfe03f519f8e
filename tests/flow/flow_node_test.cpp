// A flow node as the host sees it: service query, default answers, paths reaching every child, custom
// events, lifetime and bad arguments.
#include "flow_test_support.h"

#include "../toolchain/fake_install.h"
#include "driver/device_arria2gx_driver.h"
#include "hostkit/dispatch_client.h"

namespace flowtest {
namespace {

using com::Variant;

class FlowNode : public FlowTest {};

// The service names match without regard to case. The query gives the same answer through the raw
// dispatch member and through the typed wrapper, and every other name, including empty, is
// refused.
TEST_F(FlowNode, AnswersTheServiceQueryForItsThreeInterfacesIgnoringCase) {
    auto s = Stage("S");
    for (const char* name :
         {"ProcessFlow", "processflow", "PROCESSFLOW_INTERNAL", "ProcessFlow_CustomEventsOnly"}) {
        EXPECT_TRUE(com::Call<bool>(s->AsDispatch(), 0x3FF, std::string(name))) << name;
        EXPECT_TRUE(Flow(s).SupportsService(name)) << name;
    }
    for (const char* name : {"TarsenDriver", "DeviceInformation", "ProcessFlowRunner", ""})
        EXPECT_FALSE(Flow(s).SupportsService(name)) << name;
}

// The caption is "&" plus the name and the description is the name plus " stage". A new node is in
// state Missing with result DidNotRun. EditProperties is called even though CanEditProperties is
// false, and the call must not throw.
TEST_F(FlowNode, DefaultAnswersOfStageAndCategory) {
    auto s = Stage("S");
    auto root = Category("Root");
    EXPECT_EQ(Flow(s).StageName(), "S");
    EXPECT_EQ(Flow(s).StageCaption(), "&S");
    EXPECT_EQ(Flow(s).StageDescription(), "S stage");
    EXPECT_TRUE(Flow(s).CanRun());
    EXPECT_FALSE(Flow(s).IsCategory());
    EXPECT_FALSE(Flow(s).CanEditProperties());
    EXPECT_EQ(Flow(s).ReportCount(), 0);
    EXPECT_EQ(Flow(s).ReportPath(0), "");
    EXPECT_EQ(Flow(s).FlowState(), eFlowState_Missing);
    EXPECT_EQ(Flow(s).LastRunResult(), eFlowRun_DidNotRun);
    EXPECT_FALSE(Flow(s).IsRunning());
    EXPECT_FALSE(Flow(s).RunningStage().Assigned());
    EXPECT_FALSE(Flow(s).GetParentStage().Assigned());
    Flow(s).AddChildStage(Flow(root)); // a stage has no children and takes none
    EXPECT_EQ(Flow(s).GetChildStageCount(), 0);
    EXPECT_FALSE(Flow(s).GetChildStage(0).Assigned());
    Flow(s).EditProperties();

    EXPECT_TRUE(Flow(root).IsCategory());
    EXPECT_EQ(Flow(root).InputDescription(), "Root inputs");
    EXPECT_EQ(Flow(root).OutputDescription(), "Root outputs");
}

// SetBasePath on the outer category reaches its direct child t and, through inner, the grandchild
// s.
TEST_F(FlowNode, BasePathAndProjectReachEveryChildBelow) {
    auto outer = Category("Outer"), inner = Category("Inner");
    auto s = Stage("S"), t = Stage("T");
    Flow(inner).AddChildStage(Flow(s));
    Flow(outer).AddChildStage(Flow(inner));
    Flow(outer).AddChildStage(Flow(t));
    Flow(outer).SetBasePath("/d/top.vhd");
    for (auto node : {Flow(outer), Flow(inner), Flow(s), Flow(t)})
        EXPECT_EQ(node.GetBasePath(), "/d/top.vhd");

    // The project path is seen through the project lookup it drives.
    class Probe : public TestStage {
    public:
        using TestStage::TestStage;
        // Probe exposes the protected FProjectPath, which the project lookup reads.
        std::string Project() { return FProjectPath; }
    };
    auto probe = TAbstractProcessFlow::Create<Probe>("Probe", log);
    // The probe is added after the base path was set, and it still receives the later project
    // change through two levels.
    Flow(inner).AddChildStage(Flow(probe));
    Flow(outer).ProjectChanged("/d/design.PrjFpg");
    EXPECT_EQ(probe->Project(), "/d/design.PrjFpg");
}

// BeforeStart on a category is forwarded to each child exactly once.
TEST_F(FlowNode, BeforeStartReachesTheChildren) {
    class Counting : public TestStage {
    public:
        using TestStage::TestStage;
        void BeforeStart() override { ++Starts; }
        int Starts = 0;
    };
    auto root = Category("Root");
    auto x = TAbstractProcessFlow::Create<Counting>("X", log);
    auto y = TAbstractProcessFlow::Create<Counting>("Y", log);
    Flow(root).AddChildStage(Flow(x));
    Flow(root).AddChildStage(Flow(y));
    Flow(root).CustomEvents().BeforeStart();
    EXPECT_EQ(x->Starts, 1);
    EXPECT_EQ(y->Starts, 1);
}

// B's dependency on A is counted but forms no cycle. Once the scope ends, the runner holds the
// last reference, so only after clear() do all three nodes reach their destructors.
TEST_F(FlowNode, ReleasingTheLastReferenceFreesTheWholeFlow) {
    {
        auto root = Category("Root");
        auto a = Stage("A"), b = Stage("B");
        Depends(b, Flow(a));
        Flow(root).AddChildStage(Flow(a));
        Flow(root).AddChildStage(Flow(b));
        EXPECT_EQ(Request(root, hostkit::FlowRequest::run_all), eFlowRun_Success);
    }
    runner->clear(); // it held the last stage it was told of
    EXPECT_EQ(log->destroyed, 3);
}

// A child does not keep its category alive: the root is freed, the child's parent is cleared, and
// the child still runs on its own.
TEST_F(FlowNode, AChildOutlivingItsCategoryNoLongerNamesIt) {
    auto s = Stage("S");
    {
        auto root = Category("Root");
        Flow(root).AddChildStage(Flow(s));
    }
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_FALSE(Flow(s).GetParentStage().Assigned());
    EXPECT_EQ(Request(s, hostkit::FlowRequest::run), eFlowRun_Success);
}

// SetParentStage takes a counted reference, so Other stays alive until the parent is set to an
// empty node.
TEST_F(FlowNode, AParentSetFromOutsideStaysAsLongAsTheChildNamesIt) {
    auto s = Stage("S");
    {
        // A node that does not list S as its child: nothing would clear S's reference when it goes.
        auto other = Category("Other");
        Flow(s).SetParentStage(Flow(other));
    }
    EXPECT_EQ(log->destroyed, 0);
    EXPECT_EQ(Flow(s).GetParentStage().StageName(), "Other");
    Flow(s).SetParentStage(IProcessFlow());
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_FALSE(Flow(s).GetParentStage().Assigned());
}

// Each call goes through the raw dispatch boundary, so argument errors come back as status codes
// instead of exceptions.
TEST_F(FlowNode, BadArgumentsAreRefusedAtTheBoundary) {
    auto s = Stage("S");
    auto call = [&](com::DISPID id, std::vector<Variant> args) {
        return hostkit::call_member(s->AsDispatch(), id, args);
    };
    // A run result outside the enumeration.
    hostkit::CallOutcome out = call(0x7C458, {Variant::Int32(7)});
    // Value 7 is outside the run result enumeration. It is refused with an overflow status, and
    // the stored result stays DidNotRun.
    EXPECT_EQ(out.status, com::DISP_E_OVERFLOW);
    EXPECT_EQ(Flow(s).LastRunResult(), eFlowRun_DidNotRun);
    // A dependency that is not there.
    out = call(0x7AFB9, {Variant::Int32(0)});
    EXPECT_EQ(out.status, com::DISP_E_EXCEPTION);
    EXPECT_EQ(out.scode, com::STATUS_OPERATION_FAILED);
    // Wrong argument count, unknown member.
    EXPECT_EQ(call(0x7AFA0, {}).status, com::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(0x7AFFF, {}).status, com::E_NOTIMPL);
    // Results and states cross as 32-bit integers.
    out = call(0x7AFA6, {});
    EXPECT_EQ(out.result.vt, com::VT_I4);
    EXPECT_EQ(out.result.asInt32(), eFlowState_Missing);
}

// The stage reads the family and device names from its driver. The tool version is empty until the
// host has a Quartus installation and a list of accepted versions. A stage created with no driver
// answers an unassigned driver and an empty version.
TEST_F(FlowNode, ADriverStageAsksItsDriverAndTheVendorsToolVersion) {
    testing_support::FakeHost host;
    // The driver ignores reference counting; the stage holds it without counting.
    TDevice_Arria2GXDriver driver(static_cast<TDeviceKind>(0));
    auto stage = TAbstractProcessFlow::Create<DriverStage>(driver.AsDispatch());
    EXPECT_EQ(stage->StageDriver().GetFamilyName(), "Arria2GX");
    EXPECT_EQ(stage->StageDriver().GetDeviceName(), "EP2AGX45CU17C4");
    EXPECT_EQ(stage->StageToolVersion(), ""); // no Quartus on this host

    host.install_quartus("quartus91", "Quartus II Version 9.1 Build 350 03/24/2010 Service Pack 2");
    host.accept_altera_versions("9.0\r\n9.1\r\n");
    // With the installation's read-me naming 9.1 and "9.1" in the accepted list, the stage answers
    // "9.1".
    EXPECT_EQ(stage->StageToolVersion(), "9.1");

    auto unbound = TAbstractProcessFlow::Create<DriverStage>(nullptr);
    EXPECT_FALSE(unbound->StageDriver().Assigned());
    EXPECT_EQ(unbound->StageToolVersion(), "");
}

} // namespace
} // namespace flowtest
