/*
 * Checks shooting with the gun and the plasma gun: how many bullets a frame fires, where they go,
 * how a burst ends, and the cartridges thrown out. A burst starts from the wait state with the
 * shoot key and rounds in the weapon info, runs while the key is held and rounds remain, then
 * plays an end pose before the hero waits again. Bullets are worked out from the time spent
 * firing, not from the number of frames. Difficulty 0 lets the hero aim by itself, so tests about
 * keys set another one.
 */
#include "ai/hero/states/CWormStateShoot.h"

#include "ai/framework/BulletShell.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/AnimObject2D.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HeroShoot : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // One bullet for each 30 ms of firing; the counts expected below rest on this.
        WORM_SHOOT_INTERVAL = 30;
        WEAPON_SHOOT_W = 1000;
        // The muzzle flash's sprite: any with its eleven animations.
        write("fire.bsprite", test::spriteBytes(test::heroSprite()));
        ASSERT_TRUE(Hero->m_shootFire->Load("fire.bsprite", false));
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        Hero->SetFace2(true);
    }

    void TearDown() override
    {
        // Some tests end with the key still down.
        release(GAME_KEY_SHOOT);
        // The hero gives its shells back to the pool, which goes before the
        // sprites' textures.
        Hero.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        HeroStateTest::TearDown();
    }

    // Shoot pressed with the gun loaded: the hero shoots from this frame on.
    void startGun(int rounds)
    {
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = rounds;
        // Plasma rounds are used before the gun's, so they have to be gone for the gun to fire.
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 0;
        press(GAME_KEY_SHOOT);
        // This step already fires: its 20 ms count towards the first bullet.
        step();
        ASSERT_EQ(state(), CWormStateShoot::GetSingletonPtr());
    }

    // Steps until the hero is no longer shooting; the count of steps.
    int stepsUntilDone(int most)
    {
        // Returns most when the burst has not ended by then, so callers check that the result is
        // smaller.
        int steps = 0;
        while (state() == CWormStateShoot::GetSingletonPtr() && steps < most) {
            step();
            ++steps;
        }
        return steps;
    }
};

TEST_F(HeroShoot, TheTransitionsAreAskedInTheirOrder)
{
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,          CWormStaticFunc::IsBindHurt,        CWormStaticFunc::IsHurt,
        CWormStaticFunc::IsFallWhenHand,  CWormStaticFunc::IsCanStillHang,    CWormStaticFunc::IsJump,
        CWormStateShoot::IsWaitOrSlide,   CWormStaticFunc::IsFall,            CWormStateShoot::IsBlown,
        CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsExitLevel,     CWormStaticFunc::IsWormSpin};
    EXPECT_EQ(CWormStateShoot::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_EQ(CWormStateShoot::GetSingletonPtr()->m_stateId, 9);
    EXPECT_TRUE(CWormStateShoot::GetSingletonPtr()->CanCreateCheckPoint(Hero.get()));
}

TEST_F(HeroShoot, BulletsFollowTheFiringTimeButNeverOutnumberTheRoundsLeft)
{
    startGun(100);
    EXPECT_EQ(Hero->m_curAnim, 35) << "forward, standing";
    ASSERT_TRUE(Hero->m_shootFire->m_visible);
    EXPECT_EQ(Hero->m_shootFire->m_curAnim, 4);

    // Clears the 20 ms and the bullets of the starting step, so that the sums below begin at zero.
    Hero->m_stateCounter = 0.0f;
    Hero->m_shootTimer = 0;
    gun1CoolDown = 0;
    step(100);
    // m_shootTimer counts bullets, not time: 100 / 30 gives 3 whole intervals. The remainder is
    // kept, so two more steps of 10 ms reach 120 ms and the fourth bullet.
    EXPECT_EQ(Hero->m_shootTimer, 3) << "three bullets in one long frame";
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 97);
    EXPECT_EQ(gun1CoolDown, 3) << "the gun's sound rests a few frames";
    step(10);
    EXPECT_EQ(Hero->m_shootTimer, 3) << "110 ms make only three";
    step(10);
    EXPECT_EQ(Hero->m_shootTimer, 4);

    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 2;
    step(200);
    // At 320 ms ten bullets are due, six more than the four fired, but two rounds are left: 4 + 2
    // = 6.
    EXPECT_EQ(Hero->m_shootTimer, 6);
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 0);
    // The rounds ran out: the next frame ends the burst.
    step();
    // The end pose is one above the firing pose, 36 after 35, as 28 follows 27 when shooting up.
    EXPECT_EQ(Hero->m_curAnim, 36);
    EXPECT_FALSE(Hero->m_shootFire->m_visible);
    EXPECT_LT(stepsUntilDone(40), 40);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
}

