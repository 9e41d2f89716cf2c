/*
 * Exercises the hero's ejected shells against a real actor pool and physics world, following them
 * from loading through flight, bounce and retirement to drawing. Shells borrows its actors from
 * the pool in Init and keeps them until Release, so flights only show and hide the same seven.
 * Play throws a shell only on some shots, which is why tests launch through a helper that retries.
 * Update then advances the flights, and the ground contact needs a physics step after it.
 */
#include "ai/framework/BulletShell.h"

#include "game/ai/framework/AttachActorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using vuz::core::vector2df;

class BulletShells : public test::AttachActorTest
{
protected:
    void TearDown() override
    {
        // Has to come first: the base TearDown deletes the pool that owns these actors, and
        // Release hands them back to it.
        Shells.Release();
        AttachActorTest::TearDown();
    }

    // Counts by visibility, since a hidden shell is one waiting in its slot; empty slots are
    // skipped.
    int flying() const
    {
        int count = 0;
        for (CAttachActor* shell : Shells.m_shells)
            count += shell && shell->m_visible ? 1 : 0;
        return count;
    }

    // Shots until one throws a shell (about one in nine does); its slot.
    int fire(float x, float y, float facing)
    {
        // The snapshot tells a newly thrown shell from those already in flight. It reads every
        // slot without a null check, so Init must have succeeded before a call.
        bool was[BulletShell::SHELL_COUNT];
        for (int i = 0; i < BulletShell::SHELL_COUNT; ++i)
            was[i] = Shells.m_shells[i]->m_visible;
        // At about one throw in nine shots, 500 misses in a row are practically impossible, so
        // running out means no slot was free or throwing is broken.
        for (int shot = 0; shot < 500; ++shot) {
            Shells.Play(x, y, 0.0f, vector2df(facing, 0.0f));
            for (int i = 0; i < BulletShell::SHELL_COUNT; ++i)
                if (Shells.m_shells[i]->m_visible && !was[i])
                    return i;
        }
        ADD_FAILURE() << "no shell in 500 shots";
        return -1;
    }

    BulletShell Shells;
};

TEST_F(BulletShells, SevenHiddenShellsFromThePoolBounceOnceAndAimNoWeapon)
{
    ASSERT_TRUE(Shells.Init());
    EXPECT_EQ(Pool->GetActiveAttachActorList().size(), 7u);
    for (int i = 0; i < BulletShell::SHELL_COUNT; ++i) {
        SCOPED_TRACE(i);
        CAttachActor* shell = Shells.m_shells[i];
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell, Pool->m_pool[static_cast<unsigned>(i)]);
        EXPECT_TRUE(shell->m_bInUse);
        EXPECT_FALSE(shell->m_visible);
        EXPECT_FALSE(shell->m_playing);
        EXPECT_EQ(shell->m_collideType, CAttachActor::COLLIDE_BOUNCE_ON);
        EXPECT_EQ(shell->m_curAnim, 7);
        EXPECT_EQ(shell->m_autoAimMask, 0);
        EXPECT_EQ(shell->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
        EXPECT_NE(shell->m_body, nullptr);
        EXPECT_EQ(Shells.m_angles[i], 0.0f);
    }

    ASSERT_TRUE(Shells.Release());
    for (unsigned i = 0; i < 7; ++i) {
        EXPECT_FALSE(Pool->m_pool[i]->m_bInUse) << i;
        EXPECT_EQ(Pool->m_pool[i]->m_body, nullptr) << i;
    }
    EXPECT_EQ(Shells.m_shells[0], nullptr);
}

TEST_F(BulletShells, AMissingSpriteFailsTheShellsAndLoadingAgainTakesNoMoreActors)
{
    ASSERT_EQ(std::remove("data/2d/lv_common/bonus.bsprite"), 0);
    EXPECT_FALSE(Shells.Init());
    // Loading stops at slot 0, so slot 1 was never given an actor.
    EXPECT_EQ(Shells.m_shells[1], nullptr) << "the slots after the failing one stay empty";
    Shells.Release();
    EXPECT_EQ(Pool->GetActiveAttachActorList().size(), 0u);

    writeEffectSprites();
    ASSERT_TRUE(Shells.Init());
    ASSERT_TRUE(Shells.Init());
    unsigned inUse = 0;
    // Counts over the whole pool by its in-use flag: a second Init that took fresh actors would
    // show 14 here.
    for (unsigned i = 0; i < Pool->m_pool.size(); ++i)
        inUse += Pool->m_pool[i]->m_bInUse ? 1 : 0;
    EXPECT_EQ(inUse, 7u);
}

TEST_F(BulletShells, WithAllSevenInFlightAShotThrowsNone)
{
    ASSERT_TRUE(Shells.Init());
    // No Update runs between the shots, so no shell retires and the slots fill in order from 0 to
    // 6.
    for (int i = 0; i < BulletShell::SHELL_COUNT; ++i)
        EXPECT_EQ(fire(1000.0f, 500.0f, 1.0f), i) << "the first hidden slot";
    // With a free slot, 300 shots would throw about 33 shells, so the count staying at seven is no
    // accident of chance.
    for (int shot = 0; shot < 300; ++shot)
        Shells.Play(1000.0f, 500.0f, 0.0f, vector2df(1.0f, 0.0f));
    EXPECT_EQ(flying(), 7);

    Shells.Reset();
    EXPECT_EQ(flying(), 0);
    for (float angle : Shells.m_angles)
        EXPECT_EQ(angle, 0.0f);
}

