/*
 * Flies the hero in a fan's stream and checks the three states he can be in there: floating,
 * shooting and whipping. SetUp lets him come to rest in the wait state and then blows him into the
 * floating one. The wind has to be renewed before each frame, which blownStep does; a plain step
 * is a frame without wind and drops him into a jump state. Shooting and whipping start from
 * floating and return to it once their animation or rest is over.
 */
#include "ai/hero/states/CWormStateBlown.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CWormStateBlownShoot.h"
#include "ai/hero/states/CWormStateBlownWhip.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/AnimObject2D.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The suited hero in an electric fan's stream blowing straight up, with gun
// rounds and no plasma, and a muzzle flash; every frame of his sprite
// reaches 60 px ahead with the whip.
class HeroInWind : public test::HeroStateTest
{
protected:
    // Runs before the hero is made, so that he loads this sprite. The added box lies 20 to 80 px
    // ahead of his position and reaches 40 px up.
    void beforeHero() override
    {
        contentgen::SpriteData sprite = test::heroSprite();
        sprite.Frames[0].Rects.push_back({20, -40, 80, 0});
        write("hero.bsprite", test::spriteBytes(sprite));
    }

    void SetUp() override
    {
        HeroStateTest::SetUp();
        Level.Difficulty = 1;
        WORM_SHOOT_INTERVAL = 30;
        // The muzzle flash's sprite: any with its eleven animations.
        write("fire.bsprite", test::spriteBytes(test::heroSprite()));
        ASSERT_TRUE(Hero->m_shootFire->Load("fire.bsprite", false));
        // This frame has no wind, so the hero settles into waiting first. Plasma is then emptied
        // because it would be fired before the gun, and the latch is cleared because it would
        // swallow the first press.
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        Hero->SetFace2(true);
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 500;
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 0;
        Hero->m_weaponInfo.m_bShootFlag2 = false;
        blownStep();
        ASSERT_EQ(state(), CWormStateBlown::GetSingletonPtr());
    }

    // One frame in the stream.
    void blownStep(unsigned ms = FRAME_MS)
    {
        // The wind lasts for one frame only, so it is blown again before each step; a single gap
        // ends the blown states.
        Fan.blow(*Hero);
        step(ms);
    }

    // The key is down for exactly one frame. It is released after the step, so the hero sees it up
    // only in the next frame.
    void tap(int key)
    {
        press(key);
        blownStep();
        release(key);
    }

    // Frames in the stream while the animation stays; the animation then shown.
    int nextAnimation(int most = 40)
    {
        // Only the number is compared, so an animation that starts over looks unchanged. If
        // nothing changes within the given frames, the old number comes back and the caller's
        // check fails.
        const int anim = Hero->m_curAnim;
        for (int i = 0; i < most && Hero->m_curAnim == anim; ++i)
            blownStep();
        return Hero->m_curAnim;
    }

    int whipSounds() const
    {
        const std::vector<std::string> names = test::soundNames(*Hero);
        return static_cast<int>(std::count(names.begin(), names.end(), "SFX/WHIP2"));
    }

    test::WindFanDouble Fan;
};