TEST_F(HeroShoot, ATuningTableWithoutAnIntervalFiresOneBulletAMillisecond)
{
    // Zero counts as 1 ms, which also keeps it from being a divisor. The 20 ms starting step then
    // fires 20 bullets.
    WORM_SHOOT_INTERVAL = 0;
    startGun(100);
    EXPECT_EQ(Hero->m_shootTimer, 20);
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 80);
    step(200);
    // Another 200 ms would call for 200 more, but the 80 rounds left stop the count at 20 + 80.
    EXPECT_EQ(Hero->m_shootTimer, 100) << "no more than the rounds left";
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 0);
}

TEST_F(HeroShoot, LettingGoOfShootEndsTheBurstWithItsEndPose)
{
    Level.Difficulty = 1;
    // Held before the burst starts, so the first pose already points up and no turn comes in
    // between.
    press(GAME_KEY_UP);
    startGun(100);
    EXPECT_EQ(Hero->m_curAnim, 27) << "straight up";
    EXPECT_EQ(Hero->m_shootFire->m_curAnim, 0);
    EXPECT_EQ(Hero->m_shootDir, vuz::core::vector2df(0.0f, -1.0f));
    release(GAME_KEY_SHOOT);
    release(GAME_KEY_UP);
    step();
    // The up key is let go in the same frame, yet the end pose is still the upward one: it follows
    // the burst, not the keys.
    EXPECT_EQ(Hero->m_curAnim, 28);
    EXPECT_LT(stepsUntilDone(40), 40);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
}

TEST_F(HeroShoot, WithBothSidesHeldTheHeroFacesAndShootsLeft)
{
    Level.Difficulty = 1;
    startGun(100);
    press(GAME_KEY_LEFT);
    press(GAME_KEY_RIGHT);
    step();
    // Left wins here, while a running hero with both keys held goes right.
    EXPECT_FALSE(Hero->IsFace2Right());
    EXPECT_EQ(Hero->m_shootDir, vuz::core::vector2df(-1.0f, 0.0f));
    EXPECT_EQ(Hero->m_shootFire->m_drawFlags, 1) << "the flash is mirrored";
    release(GAME_KEY_LEFT);
    release(GAME_KEY_RIGHT);
}

TEST_F(HeroShoot, AGunTurnSwingsTheStreamOverFrames)
{
    Level.Difficulty = 1;
    startGun(100);
    EXPECT_EQ(Hero->m_shootDir, vuz::core::vector2df(1.0f, 0.0f));
    press(GAME_KEY_DOWN);
    step();
    // Half way between forward and down.
    EXPECT_NEAR(Hero->m_shootDir.X, 0.7071f, 1e-3f);
    EXPECT_NEAR(Hero->m_shootDir.Y, 0.7071f, 1e-3f);
    step();
    // The second step goes on past the half way mark towards down; it need not have arrived yet.
    EXPECT_LT(Hero->m_shootDir.X, 0.7f);
    EXPECT_GT(Hero->m_shootDir.Y, 0.7071f);
    release(GAME_KEY_DOWN);
}

TEST_F(HeroShoot, OnEasyWithNoDirectionKeyTheGunAimsByItself)
{
    // Below and to the left of a hero that faces right, so a hit on it needs both a turn and a
    // downward pose.
    target(vuz::core::rect<int>(390, 550, 410, 570));
    Level.Difficulty = 0;
    startGun(100);
    EXPECT_FALSE(Hero->IsFace2Right()) << "turned to the dog behind";
    EXPECT_EQ(Hero->m_curAnim, 31) << "down and forward";
    // The flash follows the pose: 27 goes with 0, 31 with 2 and 35 with 4, each (pose - 27) / 2.
    EXPECT_EQ(Hero->m_shootFire->m_curAnim, 2);
    EXPECT_LT(Hero->m_shootDir.X, 0.0f);
    EXPECT_GT(Hero->m_shootDir.Y, 0.0f);

    // On any other difficulty the keys alone aim.
    release(GAME_KEY_SHOOT);
    // The first burst has to be over, since startGun expects to enter the state from outside. The
    // dog stays where it was, so only the difficulty differs.
    stepsUntilDone(40);
    Level.Difficulty = 2;
    Hero->SetFace2(true);
    startGun(100);
    EXPECT_TRUE(Hero->IsFace2Right());
    EXPECT_EQ(Hero->m_curAnim, 35);
}