TEST_F(BulletShells, AShellFliesBackwardsSpinningAwayFromItsStartAngle)
{
    ASSERT_TRUE(Shells.Init());
    const struct
    {
        float facing;
        float angles[3];
    } cases[] = {
        {1.0f, {-1.0f, -1.5f, -2.0f}},
        {-1.0f, {1.0f, 1.5f, 2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facing);
        const int i = fire(1000.0f, 300.0f, c.facing);
        ASSERT_GE(i, 0);
        CAttachActor* shell = Shells.m_shells[i];
        EXPECT_EQ(shell->GetWorldPos(), vector2df(1000.0f, 300.0f));
        EXPECT_TRUE(shell->m_playing);
        // Turns the backward speed positive for both facings: facing 1 with an x speed of -400
        // gives 400, as does facing -1 with 400.
        const float speed = -c.facing * shell->GetV().X;
        EXPECT_GE(speed, 200.0f);
        EXPECT_LE(speed, 600.0f);
        EXPECT_EQ(shell->GetV().Y, 0.0f);
        EXPECT_EQ(shell->GetA(), vector2df(0.0f, 2200.0f));
        EXPECT_EQ(Shells.m_angles[i], c.angles[0]);
        // A zero argument still turns the shell by 0.5 and moves it, so the spin goes by calls and
        // not by the time passed in. Steps of 0.5 are exact in floating point, which allows the
        // exact comparisons.
        Shells.Update(0.0f);
        EXPECT_EQ(Shells.m_angles[i], c.angles[1]);
        Shells.Update(0.0f);
        EXPECT_EQ(Shells.m_angles[i], c.angles[2]);
        EXPECT_LT(c.facing * (shell->m_pos.X - 1000.0f), 0.0f) << "backwards";
        EXPECT_GT(shell->m_pos.Y, 300.0f) << "falling";
    }
}

TEST_F(BulletShells, AShellBouncesOnceFallsThroughTheGroundAndRetiresBelowTheView)
{
    // The view is 140..860 high; the ground lies at 700..760.
    ASSERT_TRUE(Shells.Init());
    // Starts 100 px above the ground's top and far from its ends, so the shell lands on it while
    // drifting backwards.
    const int i = fire(1500.0f, 600.0f, 1.0f);
    ASSERT_GE(i, 0);
    CAttachActor* shell = Shells.m_shells[i];
    const float vx = shell->GetV().X;

    int bounces = 0;
    float lastVy = 0.0f;
    bool sawFallThrough = false;
    int frames = 0;
    for (; frames < 500 && shell->m_visible; ++frames) {
        // Physics steps after the shells have moved, and the speed is read after both, so a bounce
        // shows as a change from falling to rising between two frames.
        Shells.Update(static_cast<float>(FRAME_MS));
        Physics::GetSingleton()->Update();
        const float vy = shell->GetV().Y;
        if (lastVy > 0.0f && vy < 0.0f)
            ++bounces;
        // Below 760 the shell has left the ground box through its bottom, which is possible only
        // once it no longer collides.
        if (bounces == 1 && shell->m_visible && shell->m_pos.Y > 760.0f) {
            sawFallThrough = true;
            EXPECT_FALSE(shell->m_bCollide) << "disarmed after its bounce";
        }
        if (shell->m_visible) {
            // Retirement comes 200 px below the view, at 860 + 200 = 1060. The extra 100 px allows
            // for the last frame's overshoot.
            EXPECT_LE(shell->m_pos.Y, 1060.0f + 100.0f);
        }
        lastVy = vy;
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_TRUE(sawFallThrough);
    EXPECT_FLOAT_EQ(shell->GetV().X, vx) << "a bounce keeps the x speed";
    ASSERT_LT(frames, 500) << "never retired";
    // Retiring hides the shell but leaves its position and speed, so both can still be read here.
    EXPECT_GT(shell->m_pos.Y, 1060.0f);
    EXPECT_FALSE(shell->m_visible);
    EXPECT_FALSE(shell->m_playing);
    EXPECT_TRUE(shell->m_bCollide) << "armed again for its next flight";
    EXPECT_FALSE(shell->m_bOnGround);
    EXPECT_EQ(shell->m_autoAimMask, 0);
    EXPECT_TRUE(shell->m_bInUse) << "it stays the hero's";
}

TEST_F(BulletShells, AShellInFlightIsDrawnTurnedByItsAngleAboutItself)
{
    ASSERT_TRUE(Shells.Init());
    const int i = fire(1000.0f, 300.0f, 1.0f);
    ASSERT_GE(i, 0);
    // A quaternion about Z holds the sine and cosine of half the angle, so -1 gives the -0.5
    // expected below.
    Shells.m_angles[i] = -1.0f;
    Shells.Draw();
    const RenderFX* fx = Shells.m_shells[i]->GetRenderFX();
    EXPECT_TRUE(fx->IsRotated());
    EXPECT_FLOAT_EQ(fx->m_rotation.Z, std::sin(-0.5f));
    EXPECT_FLOAT_EQ(fx->m_rotation.W, std::cos(-0.5f));
    EXPECT_FLOAT_EQ(fx->m_pivotX, 1000.0f);
    EXPECT_FLOAT_EQ(fx->m_pivotY, 300.0f);
    // Any slot other than the fired one is still hidden, as only one shell was thrown.
    const int hidden = i == 0 ? 1 : 0;
    EXPECT_FALSE(Shells.m_shells[hidden]->GetRenderFX()->IsRotated()) << "hidden shells are not drawn";
}

} // namespace
