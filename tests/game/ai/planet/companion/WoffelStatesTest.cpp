/*
 * Tests how the woffel passes from state to state: walking, jumping, lying down, hanging on a
 * hook, swallowed by a plant, then transformed and carrying heroes off. Two things drive it, hits
 * put in with AddAttacker and messages posted with tell, and both take effect in the next frame.
 * Many frames last 0 ms, so the state logic runs while speeds and positions stay exactly as it set
 * them. Other tests place the woffel or choose its animation by hand to start in the middle of a
 * sequence.
 */
#include "ai/framework/CMessagePool.h"
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelBind.h"
#include "ai/planet/companion/CWoffelChange.h"
#include "ai/planet/companion/CWoffelGrab.h"
#include "ai/planet/companion/CWoffelGrovel.h"
#include "ai/planet/companion/CWoffelHang.h"
#include "ai/planet/companion/CWoffelInit.h"
#include "ai/planet/companion/CWoffelJump.h"
#include "ai/planet/companion/CWoffelMove.h"

#include "game/ai/planet/companion/WoffelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::MechanismHero;

class WoffelStates : public test::WoffelTest
{
protected:
    // Walking at (X, Y), following a hero at (heroX, Y); the sounds before forgotten.
    CWoffel* walking(float heroX = X + 300.0f)
    {
        hero(heroX, static_cast<float>(Y));
        CWoffel* woffel = makeWoffel();
        woffel->Activate();
        // Goes straight to walking, and the sounds made on the way here are dropped, so the counts
        // in the tests start at zero.
        woffel->ChangeState(CWoffelMove::GetSingletonPtr());
        Played.clear();
        return woffel;
    }

    void hit(CWoffel& woffel, int kind) { woffel.AddAttacker(&Hitter, 10, kind); }

    MechanismHero Hitter{5};
};

TEST_F(WoffelStates, AWhipInMoveJumpsItAwayFromTheHeroWithAYelp)
{
    // It flees from the hero's side: a hero 300 to the right gives -200, one to the left +200. A
    // hero at the same x counts as being on the left, so the woffel jumps right.
    const struct
    {
        float heroX, vx;
        bool faceRight;
    } cases[] = {{X + 300.0f, -200.0f, false}, {X - 300.0f, 200.0f, true}, {static_cast<float>(X), 200.0f, true}};
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        CWoffel* woffel = walking(c.heroX);
        hit(*woffel, WORM_ATTACK_WHIP);
        // With no time passing, gravity adds nothing and the take-off speed can be compared
        // exactly with -1300.
        frame(*woffel, 0);
        EXPECT_EQ(woffel->GetCurrentState(), CWoffelJump::GetSingletonPtr()) << c.heroX;
        EXPECT_EQ(woffel->m_v.X, c.vx) << c.heroX;
        EXPECT_EQ(woffel->m_v.Y, -1300.0f) << c.heroX;
        EXPECT_EQ(woffel->IsFace2Right(), c.faceRight) << c.heroX;
        EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_TAKE_OFF);
        EXPECT_EQ(played("SFX/YIPP"), 1);
    }
}

TEST_F(WoffelStates, AJumpRisesFallsLandsAndWalksOnAndAWhipInTheAirJumpsItAgain)
{
    CWoffel* woffel = walking();
    hit(*woffel, WORM_ATTACK_WHIP);
    frame(*woffel, 0);
    // Past the hero and in the air. The second whip therefore sends it the other way, and it goes
    // straight to rising without taking off again.
    woffel->SetPosition(1400.0f, 300.0f, 0.0f);
    hit(*woffel, WORM_ATTACK_WHIP);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_RISE);
    EXPECT_EQ(woffel->m_v.X, 200.0f) << "the hero is now left of it";
    EXPECT_EQ(woffel->m_pos.Y, 300.0f) << "from where it is";
    // Down is positive, so 10 is enough to turn the rise into a fall. Ground is looked for from
    // then on, and the contact flag below can land it.
    woffel->SetV(0.0f, 10.0f);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_FALL);
    EXPECT_TRUE(woffel->m_bGroundCheck);
    woffel->m_bOnGround = true;
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_LAND);
    EXPECT_EQ(played("SFX/FALL"), 1);
    playOut(*woffel);
    frame(*woffel);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr());
}

