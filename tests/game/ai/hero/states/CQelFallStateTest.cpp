/*
 * Drives the hero through a falling level, where flying, shooting and whipping are three separate
 * states that all go on steering by the direction keys. A test presses or releases keys or posts
 * hits, then calls step, which runs one frame of 20 ms unless given another length, and reads the
 * state, the animation and the hero's fields. Flying is the resting state: the shoot and whip keys
 * lead out of it, and the other two return to it by themselves. A hit changes the animation and
 * how speed decays, but leaves the state alone, while death and the level's end lead out of the
 * fall.
 */
#include "ai/hero/states/CQelFallStateFly.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CQelFallStateShoot.h"
#include "ai/hero/states/CQelFallStateWhip.h"
#include "ai/hero/states/CQelFallStaticFunc.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateExit.h"
#include "ai/hero/states/CWormStateInit.h"
#include "ai/hero/states/CWormStateWait.h"
#include "common/draw2d/AnimObject2D.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// The 20 ms of a frame in seconds, for speeds: at 500 a second the hero moves 10 px a frame.
const float FRAME_S = 0.02f;

// The hero of a falling level, in view of a camera from y 140 to 860 around
// it, just entered into its fly state; every frame of its sprite reaches 60
// px ahead with the whip.
class FallingHero : public test::HeroStateTest
{
protected:
    void beforeHero() override
    {
        contentgen::SpriteData sprite = test::heroSprite();
        sprite.Frames[0].Rects.push_back({20, -40, 80, 0});
        write("hero.bsprite", test::spriteBytes(sprite));
        // The level type has to be in place before the first step in SetUp, because the init state
        // reads it there to choose between flying and waiting.
        Level.LevelType = LEVEL_TYPE_FALLING;
        Level.Centre = vector2df(500.0f, 500.0f);
    }

    void SetUp() override
    {
        HeroStateTest::SetUp();
        // One shot every 30 ms; the gun test counts its shots by this.
        WORM_SHOOT_INTERVAL = 30;
        WEAPON_SHOOT_W = 1000;
        // Aiming follows the keys unless a test asks for the easy game.
        Level.Difficulty = 1;
        write("fire.bsprite", test::spriteBytes(test::heroSprite()));
        ASSERT_TRUE(Hero->m_shootFire->Load("fire.bsprite", false));
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 100;
        // With even one plasma ball in stock, the shoot key would fire that before the gun.
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 0;
        // A single step takes the hero from its init state to the fly state.
        step();
        ASSERT_EQ(state(), CQelFallStateFly::GetSingletonPtr());
        Hero->SetFace2(true);
    }

    void TearDown() override
    {
        // Several tests end with a key still held, such as those for the gun and the whip. Letting
        // go here, before the base is taken down, keeps a held key out of the next test.
        for (int key : {GAME_KEY_UP, GAME_KEY_DOWN, GAME_KEY_LEFT, GAME_KEY_RIGHT, GAME_KEY_JUMP, GAME_KEY_WHIP,
                        GAME_KEY_SHOOT})
            release(key);
        HeroStateTest::TearDown();
    }

    void hit(int damage)
    {
        // The hit is only posted here and takes effect in the next step.
        Hero->AddAttacker(&Enemy, damage, ACTOR_ATTACK_GENERAL);
    }

    // The animations shown after each step, run together: which, and for
    // how many ms.
    struct Run
    {
        int anim;
        unsigned ms;
    };
    std::vector<Run> runs(int frames)
    {
        // Lengths are counted in whole frames, so a run can differ from the real length of its
        // animation by up to one frame; comparisons need that much tolerance. An animation that
        // plays several times in a row makes a single run.
        std::vector<Run> shown;
        for (int i = 0; i < frames; ++i) {
            step();
            if (shown.empty() || shown.back().anim != Hero->m_curAnim)
                shown.push_back({Hero->m_curAnim, 0});
            shown.back().ms += FRAME_MS;
        }
        return shown;
    }

    // One pass of an animation of the hero's sprite, ms.
    float passMs(int anim)
    {
        // The animation has to be set on the hero for its length to be read. Afterwards the former
        // one is started again with loop count -1, whatever count it had before, so call this only
        // while a looping pose such as the fall is shown, and before the action to be measured.
        const int shown = Hero->m_curAnim;
        Hero->SetAnimation(anim, 1, true);
        const float ms = Hero->GetCurrentAnimationTotalTime();
        Hero->SetAnimation(shown, -1, true);
        return ms;
    }

