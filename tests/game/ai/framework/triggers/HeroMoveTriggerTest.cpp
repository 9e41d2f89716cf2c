#include "ai/framework/triggers/CTriggerClimbUp.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/framework/triggers/CTriggerVehicleExit.h"
#include "ai/hero/states/CWormStateInit.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateSquat.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/framework/triggers/TriggerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::AROUND_HERO;
using vuz::core::rect;

class HeroMoveTriggers : public test::TriggerTest
{
protected:
    // Idle, running, squatting or anything else.
    static void enter(CWorm& who, CState* state) { who.ChangeState(state); }
};

TEST_F(HeroMoveTriggers, AClimbNeedsTheHeroOnItsSideFacingTheCentre)
{
    // Centre (500, 500).
    struct Case
    {
        float x;
        bool faceRight, climbFromLeft;
        bool told;
    } cases[] = {
        {490, true, true, true},    {499.5f, true, true, true}, {510, false, false, true},
        {500, true, true, false},   {500.7f, false, false, false}, {490, false, true, false},
        {510, false, true, false},  {510, true, false, false},  {490, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.faceRight ? " facing right" : " facing left") +
                     (c.climbFromLeft ? ", from the left" : ", from the right"));
        CTriggerClimbUp trigger;
        trigger.m_rect = AROUND_HERO;
        trigger.m_bClimbDir = c.climbFromLeft;
        place(hero(), c.x, 500.0f, c.faceRight);
        run(trigger);
        EXPECT_EQ(taken(hero(), trigger), c.told ? 1 : 0);
        trigger.SetActive(false);
        run(trigger);
        EXPECT_EQ(taken(hero(), trigger), 0) << "inactive";
    }
}

TEST_F(HeroMoveTriggers, ARollUpTakesOnlyAHeroInTheAir)
{
    struct Case
    {
        int left;
        bool standing, active;
        bool told;
    } cases[] = {
        {400, false, true, true},
        {400, true, true, false},
        {400, false, false, false},
        // The body's right edge is at 520: touching is not enough.
        {519, false, true, true},
        {520, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + (c.standing ? " standing" : " in the air"));
        CTriggerRollUp trigger;
        trigger.m_rect = rect<int>(c.left, 400, 700, 600);
        trigger.m_speed = -700;
        trigger.SetActive(c.active);
        hero().m_bCanStand = c.standing;
        run(trigger);
        EXPECT_EQ(taken(hero(), trigger), c.told ? 1 : 0);
    }
}

TEST_F(HeroMoveTriggers, ASuperJumpAlsoTellsTheArmourStandingInIt)
{
    CTriggerSuperJump trigger;
    trigger.m_rect = AROUND_HERO;
    test::MailedBox& armour = addActor(TQ_MESSAGE_TAG_ARMOR, rect<int>(590, 500, 640, 560));
    test::MailedBox& outside = addActor(TQ_MESSAGE_TAG_ARMOR, rect<int>(600, 500, 640, 560));
    test::MailedBox& resting = addActor(TQ_MESSAGE_TAG_ARMOR, rect<int>(450, 500, 500, 560), false);
    test::MailedBox& dog = addActor(TQ_MESSAGE_TAG_DOG, rect<int>(450, 500, 500, 560));

    run(trigger);
    EXPECT_EQ(taken(hero(), trigger), 1);
    ASSERT_EQ(armour.Messages.size(), 1u);
    const TQ_MESSAGE_PACK& pack = armour.Messages[0];
    EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_SUPER_JUMP);
    EXPECT_EQ(pack.sub, -1);
    EXPECT_EQ(pack.param1, -1);
    EXPECT_EQ(pack.param2, -1);
    EXPECT_EQ(pack.sender, &trigger);
    EXPECT_TRUE(outside.Messages.empty());
    EXPECT_TRUE(resting.Messages.empty());
    EXPECT_TRUE(dog.Messages.empty());

    trigger.SetActive(false);
    run(trigger);
    EXPECT_EQ(taken(hero(), trigger), 0);
    EXPECT_EQ(armour.Messages.size(), 1u);
}

TEST_F(HeroMoveTriggers, ASwingAnswersTheWhipEvenWhileInactive)
{
    // The whip reaches from x + 20 to x + 120, 30 to 20 px above the feet.
    struct Case
    {
        rect<int> area;
        float x;
        bool whip, active;
        bool told;
    } cases[] = {
        {{560, 400, 700, 600}, 500, true, true, true},
        {{560, 400, 700, 600}, 500, true, false, true},
        {{560, 400, 700, 600}, 500, false, true, false},
        // Centre 500: not right under the hook.
        {{380, 400, 620, 600}, 500, true, true, false},
        {{380, 400, 620, 600}, 500.9f, true, true, false},
        {{380, 400, 620, 600}, 501, true, true, true},
        {{560, 400, 700, 470}, 500, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.UpperLeftCorner.X) + " " + std::to_string(c.x) + (c.whip ? " whip" : "") +
                     (c.active ? " active" : ""));
        CTriggerSwing trigger;
        trigger.m_rect = c.area;
        trigger.SetActive(c.active);
        place(hero(), c.x, 500.0f);
        showWhip(hero(), c.whip);
        run(trigger);
        EXPECT_EQ(taken(hero(), trigger), c.told ? 1 : 0);
    }
}