TEST_F(WoffelStates, AShotLaysItDownForTheFallDownTimeAfterItHasFallenEachShotRestartingIt)
{
    CWoffel* woffel = walking();
    hit(*woffel, WORM_ATTACK_SHOOT);
    frame(*woffel);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelGrovel::GetSingletonPtr());
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_FALL_OVER);
    EXPECT_EQ(played("SFX/FIDO"), 1);
    frame(*woffel);
    EXPECT_EQ(woffel->m_fallDownTime, 2000.0f) << "not while falling over";
    playOut(*woffel);
    frame(*woffel);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_LIE);
    // The frame that changes to lying already counts its 20 ms, so 2000 is not seen again once it
    // lies. A further shot sets the time back to 2000 and counts the same frame, which is why 1980
    // comes back below.
    EXPECT_EQ(woffel->m_fallDownTime, 1980.0f);
    for (int i = 0; i < 10; ++i)
        frame(*woffel);
    EXPECT_EQ(woffel->m_fallDownTime, 1780.0f);
    hit(*woffel, WORM_ATTACK_SHOOT);
    frame(*woffel);
    EXPECT_EQ(woffel->m_fallDownTime, 1980.0f) << "restarted";
    hit(*woffel, WORM_ATTACK_WHIP);
    frame(*woffel);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelGrovel::GetSingletonPtr()) << "the whip does nothing to it lying";
    EXPECT_EQ(woffel->m_fallDownTime, 1960.0f);
    // 98 frames of 20 ms use up the 1960 left. At exactly 0 it still lies there, and it takes one
    // more frame to get up, so the time is tested before it is counted down.
    for (int i = 0; i < 98; ++i)
        frame(*woffel);
    EXPECT_EQ(woffel->m_fallDownTime, 0.0f);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelGrovel::GetSingletonPtr());
    frame(*woffel);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr());
}

TEST_F(WoffelStates, PlasmaDoesNothing)
{
    CWoffel* woffel = walking();
    hit(*woffel, WORM_ATTACK_PLASMA);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr());
    EXPECT_EQ(woffel->m_v.X, 100.0f);
}

TEST_F(WoffelStates, ASeesawThrowsItByItsAngleAndStrengthUnlessTooWeak)
{
    // The upward speed is 1500 times the whole part of the strength, without its sign: -1.5 gives
    // 1500, 2.0 gives 3000, and 0.9 gives nothing. The angle scales it by its sine, and a result
    // under 200 throws nothing: at 7 degrees it is about 183. Angle 0 with strength 0 fails both
    // tests and is still thrown, so that pair has to be handled before them. The speed across is
    // 100 in each throw.
    const struct
    {
        float angle, strength;
        bool thrown;
        float vx, vy;
    } cases[] = {
        {0.0f, 0.0f, true, 100.0f, -1500.0f},     // a press plate: straight up
        {90.0f, 0.9f, false, 0.0f, 0.0f},         // strength below 1
        {90.0f, -1.5f, true, 100.0f, -1500.0f},   // the strength's size, truncated
        {90.0f, 2.0f, true, 100.0f, -3000.0f},
        {7.0f, 1.0f, false, 0.0f, 0.0f},          // 1500 sin 7 deg is under 200
        {180.0f, 1.0f, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        CWoffel* woffel = walking();
        CSeesaw seesaw;
        seesaw.m_woffelAngle = c.angle;
        seesaw.m_woffelPos = c.strength;
        tell(*woffel, TQ_MESSAGE_TAG_SEESAW, -1, static_cast<CActor*>(&seesaw));
        frame(*woffel, 0);
        if (!c.thrown) {
            EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr()) << c.angle << " " << c.strength;
            continue;
        }
        EXPECT_EQ(woffel->GetCurrentState(), CWoffelJump::GetSingletonPtr()) << c.angle << " " << c.strength;
        EXPECT_NEAR(woffel->m_v.X, c.vx, 0.01f) << c.angle << " " << c.strength;
        EXPECT_NEAR(woffel->m_v.Y, c.vy, 0.01f) << c.angle << " " << c.strength;
        EXPECT_TRUE(woffel->m_bLaunched);
        EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_FALL) << "a launched jump falls from the start";
    }
}

TEST_F(WoffelStates, LyingASeesawThrowsItStraightUpWhateverItsAngle)
{
    CWoffel* woffel = walking();
    hit(*woffel, WORM_ATTACK_SHOOT);
    frame(*woffel, 0);
    CSeesaw seesaw;
    // A walking woffel is not thrown at 180 degrees, and a strength of 0 is too weak for it at
    // other angles than 0. Lying, it takes the same throw as from a press plate.
    seesaw.m_woffelAngle = 180.0f;
    seesaw.m_woffelPos = 0.0f;
    tell(*woffel, TQ_MESSAGE_TAG_SEESAW, -1, static_cast<CActor*>(&seesaw));
    frame(*woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelJump::GetSingletonPtr());
    EXPECT_EQ(woffel->m_v.X, 100.0f);
    EXPECT_EQ(woffel->m_v.Y, -1500.0f);
}

