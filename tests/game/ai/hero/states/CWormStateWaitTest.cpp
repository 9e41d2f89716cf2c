/*
 * Checks how the hero's idle state is entered, held and left, by stepping a hero through frames or
 * by calling ChangeState directly. What entry does depends on the state before it: coming from a
 * jump counts as a landing, which may stop the hero, play a landing animation and sound, or put a
 * suit on. The tests therefore set the previous state first, then speeds, flags or messages, and
 * change to the idle state last. The states are shared singletons, so what differs between cases
 * is kept in the hero and in a few global tuning values.
 */
#include "ai/hero/states/CWormStateWait.h"

#include "ai/hero/CArmor.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStateWhip.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroSoundTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class HeroWait : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }
};

TEST_F(HeroWait, TheHeroIdlesWhereItStandsAndMayLeaveACheckpoint)
{
    EXPECT_EQ(CWormStateWait::GetSingletonPtr()->m_stateId, 1);
    EXPECT_EQ(Hero->m_curAnim, 4);
    EXPECT_TRUE(CWormStateWait::GetSingletonPtr()->CanCreateCheckPoint(Hero.get()));
    EXPECT_FALSE(CWormStateWait::GetSingletonPtr()->DragCallBack(Hero.get(), 0.0f, 0.0f));
    const float y = Hero->m_pos.Y;
    // A frame lasts 0.02 s, so gravity from rest moves the hero 0.5 * WORM_G * 0.0004 in one
    // frame. Ten frames add ten such steps, where a free fall of ten frames would cover a hundred
    // of them.
    for (int frame = 0; frame < 10; ++frame)
        step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 500.0f);
    // Standing on Ground the speed is taken away every frame: the hero sinks
    // by one frame of gravity at a time, which the ground's contact takes back.
    EXPECT_NEAR(Hero->m_pos.Y - y, 10 * 0.5 * WORM_G * 0.02 * 0.02, 0.01);
    EXPECT_EQ(Hero->m_curAnim, 4) << "looping";
    EXPECT_FALSE(Hero->HasEnded());

    Hero->m_bBare = true;
    // The animation is chosen on entry, so the state is entered again for the bare flag to show.
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 79);
}

TEST_F(HeroWait, DeathComesBeforeACatch)
{
    test::HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    // The catch is already waiting when the hit points reach 0, so both transitions could apply in
    // the same step and their order decides.
    cat.post(*Hero, 1024);
    Hero->SetHP(0);
    step();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());

    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->SetHP(100);
    cat.post(*Hero, 1024);
    step();
    EXPECT_EQ(state(), CWormStateBindHurt::GetSingletonPtr());
    // The cat is a local that is destroyed before the fixture's hero, so the held state is left
    // while its holder still exists.
    Hero->ChangeState(nullptr);
}

TEST_F(HeroWait, TheTransitionsAreAskedInTheirOrder)
{
    // Comparing vectors checks the order as well as the content. The order is the priority: with a
    // catch and a death in one frame, IsDead is asked first and wins.
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,      CWormStaticFunc::IsTransfer,         CWormStaticFunc::IsBindHurt,
        CWormStaticFunc::IsHurt,      CWormStaticFunc::IsJump,             CWormStaticFunc::IsSquat,
        CWormStaticFunc::IsFall,      CWormStaticFunc::IsBlown,            CWormStaticFunc::IsCanSlide,
        CWormStaticFunc::IsShoot,     CWormStaticFunc::IsWhip,             CWormStaticFunc::IsRun,
        CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsWormSpin};
    EXPECT_EQ(CWormStateWait::GetSingletonPtr()->m_checkFuncs, expected);
}

TEST_F(HeroWait, TheStatesItHandsOverToGiveTheHeroBack)
{
    // The hurt box throws the hero off its feet: it falls once knocked back.
    struct Case
    {
        // 0 means no key: that row is started by an attack instead.
        int key;
        CState* next;
        CState* after;
    } cases[] = {{GAME_KEY_WHIP, CWormStateWhip::GetSingletonPtr(), CWormStateWait::GetSingletonPtr()},
                 {GAME_KEY_SHOOT, CWormStateShoot::GetSingletonPtr(), CWormStateWait::GetSingletonPtr()},
                 {0, CWormStateHurt::GetSingletonPtr(), CWormStateJump::GetSingletonPtr()}};
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 10;
    for (const Case& c : cases) {
        if (c.key)
            press(c.key);
        else
            Hero->AddAttacker(nullptr, 5, 3);
        step();
        EXPECT_EQ(state(), c.next);
        // Let go before the state ends, because a shoot key still held would start the next shot
        // and the hero would not be back at rest.
        if (c.key)
            release(c.key);
        int frames = 0;
        // The limit of 20 frames turns a state that does not end into a failed check instead of an
        // endless loop.
        while (state() == c.next && frames < 20) {
            step();
            ++frames;
        }
        EXPECT_EQ(state(), c.after) << "once its animation has played";
    }
}

TEST_F(HeroWait, ALandingPlaysOnceThenTheHeroIdles)
{
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    Hero->SetV(100.0f, 700.0f);
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 7);
    EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, 0.0f);
    for (int frame = 0; frame < 6; ++frame)
        step();
    EXPECT_EQ(Hero->m_curAnim, 4);
    EXPECT_FALSE(Hero->HasEnded());

    // On Slide Down ground the hero keeps its speed and its animation.
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    // The flag has to be set before the idle state is entered, since it is the entry that either
    // takes the speed away or leaves it.
    Hero->m_groundFlags = 32;
    Hero->SetV(100.0f, 700.0f);
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_NE(Hero->m_curAnim, 7);
    EXPECT_FLOAT_EQ(Hero->GetV().X, 100.0f);
}

