// The ridden rat running into the real balloon and the real squirrel: what
// each of them makes of the rat's messages in its own next update.

#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelDead.h"
#include "common/input/Keyboard.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/junkyard/balloon/BalloonTestSupport.h"
#include "game/ai/underwater/rat/RatTestSupport.h"
#include "game/ai/underwater/squirrel/SquirrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::MechanismHero;

// Messages cross in two steps that the tests run by hand: the rat's frame posts them, and the
// other actor acts on them in its own frame afterwards. Running the two the other way round would
// show nothing.
class BigMouseMeets : public test::RatTest
{
protected:
    void SetUp() override
    {
        test::RatTest::SetUp();
        // The balloon's tables over the bank already loaded, and the squirrel's.
        lua_tinker::dostring(L, test::BALLOON_SCRIPT);
        lua_tinker::dostring(L, test::SQUIRREL_SCRIPT);
        // Both sprites must be on disk before inPlay() runs, as it expects Init() and LoadRes() to
        // succeed.
        writeClassSprite(test::BALLOON_SPRITE, test::balloonSprite());
        writeClassSprite(test::SQUIRREL_SPRITE,
                         test::boxAnimationsSprite("red_monster.bmp", 6, test::SQUIRREL_BOX, 2, 4));
    }

    void TearDown() override
    {
        // Level.Active holds bare pointers to these actors, so no rat may be updated once they are
        // gone.
        Balloons.clear();
        Squirrels.clear();
        test::RatTest::TearDown();
    }

    // Loaded as the level loads it, activated through a first frame and
    // put in the level's active list.
    template <class T> T& inPlay(std::vector<std::unique_ptr<T>>& list, float x, float y)
    {
        // The flag is up only around the constructor, so later calls do not see it.
        g_bForceRefreshLua = true;
        list.emplace_back(new T());
        g_bForceRefreshLua = false;
        T& actor = *list.back();
        const std::vector<short> fields = record(T::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        EXPECT_TRUE(actor.Init(fields.data()));
        EXPECT_TRUE(actor.LoadRes());
        actor.Activate();
        // A frame of no time gets the actor past activation without moving it, before the rat can
        // find it in the active list.
        frame(actor, 0);
        Level.Active.push_back(&actor);
        return actor;
    }
    CSquirrel& squirrel() { return inPlay(Squirrels, X - 1000.0f, Y); }
    // Y grows downwards, so the balloon is placed 30 px higher than the rat.
    CBalloon& balloon() { return inPlay(Balloons, X - 1000.0f, Y - 30.0f); }

    // The rat's front just inside the actor's body.
    static void meet(CBigMouse& rat, CActor& actor)
    {
        // Worked out from the actor's current box, so one helper fits both sprites: a left edge at
        // 500 puts the rat at 430.
        rat.SetPosition(static_cast<float>(actor.GetActorColBoxInWorld().UpperLeftCorner.X) - 70.0f, Y, 0.0f);
    }

    std::vector<std::unique_ptr<CSquirrel>> Squirrels;
    std::vector<std::unique_ptr<CBalloon>> Balloons;
};

TEST_F(BigMouseMeets, TheSquirrelGrabsTheRiderTheRatHandsOver)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    CSquirrel& monster = squirrel();
    CBigMouse& rat = ridden(hero);
    meet(rat, monster);
    frame(rat, 0);
    ASSERT_EQ(rat.m_stage, CBigMouse::STAGE_AFTER_CRASH);
    // Until this frame the squirrel has only been sent the hand-over; now it binds the hero and
    // posts him the grab.
    frame(monster, 0);
    EXPECT_EQ(monster.m_boundActor, &hero);
    ASSERT_FALSE(hero.Messages.empty());
    // The last message is the squirrel's, since the rat posted its own, the end of the ride, a
    // frame earlier.
    const TQ_MESSAGE_PACK& grab = hero.Messages.back();
    EXPECT_EQ(grab.tag, TQ_MESSAGE_TAG_SQUIRREL);
    // The unary plus passes a plain value, as EXPECT_EQ would otherwise bind a reference to the
    // constant itself.
    EXPECT_EQ(grab.sub, +CSquirrel::SUB_GRAB);
    EXPECT_EQ(grab.sender, static_cast<CActor*>(&monster));
    EXPECT_EQ(posted(hero, CBigMouse::SUB_RIDE_END).size(), 1u) << "and the rat let him go";
}

TEST_F(BigMouseMeets, TheRatsBiteKillsTheSquirrelAndTheRideGoesOn)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    CSquirrel& monster = squirrel();
    CBigMouse& rat = ridden(hero);
    // The bite has to be under way before the contact, or the rat would crash and hand over its
    // rider.
    tap(rat, GAME_KEY_WHIP);
    meet(rat, monster);
    frame(rat, 0);
    frame(monster, 0);
    EXPECT_EQ(monster.GetCurrentState(), CSquirrelDead::GetSingletonPtr());
    EXPECT_TRUE(monster.m_bRemoved);
    EXPECT_EQ(monster.m_boundActor, nullptr) << "nobody grabbed";
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN);
    EXPECT_TRUE(hero.Messages.empty());
}

TEST_F(BigMouseMeets, ASlammingSquirrelIsPassedByUntouched)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    CSquirrel& monster = squirrel();
    // Set directly, with no hero to slam. The rat is biting as well, so this shows that neither
    // the bite nor a hand-over is posted.
    monster.m_bAttacking = true;
    CBigMouse& rat = ridden(hero);
    tap(rat, GAME_KEY_WHIP);
    meet(rat, monster);
    frame(rat, 0);
    // Counted in the squirrel's pool without running its frame, so that nothing can have been
    // taken out before the count.
    EXPECT_EQ(monster.m_pMsgPool->GetCount(), 0);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN);
    EXPECT_TRUE(hero.Messages.empty());
}

TEST_F(BigMouseMeets, TheBalloonHurtsTheRiderDroppedAtIt)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    CBalloon& pink = balloon();
    CBigMouse& rat = ridden(hero);
    meet(rat, pink);
    frame(rat, 0);
    ASSERT_EQ(rat.m_stage, CBigMouse::STAGE_AFTER_CRASH);
    EXPECT_EQ(Level.PadModes, std::vector<int>{CBigMouse::PAD_MODE_NORMAL});
    // Cleared between the two frames, so that the attack read below can only come from the
    // balloon's own update.
    hero.CleanAttackerInfo();
    frame(pink, 0);
    EXPECT_EQ(hero.m_attacker.attacker, &pink);
    EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_GENERAL);
    EXPECT_EQ(hero.m_attacker.damage, 100) << "at the hero's own damage rules";
}

} // namespace