TEST_F(WoffelStates, AMoveHookCarriesItUntilItTurnsBack)
{
    CWoffel* woffel = walking();
    CMoveHook hook;
    hook.SetPosition(1200.0f, 200.0f, 0.0f);
    tell(*woffel, TQ_MESSAGE_TAG_MOVE_HOOK, 1024, static_cast<CActor*>(&hook));
    frame(*woffel, 0);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelHang::GetSingletonPtr());
    EXPECT_EQ(woffel->m_pHolder, &hook);
    EXPECT_EQ(hook.m_mailbox->GetMsgCount(TQ_MESSAGE_TAG_WOFFEL), 1) << "the hook starts";
    EXPECT_EQ(woffel->m_pos.X, 1200.0f);
    // It hangs 100 below the hook, which is at y 200, and takes over the hook's x.
    EXPECT_EQ(woffel->m_pos.Y, 300.0f);
    EXPECT_EQ(woffel->m_autoAimMask, 0);
    EXPECT_EQ(played("SFX/WORMHOP"), 1);
    // The test sets the phase itself. Three of the four phases carry the woffel along, and the
    // turn to PHASE_LEFT lets it go and makes it a target again.
    for (int phase : {CMoveHook::PHASE_UP, CMoveHook::PHASE_RIGHT, CMoveHook::PHASE_DOWN}) {
        hook.m_phase = phase;
        frame(*woffel);
        EXPECT_EQ(woffel->GetCurrentState(), CWoffelHang::GetSingletonPtr()) << phase;
    }
    hook.m_phase = CMoveHook::PHASE_LEFT;
    frame(*woffel);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelInit::GetSingletonPtr());
    EXPECT_EQ(woffel->m_autoAimMask, -1);
}

TEST_F(WoffelStates, APlantSwallowsItHiddenUntilItBurstsThenItFliesOutAboveIt)
{
    CWoffel* woffel = walking();
    // A hero of the test kit with the plant's type, used because it keeps the messages it gets and
    // so shows the woffel's answer.
    MechanismHero plant(7, TQ_MESSAGE_TAG_PLANT);
    plant.SetPosition(1500.0f, 600.0f, 0.0f);
    tell(*woffel, TQ_MESSAGE_TAG_PLANT, 1, static_cast<CActor*>(&plant));
    frame(*woffel, 0);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelBind::GetSingletonPtr());
    EXPECT_FALSE(woffel->m_visible);
    ASSERT_EQ(plant.Messages.size(), 1u);
    EXPECT_EQ(plant.Messages[0].tag, TQ_MESSAGE_TAG_WOFFEL);
    EXPECT_EQ(plant.Messages[0].sub, -1);
    plant.m_curAnim = 4;
    frame(*woffel);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelBind::GetSingletonPtr());
    // Animation 4 keeps the woffel inside and 8 frees it. It comes out at the plant's x and 50
    // above it, 600 - 50 = 550.
    plant.m_curAnim = 8;
    frame(*woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelChange::GetSingletonPtr());
    EXPECT_EQ(woffel->m_pos.X, 1500.0f);
    EXPECT_EQ(woffel->m_pos.Y, 550.0f);
    EXPECT_TRUE(woffel->m_visible) << "shown as it transforms";
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_TRANSFORM);
    EXPECT_EQ(woffel->m_v.Y, 0.0f) << "from inside the plant it does not rise";
}