TEST_F(HeroShoot, TheLastPlasmaShotSwallowsTheNextShootPress)
{
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 1;
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 100;
    Level.Difficulty = 1;
    press(GAME_KEY_SHOOT);
    step();
    ASSERT_EQ(state(), CWormStateShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 41) << "the plasma gun, forward";
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 0);
    // Set as the last plasma round goes, and the next press of shoot uses it up. With rounds left
    // over it stays false.
    EXPECT_TRUE(Hero->m_weaponInfo.m_bShootFlag2);
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT], 100) << "the held key does not start the gun";
    release(GAME_KEY_SHOOT);
    EXPECT_LT(stepsUntilDone(40), 40);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());

    press(GAME_KEY_SHOOT);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr()) << "swallowed";
    EXPECT_FALSE(Hero->m_weaponInfo.m_bShootFlag2);
    release(GAME_KEY_SHOOT);
    // A frame with the key up, so that the following press is a new one.
    step();
    press(GAME_KEY_SHOOT);
    step();
    EXPECT_EQ(state(), CWormStateShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 35);
}

TEST_F(HeroShoot, OnEasyThePlasmaGunAimsByItself)
{
    target(vuz::core::rect<int>(490, 100, 510, 120));
    Level.Difficulty = 0;
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 3;
    press(GAME_KEY_SHOOT);
    step();
    ASSERT_EQ(state(), CWormStateShoot::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 37) << "straight up at the dog above";
    EXPECT_EQ(Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA], 2);
    EXPECT_FALSE(Hero->m_weaponInfo.m_bShootFlag2);
}

TEST_F(HeroShoot, AStraightBurstOnTheGroundThrowsCartridgesBackwardsUnlessShootingDown)
{
    // The shells have to exist first, since the loop below looks for a visible one among them.
    ASSERT_TRUE(Hero->m_bulletShells->Init());
    Level.Difficulty = 1;
    const struct
    {
        const char* what;
        bool faceRight;
        std::vector<int> keys;
        // The side the cartridges fly to: -1 left, +1 right, 0 none thrown.
        int side;
    } cases[] = {
        {"ahead, facing right", true, {}, -1},
        {"ahead, facing left", false, {GAME_KEY_LEFT}, 1},
        {"up", true, {GAME_KEY_UP}, -1},
        {"down", true, {GAME_KEY_DOWN}, 1},
        {"down, facing left", false, {GAME_KEY_DOWN}, -1},
        {"down and ahead", true, {GAME_KEY_DOWN, GAME_KEY_RIGHT}, 0},
        {"up and ahead", true, {GAME_KEY_UP, GAME_KEY_RIGHT}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hero->SetFace2(c.faceRight);
        // Far more than needed: 200 frames of 20 ms fire about 133 bullets. The starting step
        // shoots ahead, as the direction keys are pressed only after it.
        startGun(10000);
        for (int key : c.keys)
            press(key);
        // Only what the aimed frames throw.
        Hero->m_bulletShells->Reset();
        CAttachActor* thrown = nullptr;
        vuz::core::vector2df muzzle;
        for (int frame = 0; frame < 200 && !thrown; ++frame) {
            // Read before the step, because the step may change the pose and with it the muzzle,
            // while the shell is compared with the place it left from.
            muzzle = Hero->MuzzlePosition(Hero->m_curAnim, Hero->m_drawFlags);
            step();
            for (CAttachActor* shell : Hero->m_bulletShells->m_shells)
                if (shell->m_visible)
                    thrown = shell;
        }
        // Reached with no shell only after all 200 frames, so a slanted burst is watched for 4
        // seconds.
        if (c.side == 0) {
            EXPECT_EQ(thrown, nullptr) << "a slanted burst throws none";
        } else {
            ASSERT_NE(thrown, nullptr);
            EXPECT_EQ(thrown->GetWorldPos(), muzzle) << "from the muzzle";
            // The product is positive when both signs agree: side -1 with a speed to the left
            // passes, with one to the right it fails.
            EXPECT_GT(static_cast<float>(c.side) * thrown->GetV().X, 0.0f);
        }
        release(GAME_KEY_SHOOT);
        for (int key : c.keys)
            release(key);
        // Brings the hero out of the shoot state, so that the next case can start its own burst.
        stepsUntilDone(40);
    }
}

} // namespace