TEST_F(HeroInWind, TheTransitionsAreAskedInTheirOrder)
{
    // The vectors are compared whole, so a missing, added or moved check fails. The order matters:
    // the loss of the wind is asked before the keys, so a press in that frame cannot start a shot.
    // The whip brings its own IsBlownToJump because it falls into another state than the other
    // two.
    struct Case
    {
        CWormState* state;
        int number;
        std::vector<StateCheckFunc> checks;
    } cases[] = {
        {CWormStateBlown::GetSingletonPtr(),
         15,
         {CWormStaticFunc::IsDead, CWormStaticFunc::IsHurt, CWormStaticFunc::IsClimbUp, CWormStaticFunc::IsBlownToJump,
          CWormStateBlown::IsShoot, CWormStateBlown::IsWhip, CWormStaticFunc::IsExitLevel}},
        {CWormStateBlownShoot::GetSingletonPtr(),
         17,
         {CWormStaticFunc::IsDead, CWormStaticFunc::IsHurt, CWormStaticFunc::IsClimbUp, CWormStaticFunc::IsBlownToJump,
          CWormStateBlownShoot::IsBlown, CWormStaticFunc::IsExitLevel}},
        {CWormStateBlownWhip::GetSingletonPtr(),
         4,
         {CWormStaticFunc::IsDead, CWormStaticFunc::IsHurt, CWormStaticFunc::IsClimbUp,
          CWormStateBlownWhip::IsBlownToJump, CWormStateBlownWhip::IsBlown, CWormStaticFunc::IsExitLevel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.state->m_checkFuncs, c.checks);
        EXPECT_EQ(c.state->m_stateId, c.number);
        EXPECT_FALSE(c.state->CanCreateCheckPoint(Hero.get()));
    }
}

TEST_F(HeroInWind, TheStreamCarriesTheHeroAndForgetsHisFooting)
{
    EXPECT_EQ(Hero->m_curAnim, 6);
    const std::vector<std::string> sounds = test::soundNames(*Hero);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/TUBE"), sounds.end());
    EXPECT_FLOAT_EQ(Hero->m_vLimit.UpperLeftCorner.Y, -1200.0f);
    EXPECT_FLOAT_EQ(Hero->m_vLimit.LowerRightCorner.Y, 1200.0f);

    // Blowing up at 2000 against a gravity of 1000: he rises.
    const float y = Hero->m_pos.Y;
    // Set by hand, so that the check below shows the frame clearing it. The expected acceleration
    // is the sum of both forces: 1000 - 2000 = -1000, upwards.
    Hero->m_bCanStand = true;
    blownStep();
    EXPECT_FLOAT_EQ(Hero->GetA().Y, -1000.0f);
    EXPECT_LT(Hero->GetV().Y, 0.0f);
    EXPECT_LT(Hero->m_pos.Y, y);
    EXPECT_FALSE(Hero->m_bCanStand);
}

TEST_F(HeroInWind, TheFirstFrameWithoutWindFallsOnInTheAir)
{
    struct Case
    {
        const char* name;
        int key;
        CState* blownState;
        CState* after;
    } cases[] = {
        {"floating", 0, CWormStateBlown::GetSingletonPtr(), CWormStateJump::GetSingletonPtr()},
        {"shooting", GAME_KEY_SHOOT, CWormStateBlownShoot::GetSingletonPtr(), CWormStateJump::GetSingletonPtr()},
        {"whipping", GAME_KEY_WHIP, CWormStateBlownWhip::GetSingletonPtr(), CWormStateJumpAttack::GetSingletonPtr()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero->ChangeState(CWormStateBlown::GetSingletonPtr());
        // The flags are wiped so that a fall flag left by the case before cannot satisfy the check
        // below.
        Hero->CleanAllFlag();
        if (c.key)
            press(c.key);
        blownStep();
        ASSERT_EQ(state(), c.blownState);
        // A plain step, with the key still held. The shooter drops into the ordinary jump even so,
        // while the whipping hero goes to the jump's attack state.
        step();
        EXPECT_EQ(state(), c.after);
        EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL));
        EXPECT_FLOAT_EQ(Hero->m_vLimit.LowerRightCorner.Y, static_cast<float>(WORM_MAX_FALL_SPEED_Y))
            << "out of the wind";
        if (c.key)
            release(c.key);
    }
}

TEST_F(HeroInWind, OnlyTheSuitedHeroShootsAndWhipsInTheWind)
{
    struct Case
    {
        bool bare;
        int key;
        CState* expected;
    } cases[] = {
        {true, GAME_KEY_SHOOT, CWormStateBlown::GetSingletonPtr()},
        {true, GAME_KEY_WHIP, CWormStateBlown::GetSingletonPtr()},
        {false, GAME_KEY_SHOOT, CWormStateBlownShoot::GetSingletonPtr()},
        {false, GAME_KEY_WHIP, CWormStateBlownWhip::GetSingletonPtr()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bare ? "bare " : "suited ") << c.key);
        Hero->ChangeState(CWormStateBlown::GetSingletonPtr());
        Hero->m_bBare = c.bare;
        tap(c.key);
        EXPECT_EQ(state(), c.expected);
    }
}

