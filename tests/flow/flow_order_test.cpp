// The order in which a category keeps its children.
#include "flow_test_support.h"

#include <algorithm>
#include <map>

namespace flowtest {
namespace {

class ChildOrder : public FlowTest {};

TEST_F(ChildOrder, UnrelatedChildrenGoBeforeTheOnesAlreadyListed) {
    auto root = Category("Root");
    auto a = Stage("A"), b = Stage("B"), c = Stage("C");
    Flow(root).AddChildStage(Flow(a));
    Flow(root).AddChildStage(Flow(b));
    EXPECT_EQ(ChildNames(Flow(root)), Names({"B", "A"}));
    Flow(root).AddChildStage(Flow(c));
    EXPECT_EQ(ChildNames(Flow(root)), Names({"C", "B", "A"}));
}

TEST_F(ChildOrder, AChainIsKeptInDependencyOrderWhateverTheOrderOfAdding) {
    // A <- B <- C <- D (each depends on the one before it)
    std::vector<std::string> order = {"A", "B", "C", "D"};
    do {
        auto root = Category("Root");
        std::map<std::string, com::ComPtr<TestStage>> nodes;
        for (const char* name : {"A", "B", "C", "D"})
            nodes[name] = Stage(name);
        Depends(nodes["B"], Flow(nodes["A"]));
        Depends(nodes["C"], Flow(nodes["B"]));
        Depends(nodes["D"], Flow(nodes["C"]));
        for (const std::string& name : order)
            Flow(root).AddChildStage(Flow(nodes[name]));
        EXPECT_EQ(ChildNames(Flow(root)), Names({"A", "B", "C", "D"}))
            << "added as " << order[0] << order[1] << order[2] << order[3];
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ChildOrder, ADependencyReachedThroughANodeOutsideTheCategoryStillComesFirst) {
    // C depends on X (not a child), X depends on A: C must follow A.
    auto root = Category("Root");
    auto a = Stage("A"), x = Stage("X"), c = Stage("C");
    Depends(x, Flow(a));
    Depends(c, Flow(x));
    Flow(root).AddChildStage(Flow(c));
    Flow(root).AddChildStage(Flow(a));
    EXPECT_EQ(ChildNames(Flow(root)), Names({"A", "C"}));
}

TEST_F(ChildOrder, DependenciesPrecedeTheirUsersAlsoAmongUnrelatedChildren) {
    // B and A are unrelated; C depends on A only. A plain binary search probes B, finds it unrelated and
    // would put C first, before the A it needs.
    auto root = Category("Root");
    auto a = Stage("A"), b = Stage("B"), c = Stage("C"), d = Stage("D");
    Depends(c, Flow(a));
    Depends(d, Flow(b));
    for (auto* node : {&a, &b, &c, &d})
        Flow(root).AddChildStage(Flow(*node));
    const std::vector<std::string> names = ChildNames(Flow(root));
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("A"), at("C"));
    EXPECT_LT(at("B"), at("D"));
    EXPECT_EQ(names.size(), 4u);
}

TEST_F(ChildOrder, AddingTheSameChildTwiceListsItTwice) {
    auto root = Category("Root");
    auto a = Stage("A");
    Flow(root).AddChildStage(Flow(a));
    Flow(root).AddChildStage(Flow(a));
    EXPECT_EQ(ChildNames(Flow(root)), Names({"A", "A"}));
}

TEST_F(ChildOrder, ACycleOfDependenciesDoesNotHangTheInsertion) {
    auto root = Category("Root");
    auto a = Stage("A"), b = Stage("B");
    Depends(a, Flow(b));
    Depends(b, Flow(a));
    Flow(root).AddChildStage(Flow(a));
    Flow(root).AddChildStage(Flow(b));
    EXPECT_EQ(ChildNames(Flow(root)).size(), 2u);
    Flow(a).ClearDependencies(); // counted references in a cycle: the owner breaks it
}

TEST_F(ChildOrder, ChildrenKnowTheirCategoryUntilItClearsThem) {
    auto root = Category("Root");
    auto a = Stage("A");
    Flow(root).AddChildStage(Flow(a));
    EXPECT_TRUE(Flow(a).GetParentStage().SameNode(Flow(root)));
    Flow(root).ClearChildren();
    EXPECT_FALSE(Flow(a).GetParentStage().Assigned());
    EXPECT_EQ(Flow(root).GetChildStageCount(), 0);
}

TEST_F(ChildOrder, AnEmptyChildOrDependencyIsRefused) {
    auto root = Category("Root");
    auto a = Stage("A");
    EXPECT_THROW(Flow(root).AddChildStage(IProcessFlow()), com::DispatchError);
    EXPECT_THROW(Flow(a).AddDependency(IProcessFlow()), com::DispatchError);
    EXPECT_EQ(Flow(root).GetChildStageCount(), 0);
    EXPECT_EQ(Flow(a).GetDependenciesCount(), 0);
}

} // namespace
} // namespace flowtest