TEST_F(HeroWait, AnIdleHeroFidgetsOnceInAWhile)
{
    // With both ends of the range at 200 the random delay has one possible value. At 20 ms a
    // frame, nine steps leave 20 ms on the counter and the tenth starts the fidget.
    WORM_START_IDLE_ANIM_MIN_TIME = 200;
    WORM_START_IDLE_ANIM_MAX_TIME = 200;
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_stateCounter, 200.0f);
    for (int frame = 0; frame < 9; ++frame)
        step();
    EXPECT_EQ(Hero->m_curAnim, 4);
    step();
    // Which fidget is played is left to chance, so any of the five is accepted.
    const std::vector<int> fidgets = {24, 68, 69, 70, 71};
    EXPECT_NE(std::find(fidgets.begin(), fidgets.end(), Hero->m_curAnim), fidgets.end()) << Hero->m_curAnim;
    EXPECT_FLOAT_EQ(Hero->m_stateCounter, 200.0f) << "drawn anew";
    // It plays once; then the idle loop comes back.
    for (int frame = 0; frame < 6; ++frame)
        step();
    EXPECT_EQ(Hero->m_curAnim, 4);
}

// A bare hero landing from a jump on a suit that told it so.
class HeroArmour : public HeroWait
{
protected:
    void SetUp() override
    {
        HeroWait::SetUp();
        Hero->SetBareState(true);
        // Away from the hero's x of 500, so that a hero moved onto the suit can be told from one
        // that stayed where it was.
        armour.SetPosition(640.0f, 480.0f, 0.0f);
    }

    // The suit tells the hero it is under it, and the hero comes to rest
    // from the state.
    void restOnTheSuit(CState* from)
    {
        // The order matters: the state to come from must be current, and the message waiting, by
        // the time the idle state is entered.
        Hero->ChangeState(from);
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_ARMOR;
        pack.sub = -1;
        pack.sender = static_cast<CActor*>(&armour);
        Hero->ReceiveMsg(pack);
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    }

    CArmor armour;
};

TEST_F(HeroArmour, LandingOnTheSuitPutsItOn)
{
    restOnTheSuit(CWormStateJump::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_bBare);
    EXPECT_EQ(Hero->m_curAnim, 4);
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 640.0f);
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, 480.0f);
    EXPECT_TRUE(armour.m_bRemoved);
    EXPECT_FALSE(armour.m_visible);
}

TEST_F(HeroArmour, ASuitAlreadyWornLeavesTheHeroBare)
{
    // The same message arrives, but a worn suit is refused: the hero stays at x 500 and shows 83,
    // the landing without a suit, where the suited one shows 7.
    armour.PutOnArmor();
    restOnTheSuit(CWormStateJump::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bBare);
    EXPECT_EQ(Hero->m_curAnim, 83);
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 500.0f);
}

TEST_F(HeroArmour, OnlyALandingFromAJumpPutsItOn)
{
    restOnTheSuit(CWormStateRun::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bBare);
    EXPECT_FALSE(armour.m_bRemoved);
}

// The landing sounds, from a bank of the two.
class HeroLandingSound : public test::HeroSoundTest
{
protected:
    HeroLandingSound() : HeroSoundTest({"SFX/BONK8", "SFX/RUBRSNP2"}) {}

    // What a landing after this fall plays.
    std::vector<std::string> landing(bool bare, float lastVy, float fallMs)
    {
        // Silences the previous case, so that playing() reports this landing alone.
        CSoundManager::GetSingleton()->StopSound(0, -1);
        Hero->m_bBare = bare;
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        // The fall is not simulated: its last speed and its duration are written into the hero
        // between the two state changes.
        Hero->m_lastV = vuz::core::vector2df(0.0f, lastVy);
        Hero->m_maxFallTime = fallMs;
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        return playing();
    }
};

TEST_F(HeroLandingSound, ALongFallAtTopSpeedLandsHeavily)
{
    // The heavy sound needs both conditions. At top speed 501 ms is heavy and 500 ms is not, and
    // one unit below top speed even 2000 ms stays light. A bare hero lands silently however hard
    // the fall.
    const float top = static_cast<float>(WORM_MAX_FALL_SPEED_Y);
    struct Case
    {
        bool bare;
        float vy, ms;
        std::vector<std::string> sounds;
    } cases[] = {
        {false, top, 501.0f, {"SFX/BONK8"}},
        {false, top, 500.0f, {"SFX/RUBRSNP2"}},
        {false, top - 1.0f, 2000.0f, {"SFX/RUBRSNP2"}},
        {false, 0.0f, 0.0f, {"SFX/RUBRSNP2"}},
        {true, top, 2000.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(landing(c.bare, c.vy, c.ms), c.sounds) << c.bare << " " << c.vy << " " << c.ms;

    // Coming to rest from a run is no landing.
    CSoundManager::GetSingleton()->StopSound(0, -1);
    Hero->m_bBare = false;
    Hero->ChangeState(CWormStateRun::GetSingletonPtr());
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_TRUE(playing().empty());
}

} // namespace