TEST_F(HeroInWind, AfterTheLastPlasmaTheFirstPressOnlyClearsTheLatch)
{
    Hero->m_weaponInfo.m_bShootFlag2 = true;
    // The key stays down across both frames. The first only clears the latch and the second fires,
    // so a shot needs the key held, not freshly pressed.
    press(GAME_KEY_SHOOT);
    blownStep();
    EXPECT_EQ(state(), CWormStateBlown::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_weaponInfo.m_bShootFlag2);
    blownStep();
    EXPECT_EQ(state(), CWormStateBlownShoot::GetSingletonPtr()) << "held, with rounds";
    release(GAME_KEY_SHOOT);
}

TEST_F(HeroInWind, TheGunAimsAsWhenHangingAndStopsWithTheKey)
{
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        int body;
        int muzzle;
        bool faceRight;
    } cases[] = {
        {"ahead", {}, 48, 10, true},
        {"up", {GAME_KEY_UP}, 52, 6, true},
        {"up and left", {GAME_KEY_UP, GAME_KEY_LEFT}, 50, 7, false},
        {"down and right", {GAME_KEY_DOWN, GAME_KEY_RIGHT}, 46, 8, true},
        {"down", {GAME_KEY_DOWN}, 44, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero->ChangeState(CWormStateBlown::GetSingletonPtr());
        Hero->SetFace2(true);
        const int rounds = Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT];
        for (int key : c.keys)
            press(key);
        press(GAME_KEY_SHOOT);
        blownStep();
        ASSERT_EQ(state(), CWormStateBlownShoot::GetSingletonPtr());
        // The frame that entered the state counts too: 6 frames of 20 ms make 120 ms, and 120 / 30
        // gives 4 bullets. Despite its name, m_shootTimer holds that count, and the rounds drop by
        // the same 4.
        for (int i = 0; i < 5; ++i)
            blownStep();
        EXPECT_EQ(Hero->m_curAnim, c.body);
        EXPECT_LT(Hero->m_loops, 0) << "looping";
        EXPECT_EQ(Hero->m_shootFire->m_curAnim, c.muzzle);
        EXPECT_TRUE(Hero->m_shootFire->m_visible);
        EXPECT_EQ(Hero->m_shootFire->m_drawFlags, c.faceRight ? 0 : 1) << "mirrored facing left";
        EXPECT_EQ(Hero->IsFace2Right(), c.faceRight);
        EXPECT_EQ(Hero->m_shootTimer, 120 / WORM_SHOOT_INTERVAL) << "a bullet each 30 ms";
        EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], rounds - Hero->m_shootTimer);

        // Letting go does not leave the state at once. The closing animation, numbered one above
        // the aiming one, plays out first, and only its end leads back to floating.
        release(GAME_KEY_SHOOT);
        blownStep();
        EXPECT_EQ(Hero->m_curAnim, c.body + 1) << "the gun's end";
        EXPECT_FALSE(Hero->m_shootFire->m_visible);
        for (int key : c.keys)
            release(key);
        nextAnimation();
        EXPECT_EQ(state(), CWormStateBlown::GetSingletonPtr());
    }
}

TEST_F(HeroInWind, TheLastPlasmaBallSetsTheLatch)
{
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 1;
    press(GAME_KEY_UP);
    // One ball is enough to be chosen over the 500 gun rounds. It is spent in the frame that
    // enters the state, and the key is up afterwards, yet the state lasts until the single pass of
    // the animation ends.
    tap(GAME_KEY_SHOOT);
    ASSERT_EQ(state(), CWormStateBlownShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 60);
    EXPECT_EQ(Hero->m_loops, 1);
    EXPECT_EQ(Hero->m_shootDir, vuz::core::vector2df(0.0f, -1.0f));
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 0);
    EXPECT_TRUE(Hero->m_weaponInfo.m_bShootFlag2);
    release(GAME_KEY_UP);
    nextAnimation();
    EXPECT_EQ(state(), CWormStateBlown::GetSingletonPtr()) << "the shot's animation over";
}

