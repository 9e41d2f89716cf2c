/*
 * Checks which nodes and animators a scene tree reaches, and in what order, when it is animated,
 * given the time or registered for drawing. A test builds a small tree under Root, clears Log of
 * what the building wrote, walks from Root and compares the whole log with the expected lines.
 * Callbacks on the animators change the tree in the middle of a walk, so the log also shows when a
 * removed animator or node is let go.
 */
#include "SceneTestNodes.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;
using test::EventLog;
using test::ProbeAnimator;
using test::ProbeNode;

namespace {

// A tree whose nodes and animators log into one list; the tree holds the
// only references, as the scene manager's tree does.
class SceneWalk : public testing::Test
{
protected:
    // The body runs before the members are destroyed, so Log still exists while the nodes and
    // animators write their last lines into it.
    ~SceneWalk() override { Root->drop(); }

    // With a parent, the creating reference is dropped and the returned pointer is borrowed from
    // the tree. Without one, the caller keeps that reference, as Root does until the destructor.
    ProbeNode* node(const char* label, ISceneNode* parent)
    {
        ProbeNode* n = new ProbeNode(parent);
        n->logTo(&Log, label);
        if (parent)
            n->drop();
        return n;
    }

    // The result is borrowed: after the drop the target holds the reference, so the pointer
    // dangles once the target lets the animator go.
    ProbeAnimator* animator(const char* label, ISceneNode* target)
    {
        ProbeAnimator* a = new ProbeAnimator(&Log, label);
        target->addAnimator(a);
        a->drop();
        return a;
    }