class Transfer : public HeroMoveTriggers
{
protected:
    void SetUp() override
    {
        HeroMoveTriggers::SetUp();
        trigger.m_rect = rect<int>(400, 400, 1200, 600);
        trigger.m_time = 100;
        enter(hero(), CWormStateWait::GetSingletonPtr());
    }

    // Messages each hero took in this frame.
    std::vector<int> frame()
    {
        run(trigger);
        std::vector<int> counts;
        for (CActor* player : World.Players)
            counts.push_back(taken(*static_cast<CWorm*>(player), trigger));
        return counts;
    }

    // Frames until the heroes are told, at most `limit`.
    int framesUntilFired(int limit = 50)
    {
        for (int i = 1; i <= limit; ++i)
            if (frame()[0] > 0)
                return i;
        return -1;
    }

    CTriggerTransfer trigger;
};

TEST_F(Transfer, EveryHeroInTheGameMustStandIdleInsideLongerThanTheTime)
{
    CWorm& second = addHero(1000.0f, 500.0f);
    enter(second, CWormStateRun::GetSingletonPtr());

    // 20 ms frames: 100 ms is not enough, 120 is.
    EXPECT_EQ(framesUntilFired(), 6);
    EXPECT_EQ(frame(), std::vector<int>({1, 1})) << "and again while it holds";

    // A jump by either starts the wait anew; so does any state but the three.
    for (CState* other : {static_cast<CState*>(CWormStateJump::GetSingletonPtr()),
                          static_cast<CState*>(CWormStateInit::GetSingletonPtr())}) {
        enter(second, other);
        EXPECT_EQ(frame(), std::vector<int>({0, 0}));
        EXPECT_EQ(trigger.m_elapsed, 0);
        enter(second, CWormStateSquat::GetSingletonPtr());
        EXPECT_EQ(framesUntilFired(), 6);
    }

    // A hero outside holds everybody back, unless it is out of the game;
    // then it is told all the same.
    place(second, 2000.0f, 500.0f);
    EXPECT_EQ(framesUntilFired(10), -1);
    World.GameOver = {false, true};
    EXPECT_EQ(framesUntilFired(), 6);
    EXPECT_EQ(frame(), std::vector<int>({1, 1}));

    World.GameOver = {true, true};
    EXPECT_EQ(framesUntilFired(10), -1) << "nobody in the game";
}

TEST_F(Transfer, TheTimeMinusOneNeverPasses)
{
    trigger.m_time = CTriggerTransfer::NEVER;
    for (int i = 0; i < 100; ++i)
        run(trigger, 1, 60);
    EXPECT_EQ(taken(hero(), trigger), 0);
    EXPECT_EQ(trigger.m_elapsed, 6000);
}

TEST_F(Transfer, SwitchingItOnStartsTheWaitAnew)
{
    run(trigger, 4);
    EXPECT_EQ(trigger.m_elapsed, 80);
    trigger.SetActive(false);
    run(trigger, 10);
    EXPECT_EQ(trigger.m_elapsed, 80) << "an inactive transfer neither counts nor forgets";
    EXPECT_EQ(taken(hero(), trigger), 0);
    trigger.SetActive(true);
    EXPECT_EQ(trigger.m_elapsed, 0);
    EXPECT_EQ(framesUntilFired(), 6);
}

TEST_F(Transfer, WithAnyoneOneHeroInAnyStateStartsIt)
{
    CWorm& second = addHero(2000.0f, 500.0f);
    enter(second, CWormStateJump::GetSingletonPtr());
    enter(hero(), CWormStateJump::GetSingletonPtr());
    trigger.m_bAnyone = true;
    EXPECT_EQ(framesUntilFired(), 6);
    EXPECT_EQ(frame(), std::vector<int>({1, 1})) << "the hero outside is told too";

    place(hero(), 3000.0f, 500.0f);
    EXPECT_EQ(framesUntilFired(10), -1);
    EXPECT_EQ(trigger.m_elapsed, 0);
}

TEST_F(HeroMoveTriggers, AVehicleWhoseCentreIsInsideIsToldToLetGo)
{
    struct Case
    {
        rect<int> vehicle;
        bool bound;
        bool told;
    } cases[] = {
        // Centre (1000, 510), on the right edge.
        {{990, 500, 1010, 520}, true, true},
        {{991, 500, 1011, 520}, true, false},
        // Centre (-10, 500): -10.5 truncated toward zero, on the left edge.
        {{-21, 490, 0, 510}, true, true},
        {{-22, 490, 0, 510}, true, false},
        {{400, 400, 600, 600}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vehicle.UpperLeftCorner.X));
        CTriggerVehicleExit trigger;
        trigger.m_rect = rect<int>(-10, 0, 1000, 1000);
        trigger.SetActive(false);
        test::MailedBox vehicle(TQ_MESSAGE_TAG_SUBMARINE, c.vehicle);
        hero().m_boundActor = c.bound ? &vehicle : nullptr;
        run(trigger);
        hero().m_boundActor = nullptr;
        EXPECT_EQ(hero().m_msgPool->GetCount(), 0) << "the hero itself is told nothing";
        ASSERT_EQ(vehicle.Messages.size(), c.told ? 1u : 0u);
        if (!c.told)
            continue;
        const TQ_MESSAGE_PACK& pack = vehicle.Messages[0];
        EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_VEHICLE_EXIT);
        EXPECT_EQ(pack.sub, 1024);
        EXPECT_EQ(pack.param1, 0);
        EXPECT_EQ(pack.param2, 0);
        EXPECT_EQ(pack.sender, &trigger);
    }
}

} // namespace
