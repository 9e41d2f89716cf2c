/*
 * Checks the game's animator factory, which adds one type, the UV animator, after the engine's
 * own. The factory is asked for counts, types and names, then for animators, which it stamps with
 * its timer's current time so that motion starts from that moment. Its create calls hand a
 * reference to the caller, while its add call leaves the animator owned by the node alone. Types
 * it does not make give null, but some misuses stop the program with an assertion, which the death
 * tests expect.
 */
#include "nodes/BCSceneNodeAnimatorFactory.h"
#include "core/CTimer.h"
#include "nodes/BCSceneNodeAnimatorUV.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The manager needs no driver or other services here, since nothing is drawn.
class GameAnimatorFactory : public testing::Test
{
protected:
    void SetUp() override
    {
        Factory.grab(); // on the stack: never let a drop delete it
        // The timer is a member too, so it gets the same extra reference: paired grabs and drops
        // by factories can then never bring its count to zero.
        Timer.grab();
        // A time other than 0 makes the stamp visible: an animator that ignored the timer would
        // start at 0.
        Timer.setTime(7000);
    }
    void TearDown() override { Manager->drop(); }

    vuz::CTimer Timer;
    CSceneManager* Manager = new CSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Declared last because it is built from the two members above. Members are destroyed in
    // reverse order, so it gives up its hold on Timer while Timer still exists.
    BCSceneNodeAnimatorFactory Factory{Manager, &Timer};
};

} // namespace

TEST_F(GameAnimatorFactory, IsRegisteredAfterTheEnginesAndOnlyOnce)
{
    InitSceneNodeAnimatorFactory(Manager, &Timer);
    // The manager starts with the engine's factory at index 0, so the game's lands at index 1.
    ASSERT_EQ(Manager->getRegisteredSceneNodeAnimatorFactoryCount(), 2u);
    ISceneNodeAnimatorFactory* factory = Manager->getSceneNodeAnimatorFactory(1);
    EXPECT_NE(dynamic_cast<BCSceneNodeAnimatorFactory*>(factory), nullptr);
    // The manager is the only owner, so the registering function has given up its own reference.
    EXPECT_EQ(factory->getReferenceCount(), 1);

    // The statement runs in a child process, so the assertion ends only that process and Manager
    // here keeps its two factories. The pattern is a regular expression, hence the escaped
    // brackets.
    EXPECT_DEATH(InitSceneNodeAnimatorFactory(Manager, &Timer),
                 "mgr->getRegisteredSceneNodeAnimatorFactoryCount\\(\\) < 2");
    EXPECT_DEATH(InitSceneNodeAnimatorFactory(nullptr, &Timer), "Assertion `0' failed");
}

TEST_F(GameAnimatorFactory, NumbersItsTypesAfterTheEngines)
{
    // The count includes the engine's types: 0 to 10 are theirs and 11 is the game's.
    EXPECT_EQ(Factory.getCreatableSceneNodeAnimatorTypeCount(), 12u);
    const struct
    {
        u32 index;
        s32 type;
    } rows[] = {{0, 0}, {5, 5}, {11, 11}, {12, 10}, {20, 10}};
    // Indexes below the count map to themselves, while 12 and 20 lie past the end and both give
    // 10.
    for (const auto& row : rows)
        EXPECT_EQ(Factory.getCreateableSceneNodeAnimatorType(row.index), row.type) << row.index;

    // The u suffix selects the overload that takes an index, and the cast below selects the one
    // that takes a type.
    EXPECT_STREQ(Factory.getCreateableSceneNodeAnimatorTypeName(11u), "UV");
    EXPECT_STREQ(Factory.getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(EBCSNAT_UV)),
                 "UV");
    // Past the last type the name is null, whereas a number below 11 is an assertion, as the next
    // test shows.
    EXPECT_EQ(Factory.getCreateableSceneNodeAnimatorTypeName(12u), nullptr);
    EXPECT_EQ(Factory.getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(40)), nullptr);
}

TEST_F(GameAnimatorFactory, EngineTypesAndNamesAreProgrammingErrors)
{
    EXPECT_DEATH(Factory.getCreateableSceneNodeAnimatorTypeName(10u), "idx >= EBCSNAT_UV");
    EXPECT_DEATH(Factory.getCreateableSceneNodeAnimatorTypeName(ESNAT_ROTATION), "idx >= EBCSNAT_UV");
    // The comparison has to be signed: taken as unsigned, -1 would be a huge number and pass the
    // check.
    EXPECT_DEATH(Factory.getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(-1)),
                 "idx >= EBCSNAT_UV");
    // Creation by name is refused even for "UV", the name the factory itself reports, so callers
    // must create by type.
    EXPECT_DEATH(Factory.createSceneNodeAnimator("UV", nullptr), "Assertion `0' failed");
}

