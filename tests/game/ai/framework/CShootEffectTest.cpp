#include "ai/framework/CShootEffect.h"
#include "ai/framework/CTyreEffect.h"
#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShootEffect : public test::EffectTest
{
};

// Each spark lands within 10 px of its point on each axis, mirrored by bit
// 0, and the caller's hit code comes back whatever the pool does.
TEST_F(ShootEffect, ASparkLandsWithinTenPixelsOfItsPoint)
{
    CShootEffect* sparks = push<CShootEffect>(CEffect::TQ_EFFECT_SHOOT);
    ASSERT_NE(sparks, nullptr);
    Math::SetRandomSeed(7);
    bool scattered = false;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < CShootEffect::POOL_SIZE; ++i) {
            const vuz::core::vector2df at(100.0f * i, 300.0f + round);
            EXPECT_EQ(sparks->Play(42, at, i & 1), 42);
            const AnimObject2D* slot = sparks->GetSlot(i);
            EXPECT_LE(std::fabs(slot->m_pos.X - at.X), 10.0f);
            EXPECT_LE(std::fabs(slot->m_pos.Y - at.Y), 10.0f);
            EXPECT_EQ(slot->m_drawFlags & 1, i & 1);
            scattered = scattered || slot->m_pos.X != at.X;
        }
        Effects.Update(test::effectAnimMs() + 1.0f);
        EXPECT_FALSE(sparks->m_bActive);
    }
    EXPECT_TRUE(scattered);
    // An eleventh spark within one animation is dropped.
    for (int i = 0; i <= CShootEffect::POOL_SIZE; ++i)
        EXPECT_EQ(sparks->Play(3, vuz::core::vector2df(0.0f, 0.0f), 0), 3);
    EXPECT_EQ(sparks->m_next, 0);
}

class TyreEffect : public test::EffectTest
{
};

// A burst throws 0 to 3 tyres, some bursts none; each tyre rises at one of
// the given speeds, falls, and is gone once it reaches the level's bottom.
TEST_F(TyreEffect, ABurstThrowsUpToThreeTyresThatFallOutOfTheLevel)
{
    CTyreEffect* tyres = push<CTyreEffect>(CEffect::TQ_EFFECT_TYRE);
    ASSERT_NE(tyres, nullptr);
    Level.Bottom = 800.0f;
    Math::SetRandomSeed(11);
    bool none = false;
    int most = 0;
    for (int burst = 0; burst < 60; ++burst) {
        tyres->Play(500.0f, 700.0f, 0.0f, 0);
        int thrown = 0;
        for (int i = 0; i < CTyreEffect::POOL_SIZE; ++i) {
            const AnimObject2D* slot = tyres->GetSlot(i);
            if (!slot->m_playing)
                continue;
            ++thrown;
            EXPECT_TRUE(slot->m_visible);
            EXPECT_EQ(std::fmod(tyres->m_vx[i], 120.0f), 0.0f);
            EXPECT_GE(tyres->m_vx[i], -600.0f);
            EXPECT_LE(tyres->m_vx[i], 540.0f);
            EXPECT_EQ(std::fmod(tyres->m_vy[i], 110.0f), 0.0f);
            EXPECT_GE(tyres->m_vy[i], -990.0f);
            EXPECT_LE(tyres->m_vy[i], 0.0f);
        }
        EXPECT_LE(thrown, 3);
        EXPECT_EQ(tyres->m_bActive, thrown > 0);
        none = none || thrown == 0;
        most = std::max(most, thrown);
        // A second and a half brings every tyre below the bottom.
        for (int frame = 0; frame < 75; ++frame)
            Effects.Update(20.0f);
        EXPECT_FALSE(tyres->m_bActive);
        for (int i = 0; i < CTyreEffect::POOL_SIZE; ++i)
            EXPECT_FALSE(tyres->GetSlot(i)->m_visible);
    }
    EXPECT_TRUE(none) << "a burst may throw no tyre";
    EXPECT_EQ(most, 3);
}

// A tyre follows the fall under 2000 px/s²: thrown straight up at 990 px/s
// it is back where it started after 0.99 s.
TEST_F(TyreEffect, ATyreFallsUnderGravity)
{
    CTyreEffect* tyres = push<CTyreEffect>(CEffect::TQ_EFFECT_TYRE);
    ASSERT_NE(tyres, nullptr);
    AnimObject2D* slot = tyres->GetSlot(0);
    slot->m_playing = slot->m_visible = true;
    slot->m_pos = vuz::core::vector3df(100.0f, 500.0f, 0.0f);
    tyres->m_vx[0] = -120.0f;
    tyres->m_vy[0] = -990.0f;
    tyres->m_bActive = true;
    for (int frame = 0; frame < 99; ++frame)
        Effects.Update(10.0f);
    EXPECT_NEAR(slot->m_pos.Y, 500.0f, 0.5f);
    EXPECT_NEAR(slot->m_pos.X, 100.0f - 118.8f, 0.5f);
    EXPECT_NEAR(tyres->m_vy[0], 990.0f, 0.5f);
}

} // namespace