    test::TaggedActor Enemy{TQ_MESSAGE_TAG_DOG};
};

TEST_F(FallingHero, TheInitStateLeadsToTheFlyStateOnlyInAFallingLevel)
{
    const struct
    {
        LEVEL_TYPE type;
        CState* next;
    } cases[] = {{LEVEL_TYPE_FALLING, CQelFallStateFly::GetSingletonPtr()},
                 {LEVEL_TYPE_NORMAL, CWormStateWait::GetSingletonPtr()}};
    for (const auto& c : cases) {
        Level.LevelType = c.type;
        // Init is entered again by hand for each case, since the first step has already left it.
        Hero->ChangeState(CWormStateInit::GetSingletonPtr());
        step();
        EXPECT_EQ(state(), c.next) << c.type;
    }
    // Falling, the hero floats without gravity in its falling pose.
    Level.LevelType = LEVEL_TYPE_FALLING;
    Hero->ChangeState(CWormStateInit::GetSingletonPtr());
    step();
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL);
    EXPECT_EQ(Hero->m_loops, -1);
    EXPECT_EQ(Hero->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->GetCurrentState()->m_stateId, 0) << "no number of its own";
}

// Opposite keys do not cancel out: left with right gives +500, up with down gives +500 downwards.
// The speed is applied in the same step that sees the key, so up, down and left together bring the
// hero from (500, 500) to (490, 510). Up and down leave the facing as it was.
TEST_F(FallingHero, TheDirectionKeysSteerAtFiveHundredRightAndDownWinning)
{
    const struct
    {
        std::vector<int> keys;
        vector2df v;
        bool faceRight;
    } cases[] = {{{GAME_KEY_LEFT}, {-500.0f, 0.0f}, false},
                 {{GAME_KEY_RIGHT}, {500.0f, 0.0f}, true},
                 {{GAME_KEY_LEFT, GAME_KEY_RIGHT}, {500.0f, 0.0f}, true},
                 {{GAME_KEY_UP}, {0.0f, -500.0f}, true},
                 {{GAME_KEY_DOWN}, {0.0f, 500.0f}, true},
                 {{GAME_KEY_UP, GAME_KEY_DOWN, GAME_KEY_LEFT}, {-500.0f, 500.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " first " << c.keys[0]);
        // Each case starts facing right and at rest, so a result cannot be left over from the case
        // before.
        Hero->SetFace2(true);
        Hero->SetV(0.0f, 0.0f);
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        for (int key : c.keys)
            press(key);
        step();
        EXPECT_EQ(Hero->GetV(), c.v);
        EXPECT_EQ(Hero->IsFace2Right(), c.faceRight);
        EXPECT_FLOAT_EQ(Hero->m_pos.X, 500.0f + c.v.X * FRAME_S);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, 500.0f + c.v.Y * FRAME_S);
        for (int key : c.keys)
            release(key);
        step();
        EXPECT_EQ(Hero->GetV(), vector2df(0.0f, 0.0f)) << "letting go stops at once";
    }
    EXPECT_EQ(state(), CQelFallStateFly::GetSingletonPtr());
}