TEST_F(GameAnimatorFactory, MakesNothingForOtherTypes)
{
    EXPECT_EQ(Factory.createSceneNodeAnimator(ESNAT_ROTATION, nullptr), nullptr);
    EXPECT_EQ(Factory.createSceneNodeAnimator(ESNAT_UNKNOWN, nullptr), nullptr);
    // One past the UV type, to show that the match is exact and not a range.
    EXPECT_EQ(Factory.createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(12), nullptr), nullptr);
}

namespace {
const vuz::core::vector2df ZERO_UV(0.0f, 0.0f);
} // namespace

TEST_F(GameAnimatorFactory, TypeElevenIsAStandingUVAnimatorFromTheTimersTime)
{
    // The node is optional: with null the animator is made but attached to nothing.
    ISceneNodeAnimator* loose = Factory.createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(EBCSNAT_UV),
                                                                nullptr);
    BCSceneNodeAnimatorUV* uv = dynamic_cast<BCSceneNodeAnimatorUV*>(loose);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->getReferenceCount(), 1) << "on no node: the caller's only";
    EXPECT_EQ(uv->GetLastTime(), 7000u);
    EXPECT_EQ(uv->getType(), ESNAT_UNKNOWN) << "reports the engine's unknown type, not 11";
    loose->drop();

    CEmptySceneNode* node = new CEmptySceneNode(-1);
    ISceneNodeAnimator* held = Factory.createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(EBCSNAT_UV),
                                                               node);
    ASSERT_EQ(node->getAnimators().size(), 1u);
    EXPECT_EQ(*node->getAnimators().begin(), held);
    // Attaching to the node does not use up the caller's reference, so the drop below is still
    // due.
    EXPECT_EQ(held->getReferenceCount(), 2) << "the node's and the caller's";
    held->drop();
    node->drop();
}

TEST_F(GameAnimatorFactory, MovingUVAnimatorsStartAtTheTimersTime)
{
    BCSceneNodeAnimatorUV* uv = Factory.createAnimatorUV(0.0f, ZERO_UV, {0.125f, 0.0f}, ZERO_UV);
    EXPECT_EQ(uv->getReferenceCount(), 1);
    CEmptySceneNode* node = new CEmptySceneNode(-1);
    // Speeds are per 10 ms. From the stamp of 7000 to 7020 is two such units, and 2 * 0.125 =
    // 0.25.
    uv->animateNode(node, 7020);
    EXPECT_FLOAT_EQ(uv->GetCurrentTranslation().X, 0.25f) << "20 ms after the stamp";
    uv->drop();

    // A null node is allowed and does nothing. The count of 1 below also shows that this call did
    // not add to the other node.
    Factory.addAnimatorUV(nullptr, 0.0f, ZERO_UV, {0.125f, 0.0f}, ZERO_UV);
    Factory.addAnimatorUV(node, 0.0f, ZERO_UV, {0.125f, 0.0f}, ZERO_UV);
    ASSERT_EQ(node->getAnimators().size(), 1u);
    EXPECT_EQ((*node->getAnimators().begin())->getReferenceCount(), 1) << "owned by the node alone";
    node->drop();

    // Without a timer animators start at 0.
    BCSceneNodeAnimatorFactory timeless(Manager, nullptr);
    // This factory is on the stack as well and needs the same guard against being deleted by a
    // drop.
    timeless.grab();
    BCSceneNodeAnimatorUV* early = timeless.createAnimatorUV(0.0f, ZERO_UV, ZERO_UV, ZERO_UV);
    EXPECT_EQ(early->GetLastTime(), 0u);
    early->drop();
}

TEST_F(GameAnimatorFactory, HoldsItsTimer)
{
    // The fixture's own factory and grab are already in the count, so only the difference is
    // checked.
    const int before = Timer.getReferenceCount();
    {
        BCSceneNodeAnimatorFactory factory(Manager, &Timer);
        factory.grab();
        EXPECT_EQ(Timer.getReferenceCount(), before + 1);
    }
    // Leaving the block destroyed the factory, and its destructor gave the timer back.
    EXPECT_EQ(Timer.getReferenceCount(), before);
}