TEST_F(HeroInWind, PressesDuringTheFirstLashAreDroppedAndDuringAStrikeQueued)
{
    tap(GAME_KEY_WHIP);
    ASSERT_EQ(state(), CWormStateBlownWhip::GetSingletonPtr());
    ASSERT_EQ(Hero->m_curAnim, 14);
    // This press falls into animation 14, the first lash. Had it been kept, a second strike would
    // follow 23 and the sound count would reach 2 instead of staying at 1.
    tap(GAME_KEY_WHIP);
    EXPECT_EQ(nextAnimation(), 23) << "the strike after the first lash";
    EXPECT_EQ(whipSounds(), 1);
    EXPECT_EQ(nextAnimation(), 18) << "the dropped press strikes no more";
    EXPECT_EQ(whipSounds(), 1);

    // A press during the rest strikes at once; one during the strike
    // strikes again as soon as it ends.
    tap(GAME_KEY_WHIP);
    EXPECT_EQ(Hero->m_curAnim, 23);
    EXPECT_EQ(whipSounds(), 2);
    tap(GAME_KEY_WHIP);
    // A queued strike goes from 23 to 23 again, which nextAnimation cannot see, so the wait goes
    // by the sound that each strike adds.
    for (int i = 0; i < 40 && whipSounds() < 3; ++i)
        blownStep();
    EXPECT_EQ(whipSounds(), 3);
    EXPECT_EQ(Hero->m_curAnim, 23);
    EXPECT_EQ(nextAnimation(), 18);
    EXPECT_EQ(state(), CWormStateBlownWhip::GetSingletonPtr());

    // At rest on ground the whip stays out; in the air it goes back.
    Hero->m_bCanStand = true;
    for (int i = 0; i < 10; ++i)
        blownStep();
    EXPECT_EQ(state(), CWormStateBlownWhip::GetSingletonPtr());
    Hero->m_bCanStand = false;
    blownStep();
    EXPECT_EQ(state(), CWormStateBlown::GetSingletonPtr());
}

TEST_F(HeroInWind, AStrikeHitsEachTargetOnceAndTellsWhetherItHit)
{
    // From the hero's start near (500, 500) the whip's box covers about 520 to 580 by 460 to 500,
    // which overlaps this target.
    test::BoxTarget& dog = target(vuz::core::rect<int>(530, 450, 570, 490));
    tap(GAME_KEY_WHIP);
    ASSERT_EQ(state(), CWormStateBlownWhip::GetSingletonPtr());
    // The hero stays where the wind leaves him.
    Fan.Strength = 1000.0f;
    // A strength of 1000 just cancels the gravity, and with no speed left he hovers, so the target
    // stays within reach for the whole strike.
    Hero->SetV(0.0f, 0.0f);
    ASSERT_EQ(nextAnimation(), 23);
    EXPECT_EQ(dog.m_attacker.attacker, Hero.get());
    EXPECT_EQ(dog.m_attacker.kind, WORM_ATTACK_WHIP);
    EXPECT_EQ(dog.m_attacker.damage, CWeaponInfo::GetDamage(WORM_ATTACK_WHIP, &dog));
    EXPECT_TRUE(Hero->m_bWhipHit);
    // With the record wiped, a second hit by the same strike would show up as a new attacker.
    dog.CleanAttackerInfo();
    blownStep();
    EXPECT_EQ(dog.m_attacker.attacker, nullptr) << "struck by this lash already";

    // The next strike meets nothing.
    dog.m_bActive = false;
    ASSERT_EQ(nextAnimation(), 18);
    tap(GAME_KEY_WHIP);
    ASSERT_EQ(Hero->m_curAnim, 23);
    EXPECT_FALSE(Hero->m_bWhipHit);
}

} // namespace