TEST_F(FallingHero, LettingGoOfUpStopsAndTheCameraHeightHoldsTheHero)
{
    press(GAME_KEY_UP);
    step();
    release(GAME_KEY_UP);
    const float y = Hero->m_pos.Y;
    step();
    EXPECT_EQ(Hero->GetV().Y, 0.0f);
    EXPECT_EQ(Hero->m_pos.Y, y) << "no drift after the key";

    // The hero is put back on the view's top or bottom edge before it
    // moves: it is never more than one frame's move outside.
    const struct
    {
        float y;
        int key;
        float rest;
    } cases[] = {{100.0f, GAME_KEY_UP, 140.0f}, {900.0f, GAME_KEY_DOWN, 860.0f}, {855.0f, GAME_KEY_DOWN, 860.0f},
                 {500.0f, GAME_KEY_DOWN, 530.0f}};
    // 500 a second over 0.02 s is 10 px, the furthest the hero may stand outside the view after a
    // step.
    const float oneMove = QEL_FALL_V_Y * FRAME_S;
    // Starting at 855 and holding down, the hero moves to 865, is put back to 860 and moves to
    // 870, and does the same again in the third step. The step after the release puts it back and
    // adds no move, which leaves 860. From 500 no edge is met, and three moves of 10 give 530.
    for (const auto& c : cases) {
        Hero->SetPosition(300.0f, c.y, 0.0f);
        press(c.key);
        for (int i = 0; i < 3; ++i) {
            step();
            EXPECT_GE(Hero->m_pos.Y, 140.0f - oneMove) << c.y;
            EXPECT_LE(Hero->m_pos.Y, 860.0f + oneMove) << c.y;
        }
        release(c.key);
        step();
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, c.rest) << c.y;
        EXPECT_FLOAT_EQ(Hero->m_pos.X, 300.0f);
    }
}

TEST_F(FallingHero, AHitShowsTwiceThenTheRecoveryFiveTimesThenTheFallAgain)
{
    // Both lengths are measured before the hit, because passMs restarts the animation being shown.
    const float hitMs = 2.0f * passMs(QEL_FALL_ANIM_HIT);
    const float recoverMs = 5.0f * passMs(QEL_FALL_ANIM_RECOVER);
    const int before = Hero->GetHP();
    hit(30);
    // Sixty frames are 1200 ms, enough for the hit and the recovery to run out and the fall to
    // show again.
    std::vector<Run> shown = runs(60);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].anim, QEL_FALL_ANIM_HIT);
    EXPECT_NEAR(static_cast<float>(shown[0].ms), hitMs, FRAME_MS);
    EXPECT_EQ(shown[1].anim, QEL_FALL_ANIM_RECOVER);
    EXPECT_NEAR(static_cast<float>(shown[1].ms), recoverMs, FRAME_MS);
    EXPECT_EQ(shown[2].anim, QEL_FALL_ANIM_FALL);
    EXPECT_EQ(Hero->GetHP(), before - 30);
    EXPECT_EQ(state(), CQelFallStateFly::GetSingletonPtr()) << "hits never change the state";
}

TEST_F(FallingHero, LettingGoOfJumpDuringTheHitShakesItOff)
{
    press(GAME_KEY_JUMP);
    // Jump has to be down before the hit, so that the release falls within the hit animation.
    step();
    hit(30);
    step();
    ASSERT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_HIT);
    release(GAME_KEY_JUMP);
    step();
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_GLIDE);
    EXPECT_EQ(Hero->m_loops, -1);
    // Hit again in that pose, the hit shows once more.
    hit(30);
    step();
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_HIT);
}

// Hits are refused until more than 1000 ms have passed since the last one that counted. The
// boundary itself is still refused: the step 1000 ms after the hit takes nothing, and only the one
// at 1020 ms makes the hero hurtable again.
TEST_F(FallingHero, AHitTakesHitPointsOnlyOnceEveryRecovery)
{
    const int before = Hero->GetHP();
    hit(30);
    step();
    EXPECT_EQ(Hero->GetHP(), before - 30);
    EXPECT_FALSE(Hero->m_bHurtable);
    // These 49 steps and the one after the next hit make 50 frames of 20 ms, exactly 1000 ms.
    for (int i = 0; i < 49; ++i)
        step();
    // 1000 ms after the hit: not past the recovery yet.
    hit(30);
    step();
    EXPECT_EQ(Hero->GetHP(), before - 30) << "within the recovery";
    EXPECT_FALSE(Hero->m_bHurtable);
    step();
    EXPECT_TRUE(Hero->m_bHurtable) << "past 1000 ms";
    hit(30);
    step();
    EXPECT_EQ(Hero->GetHP(), before - 60);
    // A hit that claims to heal takes nothing and gives nothing.
    for (int i = 0; i < 60; ++i)
        step();
    // Being hurtable at this point proves that the negative damage, and not the recovery time, is
    // why nothing changes.
    ASSERT_TRUE(Hero->m_bHurtable);
    hit(-5);
    step();
    EXPECT_EQ(Hero->GetHP(), before - 60);
}