    // Must stay above Root, whose initialiser already hands out a pointer to Log; members are
    // constructed in the order of declaration.
    EventLog Log;
    ProbeNode* Root = node("P", nullptr);
};

typedef std::vector<std::string> Events;

TEST_F(SceneWalk, AnimatorsRunInListOrderThenTheNodeMovesThenItsChildren)
{
    ProbeNode* child = node("C", Root);
    child->setPosition(1.0f, 0.0f, 0.0f);
    std::vector<u32> times;
    animator("a", Root)->OnAnimateNode = [&](ISceneNode* n, u32 t) {
        times.push_back(t);
        n->setPosition(core::vector3df(10.0f, 0.0f, 0.0f));
    };
    animator("b", Root);
    animator("c", child);
    Log.clear();

    Root->OnAnimate(250);
    EXPECT_EQ(Log, (Events{"a:animate", "b:animate", "c:animate", "C:animated", "P:animated"}));
    EXPECT_EQ(times, std::vector<u32>{250});
    EXPECT_FLOAT_EQ(Root->getAbsolutePosition().X, 10.0f) << "the animator's move is applied in the same pass";
    // The child's own 1 on top of the parent's new 10.
    EXPECT_FLOAT_EQ(child->getAbsolutePosition().X, 11.0f) << "the child follows in the same pass";
    EXPECT_EQ(Root->flags() & ESNF_ABSOLUTE_CHANGED, 0) << "cleared at the end of the node's pass";
    EXPECT_EQ(child->flags() & ESNF_ABSOLUTE_CHANGED, 0);
}

TEST_F(SceneWalk, AnimatorAddedTwiceRunsTwiceAndIsRemovedOneEntryAtATime)
{
    ProbeAnimator* twice = animator("t", Root);
    Root->addAnimator(twice);
    Log.clear();

    Root->OnAnimate(0);
    EXPECT_EQ(Log, (Events{"t:animate", "t:animate", "P:animated"}));

    // Takes out one of the two entries; the other still keeps the animator alive.
    Root->removeAnimator(twice);
    Log.clear();
    Root->OnAnimate(0);
    EXPECT_EQ(Log, (Events{"t:animate", "P:animated"}));
}

TEST_F(SceneWalk, FinishedAnimatorRemovesItselfDuringThePass)
{
    animator("a", Root);
    ProbeAnimator* finished = animator("f", Root);
    // The lambda belongs to the animator it removes, so it relies on the pass holding that
    // animator until the call has returned.
    finished->OnAnimateNode = [finished](ISceneNode* n, u32) { n->removeAnimator(finished); };
    animator("c", Root);
    Log.clear();

    Root->OnAnimate(0);
    // Still held by the pass, so it goes only when the animators are done.
    EXPECT_EQ(Log, (Events{"a:animate", "f:animate", "f:unbind", "c:animate", "f:destroyed", "P:animated"}));

    Log.clear();
    // The pointer finished dangles by now, so the second pass is checked through the log alone.
    Root->OnAnimate(0);
    EXPECT_EQ(Log, (Events{"a:animate", "c:animate", "P:animated"}));
}

TEST_F(SceneWalk, AnimatorRemovedByAnEarlierOneDoesNotRunInThatPass)
{
    ProbeAnimator* first = animator("a", Root);
    animator("b", Root);
    ProbeAnimator* victim = animator("v", Root);
    first->OnAnimateNode = [victim](ISceneNode* n, u32) { n->removeAnimator(victim); };
    Log.clear();

    Root->OnAnimate(0);
    // The unbinding happens at once, while a runs, but the destruction waits until b has had its
    // turn.
    EXPECT_EQ(Log, (Events{"a:animate", "v:unbind", "b:animate", "v:destroyed", "P:animated"}));
}

// The parent held the last reference: the child goes when the parent's walk
// ends, not while its own code still runs, and its siblings still take part.
TEST_F(SceneWalk, NodeRemovingItselfWhileItsParentWalksItsChildrenIsSafe)
{
    node("A", Root);
    ProbeNode* leaving = node("B", Root);
    node("C", Root);
    animator("r", leaving)->OnAnimateNode = [](ISceneNode* n, u32) { n->remove(); };
    Log.clear();

    Root->OnAnimate(0);
    EXPECT_EQ(Log, (Events{"A:animated", "r:animate", "B:animated", "C:animated", "r:unbind", "r:destroyed",
                           "B:destroyed", "P:animated"}));
    EXPECT_EQ(Root->getChildren().size(), 2u);
}

TEST_F(SceneWalk, NodeRemovedByAnEarlierSiblingIsSkipped)
{
    ProbeNode* first = node("A", Root);
    node("B", Root);
    ProbeNode* victim = node("C", Root);
    animator("k", first)->OnAnimateNode = [victim](ISceneNode*, u32) { victim->remove(); };
    Log.clear();

    Root->OnAnimate(0);
    // C leaves no animated line, and its end comes after B although A's animator removed it
    // earlier.
    EXPECT_EQ(Log, (Events{"k:animate", "A:animated", "B:animated", "C:destroyed", "P:animated"}));
}

TEST_F(SceneWalk, NodeRemovingItselfWhileItsParentGivesTimeIsSafe)
{
    ProbeNode* leaving = node("A", Root);
    ProbeNode* staying = node("B", Root);
    // The time callback is given no node, so it captures the one to remove.
    animator("r", leaving)->OnUpdateTime = [leaving](u32) { leaving->remove(); };
    ProbeAnimator* later = animator("s", staying);
    Log.clear();

    Root->OnUpdateTime(40);
    EXPECT_EQ(Log, (Events{"r:time", "s:time", "r:unbind", "r:destroyed", "A:destroyed"}));
    EXPECT_EQ(later->LastTime, 40u);
}

TEST_F(SceneWalk, TimeGoesToAnimatorsInOrderWithoutMovingAnything)
{
    ProbeNode* child = node("C", Root);
    animator("a", Root);
    animator("b", Root);
    ProbeAnimator* c = animator("c", child);
    Root->setPosition(5.0f, 0.0f, 0.0f);
    Log.clear();

    Root->OnUpdateTime(1234);
    EXPECT_EQ(Log, (Events{"a:time", "b:time", "c:time"}));
    EXPECT_EQ(c->LastTime, 1234u);
    // The relative position is already 5, so an absolute 0 shows that nothing was recomputed.
    EXPECT_FLOAT_EQ(Root->getAbsolutePosition().X, 0.0f) << "no transformation work";
}

// One way of hiding node H, and whether its child still registers below it.
struct HiddenCase
{
    const char* what;
    bool invisible;
    bool notAnimated;
    bool childRegisters;
};

// An invisible node hides its subtree from all three walks; option 1 only
// from the animation and time walks.
TEST_F(SceneWalk, HiddenSubtreesSkipTheirWalks)
{
    const HiddenCase cases[] = {
        {"invisible", true, false, false},
        {"not animated", false, true, true},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeNode* hidden = node("H", Root);
        node("C", hidden);
        animator("h", hidden);
        hidden->setVisible(!c.invisible);
        hidden->SetOption(ESNO_NOT_ANIMATED, c.notAnimated);
        hidden->setPosition(3.0f, 0.0f, 0.0f);
        Log.clear();

        Root->OnAnimate(0);
        Root->OnUpdateTime(0);
        // The probe logs its own call; its animators and children stay out.
        EXPECT_EQ(Log, (Events{"H:animated", "P:animated"}));
        EXPECT_FLOAT_EQ(hidden->getAbsolutePosition().X, 0.0f) << "not moved";

        Log.clear();
        Root->OnRegisterSceneNode();
        Events expected{"P:register", "H:register"};
        if (c.childRegisters)
            expected.push_back("C:register");
        EXPECT_EQ(Log, expected);

        // The cases share Root, so this subtree goes before the next case builds its own H.
        Root->removeAll();
    }
}

} // namespace