// Flying at its hero, who answers; with two heroes in play it fetches the
// second, then carries both back and lets go of those in play.
TEST_F(WoffelStates, TheFlyingFormCatchesTheHeroesCarriesThemBackAndDropsThem)
{
    MechanismHero& first = hero(2000.0f, 500.0f);
    MechanismHero& second = hero(3000.0f, 500.0f);
    CWoffel* woffel = makeWoffel(3000, 1200);
    woffel->Activate();
    // It starts at x 3000, right at the second hero, so it goes for him first. The x to carry him
    // back to is then that of the other hero, 2000.
    ASSERT_EQ(woffel->m_boundActor, &second);
    woffel->ChangeState(CWoffelChange::GetSingletonPtr());
    EXPECT_EQ(woffel->m_grabBackX, 2000.0f);
    // Skips the transformation. 20 below the hero it is close enough to ask him to be caught.
    woffel->SetAnimation(CWoffel::ANIM_FLY, -1, true);
    woffel->SetPosition(3000.0f, 520.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        frame(*woffel, 0);
    EXPECT_EQ(countFrom(second, 1024), 3) << "asked again until he answers";
    EXPECT_EQ(second.Messages.back().param1, 101);
    EXPECT_EQ(second.DamageKinds.back(), ACTOR_ATTACK_WOFFEL);
    EXPECT_EQ(countFrom(first, 1024), 0);

    // The hero's answer bears the same 1024 as the request. Once it is in, the woffel stops asking
    // him and turns left to the first hero.
    tell(*woffel, TQ_MESSAGE_TAG_WORM, 1024, static_cast<CActor*>(&second));
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_CARRY_ONE);
    EXPECT_EQ(woffel->m_boundActor, &first);
    EXPECT_EQ(woffel->m_v.X, -800.0f);
    EXPECT_EQ(countFrom(second, 1024), 3);

    woffel->SetPosition(2000.0f, 520.0f, 0.0f);
    frame(*woffel, 0);
    EXPECT_EQ(countFrom(first, 1024), 1);
    tell(*woffel, TQ_MESSAGE_TAG_WORM, 1024, static_cast<CActor*>(&first));
    frame(*woffel, 0);
    frame(*woffel, 0);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelGrab::GetSingletonPtr());
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_CARRY_TWO);

    // At the grab-back x and high enough it drops them.
    woffel->SetPosition(2010.0f, 150.0f, 0.0f);
    frame(*woffel, 0);
    ASSERT_EQ(woffel->m_curAnim, CWoffel::ANIM_DROP);
    EXPECT_EQ(woffel->m_v.Y, 200.0f);
    EXPECT_EQ(played("SFX/BUBBLES2"), 1);
    // Player 0 is the first hero, so from here on just the second one may be told that he is let
    // go.
    Level.GameOver = {0};
    int releasedFrames = 0;
    while (woffel->GetCurrentState() == CWoffelGrab::GetSingletonPtr()) {
        // The step is read before the frame, since the frame may move the animation on. Letting go
        // is posted once a frame from step 4 onwards. The frame that leaves the state is not
        // judged, hence the break before the check.
        const int step = woffel->m_curAFrame;
        const int before = countFrom(second, 2048);
        frame(*woffel);
        const int posted = countFrom(second, 2048) - before;
        if (woffel->GetCurrentState() != CWoffelGrab::GetSingletonPtr())
            break;
        EXPECT_EQ(posted, step > 3 ? 1 : 0) << step;
        releasedFrames += posted;
        ASSERT_LT(releasedFrames, 100);
    }
    EXPECT_GT(releasedFrames, 1) << "repeated while it drops";
    EXPECT_EQ(countFrom(first, 2048), 0) << "game over";
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelInit::GetSingletonPtr());
}

TEST_F(WoffelStates, WithOneHeroItCarriesHimShowingOneAndClimbsBeforeItFliesAcross)
{
    MechanismHero& only = hero(1000.0f, 500.0f);
    CWoffel* woffel = makeWoffel(1000, 1200);
    woffel->Activate();
    woffel->ChangeState(CWoffelChange::GetSingletonPtr());
    // With no second hero to go back to, the target is 700 to the left of the one it catches.
    EXPECT_EQ(woffel->m_grabBackX, 300.0f);
    woffel->SetAnimation(CWoffel::ANIM_FLY, -1, true);
    woffel->SetPosition(1000.0f, 520.0f, 0.0f);
    tell(*woffel, TQ_MESSAGE_TAG_WORM, 1024, static_cast<CActor*>(&only));
    frame(*woffel, 0);
    frame(*woffel, 0);
    ASSERT_EQ(woffel->GetCurrentState(), CWoffelGrab::GetSingletonPtr());
    EXPECT_EQ(woffel->m_curAnim, CWoffel::ANIM_CARRY_ONE);
    EXPECT_EQ(woffel->m_v.X, -800.0f);
    EXPECT_EQ(woffel->m_v.Y, -400.0f);
    // 60 px from the target at 300, so it slows down from 800 to 160. At y 150 it is high enough
    // and stops climbing.
    woffel->SetPosition(360.0f, 150.0f, 0.0f);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_v.X, -160.0f) << "slow within 80";
    EXPECT_EQ(woffel->m_v.Y, 0.0f);
    // 10 px from the target but at y 400. It waits there and climbs on at 400, so being at the
    // right x is not enough to drop him.
    woffel->SetPosition(310.0f, 400.0f, 0.0f);
    woffel->SetV(-160.0f, -400.0f);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_v.X, 0.0f) << "over it but too low: it rises";
    EXPECT_EQ(woffel->m_v.Y, -400.0f);
}

TEST_F(WoffelStates, TheChaseTurnsToTheOtherHeroWhenItsHeroIsGameOver)
{
    MechanismHero& first = hero(1000.0f, 500.0f);
    hero(3000.0f, 500.0f);
    CWoffel* woffel = makeWoffel(2000, 1200);
    woffel->Activate();
    woffel->ChangeState(CWoffelChange::GetSingletonPtr());
    woffel->SetAnimation(CWoffel::ANIM_FLY, -1, true);
    // Player 1 is the hero at 3000, which leaves the one at 1000 as the only hero to chase.
    Level.GameOver = {1};
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_boundActor, &first);
}

} // namespace