// The speed is set directly and not by keys, since letting go of a key stops the hero at once and
// would leave no drift to watch. The hero can be hurt both before its first hit and after
// recovering from one, yet the drift is handled differently, so m_bHurtable alone does not tell
// which rule applies.
TEST_F(FallingHero, AfterAHitADriftDecaysThenSidewaysSpeedStopsEveryFrame)
{
    // Before any hit a drift decays at twice its speed.
    Hero->SetV(300.0f, 0.0f);
    step();
    // The deceleration is twice the speed, 600 for 300, which takes 12 off in one frame and leaves
    // 288. While recovering it is 1200, which leaves 276.
    EXPECT_FLOAT_EQ(Hero->GetA().X, -600.0f);
    EXPECT_FLOAT_EQ(Hero->GetV().X, 300.0f - 600.0f * FRAME_S);

    hit(10);
    step();
    Hero->SetV(300.0f, 0.0f);
    step();
    EXPECT_FLOAT_EQ(Hero->GetA().X, -1200.0f) << "four times while recovering";
    EXPECT_FLOAT_EQ(Hero->GetV().X, 300.0f - 1200.0f * FRAME_S);
    // Together with the step after the hit, these 50 frames bring the time to 1020 ms, just past
    // the recovery.
    for (int i = 0; i < 50; ++i)
        step();
    ASSERT_TRUE(Hero->m_bHurtable);
    Hero->SetV(300.0f, 0.0f);
    step();
    EXPECT_EQ(Hero->GetV().X, 0.0f) << "recovered: stopped every frame";
    press(GAME_KEY_LEFT);
    step();
    step();
    EXPECT_EQ(Hero->GetV().X, -500.0f) << "unless a side is held";
}

TEST_F(FallingHero, TheGunFiresWhileShootIsHeldAndTheFallGoesOnAfterIt)
{
    // The cool-down is a global and may still be running from an earlier test, which would hold
    // back the first shot.
    gun1CoolDown = 0;
    press(GAME_KEY_SHOOT);
    step();
    ASSERT_EQ(state(), CQelFallStateShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL_GUN);
    EXPECT_EQ(Hero->m_loops, -1);
    EXPECT_TRUE(Hero->m_shootFire->m_visible);
    EXPECT_EQ(Hero->m_shootFire->m_curAnim, 11);
    // The shots follow the time and not the number of frames: 20 ms from the step before and 100
    // ms in this one make 120, and at one every 30 ms that is 4 shots, which leaves 96 of 100.
    step(100);
    EXPECT_EQ(Hero->m_shootTimer, 4) << "120 ms of fire";
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 96);
    EXPECT_EQ(Hero->m_shootDir, vector2df(1.0f, 0.0f)) << "ahead";

    // Steering goes on while shooting.
    press(GAME_KEY_LEFT);
    step();
    EXPECT_EQ(Hero->GetV().X, -500.0f);
    EXPECT_FALSE(Hero->IsFace2Right());
    EXPECT_EQ(Hero->m_shootFire->m_drawFlags, 1) << "the flash turns with the hero";
    release(GAME_KEY_LEFT);

    release(GAME_KEY_SHOOT);
    step();
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL) << "the gun put away";
    EXPECT_FALSE(Hero->m_shootFire->m_visible);
    int frames = 0;
    // The pose and the flash go in the step that sees the release, but the state lasts a little
    // longer. The limit of 40 frames makes a state that never ends fail the test instead of
    // hanging it.
    while (state() == CQelFallStateShoot::GetSingletonPtr() && frames < 40) {
        step();
        ++frames;
    }
    EXPECT_EQ(state(), CQelFallStateFly::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL);
}

TEST_F(FallingHero, AHitWhileShootingShowsWithTheGunOut)
{
    press(GAME_KEY_SHOOT);
    step();
    ASSERT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL_GUN);
    hit(10);
    std::vector<Run> shown = runs(50);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].anim, QEL_FALL_ANIM_HIT_GUN);
    EXPECT_EQ(shown[1].anim, QEL_FALL_ANIM_RECOVER_GUN);
    // The recovery over, the shooting pose has run out: the fall for a
    // frame, and the gun again while shoot is held.
    EXPECT_EQ(shown[2].anim, QEL_FALL_ANIM_FALL);
    EXPECT_EQ(shown[2].ms, static_cast<unsigned>(FRAME_MS));
    EXPECT_EQ(shown[3].anim, QEL_FALL_ANIM_FALL_GUN);
    EXPECT_EQ(state(), CQelFallStateShoot::GetSingletonPtr());

    // Shooting starts during a hit: the hit goes on with the gun out from
    // where it had got to.
    release(GAME_KEY_SHOOT);
    for (int i = 0; i < 10 && state() != CQelFallStateFly::GetSingletonPtr(); ++i)
        step();
    ASSERT_EQ(state(), CQelFallStateFly::GetSingletonPtr());
    // 1200 ms of falling, longer than the recovery of 1000 ms, so that the new hit starts from the
    // plain falling pose.
    for (int i = 0; i < 60; ++i)
        step();
    hit(10);
    step(40);
    ASSERT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_HIT);
    const float reached = Hero->m_animTime;
    press(GAME_KEY_SHOOT);
    // A step of no length changes the state without moving the animation on, so the time taken
    // over from the hit can be compared exactly.
    step(0);
    ASSERT_EQ(state(), CQelFallStateShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_HIT_GUN);
    EXPECT_FLOAT_EQ(Hero->m_animTime, reached);
}

// Firing the last ball sets m_bShootFlag2. The next press only clears that flag and starts
// nothing, so the player does not slip from plasma to the gun by accident; if the key is still
// held one step later, the gun starts as usual.
TEST_F(FallingHero, APlasmaBallAPressAndTheLastOneSwallowsTheNextPress)
{
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 1;
    press(GAME_KEY_SHOOT);
    step();
    ASSERT_EQ(state(), CQelFallStateShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL_GUN);
    EXPECT_EQ(Hero->m_loops, 1) << "one pass";
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 0);
    EXPECT_TRUE(Hero->m_weaponInfo.m_bShootFlag2);
    // The key is still down here and no plasma is left, but the gun's ammo must stay untouched
    // until the key has been let go.
    step();
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 100) << "the held key does not start the gun";
    release(GAME_KEY_SHOOT);
    for (int i = 0; i < 20 && state() != CQelFallStateFly::GetSingletonPtr(); ++i)
        step();
    ASSERT_EQ(state(), CQelFallStateFly::GetSingletonPtr());

    press(GAME_KEY_SHOOT);
    step();
    EXPECT_EQ(state(), CQelFallStateFly::GetSingletonPtr()) << "swallowed";
    EXPECT_FALSE(Hero->m_weaponInfo.m_bShootFlag2);
    step();
    EXPECT_EQ(state(), CQelFallStateShoot::GetSingletonPtr()) << "held, the gun";
}

// Turning and aiming are two decisions. Both targets on the left turn the hero, but the shot leans
// towards the target only when that lies ahead of the gun, which shows as a Y part in m_shootDir;
// otherwise Y stays 0.
TEST_F(FallingHero, OnEasyTheGunTurnsToATargetButShootsOnlyAhead)
{
    Level.Difficulty = 0;
    // Ahead of the muzzle on the left, the gun aims at the target; one high
    // above on the left turns the hero but is shot at straight ahead.
    const struct
    {
        rect<int> box;
        bool atTarget;
    } cases[] = {{rect<int>(190, 470, 210, 490), true}, {rect<int>(390, 100, 410, 120), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.UpperLeftCorner.Y);
        test::BoxTarget& dog = target(c.box);
        Hero->SetFace2(true);
        // Cleared so that the direction of the case before cannot satisfy the checks.
        Hero->m_shootDir = vector2df(0.0f, 0.0f);
        press(GAME_KEY_SHOOT);
        step();
        ASSERT_EQ(state(), CQelFallStateShoot::GetSingletonPtr());
        EXPECT_FALSE(Hero->IsFace2Right());
        EXPECT_LT(Hero->m_shootDir.X, 0.0f);
        EXPECT_EQ(Hero->m_shootDir.Y != 0.0f, c.atTarget);
        EXPECT_EQ(Hero->m_curAnim, QEL_FALL_ANIM_FALL_GUN) << "the one pose whatever the aim";
        release(GAME_KEY_SHOOT);
        for (int i = 0; i < 20 && state() != CQelFallStateFly::GetSingletonPtr(); ++i)
            step();
        // Retires this target, so that the next case has only its own to turn to.
        dog.m_bActive = false;
    }
    // Holding a side, the keys aim.
    target(rect<int>(190, 470, 210, 490));
    // The target is on the left and the hero faces right with the right key held, so any aiming at
    // the target would show as a turn.
    Hero->SetFace2(true);
    press(GAME_KEY_RIGHT);
    press(GAME_KEY_SHOOT);
    step();
    EXPECT_TRUE(Hero->IsFace2Right());
}

// The whip begins with a lash, animation 14, in which further presses are lost. A press during the
// strike, animation 23, is remembered in m_bWhipAgain and brings exactly one more strike.
TEST_F(FallingHero, TheWhipStrikesAfterItsFirstLashAndQueuesOnePress)
{
    test::BoxTarget& dog = target(rect<int>(530, 450, 570, 490));
    press(GAME_KEY_WHIP);
    step();
    release(GAME_KEY_WHIP);
    ASSERT_EQ(state(), CQelFallStateWhip::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 14);
    // A press during the first lash is dropped.
    press(GAME_KEY_WHIP);
    // A step of 5 ms is enough for the press to be seen and short enough to stay within the first
    // lash.
    step(5);
    release(GAME_KEY_WHIP);
    EXPECT_FALSE(Hero->m_bWhipAgain);

    int strikes = 0;
    bool queued = false;
    for (int i = 0; i < 60 && state() == CQelFallStateWhip::GetSingletonPtr(); ++i) {
        // Noted before the step, so that a strike is counted once when it begins and not again in
        // every frame it lasts. A strike whose animation has ended no longer counts as one, even
        // while it is still shown.
        const bool striking = Hero->m_curAnim == 23 && !Hero->HasEnded();
        step();
        if (Hero->m_curAnim == 23 && !Hero->HasEnded() && !striking)
            ++strikes;
        // One press during the first strike: one strike more after it.
        if (strikes == 1 && !queued && Hero->m_curAnim == 23 && !Hero->HasEnded()) {
            press(GAME_KEY_WHIP);
            // One ms keeps the press inside the strike that has just begun.
            step(1);
            release(GAME_KEY_WHIP);
            queued = true;
        }
        if (strikes == 2 && Hero->m_curAnim == 18) {
            EXPECT_TRUE(Hero->m_bWhipHit);
            // Steering goes on while whipping.
            press(GAME_KEY_DOWN);
            step();
            EXPECT_EQ(Hero->GetV().Y, 500.0f);
        }
    }
    EXPECT_EQ(strikes, 2);
    EXPECT_EQ(state(), CQelFallStateFly::GetSingletonPtr()) << "the whip at rest gives the fall back";
    EXPECT_FALSE(Hero->m_bWhipAgain);
    // The target keeps the last attack it received, which shows that the strike arrived and came
    // from the hero itself and not from the whip as some other actor.
    EXPECT_EQ(dog.m_attacker.attacker, Hero.get());
    EXPECT_EQ(dog.m_attacker.kind, WORM_ATTACK_WHIP);
}

TEST_F(FallingHero, DeathAndTheLevelsEndLeaveTheFall)
{
    TQ_MESSAGE_PACK end;
    end.tag = TQ_MESSAGE_TAG_LEVEL_END_NOTICE;
    end.sub = 1024;
    end.param1 = 1;
    Hero->ReceiveMsg(end);
    step();
    EXPECT_EQ(state(), CWormStateExit::GetSingletonPtr());

    // The casts are needed because the three singletons have different types, and a braced list in
    // a loop must have a single one.
    for (CState* from : {static_cast<CState*>(CQelFallStateFly::GetSingletonPtr()),
                         static_cast<CState*>(CQelFallStateShoot::GetSingletonPtr()),
                         static_cast<CState*>(CQelFallStateWhip::GetSingletonPtr())}) {
        Hero->ChangeState(from);
        Hero->SetHP(0);
        step();
        EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());
        // Puts the hero back to life, so that the next state is entered alive and the death it
        // shows is its own.
        Hero->SetHP(1000);
    }
}

} // namespace
