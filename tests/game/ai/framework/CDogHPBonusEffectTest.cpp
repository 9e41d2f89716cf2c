#include "ai/framework/CDogHPBonusEffect.h"
#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class HealthParticles : public test::EffectTest
{
};

// Particles released far from the hero curve towards it, never faster than
// 50 nor accelerating more than 30 on an axis, and each gives a small
// health where it reaches the player's shrunk box.
TEST_F(HealthParticles, CurveToTheHeroWithinTheirLimitsAndGiveHealth)
{
    CDogHPBonusEffect* particles = push<CDogHPBonusEffect>(CEffect::TQ_EFFECT_DOG_HP_BONUS);
    ASSERT_NE(particles, nullptr);
    test::BoxPlayer hero(vuz::core::rect<int>(600, 400, 650, 500));
    Level.Players = {&hero};
    Math::SetRandomSeed(3);
    for (int i = 0; i < 5; ++i)
        particles->Play(100.0f, 450.0f, 0.0f, &hero);
    EXPECT_EQ(particles->m_next, 5);
    for (int i = 0; i < 5; ++i) {
        const CDogHPBonusEffect::SParticle& p = particles->m_particles[i];
        EXPECT_GE(p.vx, 30.0f);
        EXPECT_LE(p.vx, 60.0f);
        EXPECT_LE(p.ax, -30.0f);
        EXPECT_LE(std::fabs(p.sprite->m_pos.X - 100.0f), 20.0f);
    }

    for (int frame = 0; frame < 1500 && particles->m_bActive; ++frame) {
        Effects.Update(20.0f);
        for (const CDogHPBonusEffect::SParticle& p : particles->m_particles) {
            ASSERT_LE(std::fabs(p.vx), 50.0f);
            ASSERT_LE(std::fabs(p.vy), 50.0f);
            ASSERT_LE(std::fabs(p.ax), 30.0f);
            ASSERT_LE(std::fabs(p.ay), 30.0f);
        }
    }
    EXPECT_FALSE(particles->m_bActive);
    ASSERT_EQ(Level.Gifts.size(), 5u);
    // The shrunk box runs from 610 to 640 and 420 to 480; the particle's
    // 20 px square about its point overlaps it.
    for (const test::EffectLevel::Gift& gift : Level.Gifts) {
        EXPECT_EQ(gift.player, &hero);
        EXPECT_GT(gift.x + 10, 610);
        EXPECT_LT(gift.x - 10, 640);
        EXPECT_GT(gift.y + 10, 420);
        EXPECT_LT(gift.y - 10, 480);
    }
    for (const CDogHPBonusEffect::SParticle& p : particles->m_particles)
        EXPECT_FALSE(p.sprite->m_visible);
}

// Another main player in the way takes the health; a particle busy in its
// slot drops a new request.
TEST_F(HealthParticles, AnyMainPlayerReachedTakesTheHealth)
{
    CDogHPBonusEffect* particles = push<CDogHPBonusEffect>(CEffect::TQ_EFFECT_DOG_HP_BONUS);
    ASSERT_NE(particles, nullptr);
    test::BoxPlayer hero(vuz::core::rect<int>(2000, 400, 2050, 500));
    test::BoxPlayer other(vuz::core::rect<int>(0, 0, 400, 1000));
    Level.Players = {&hero, &other};
    for (int i = 0; i < CDogHPBonusEffect::POOL_SIZE + 1; ++i)
        particles->Play(200.0f, 500.0f, 0.0f, &hero);
    EXPECT_EQ(particles->m_next, 0);
    Effects.Update(20.0f);
    ASSERT_EQ(Level.Gifts.size(), 10u);
    for (const test::EffectLevel::Gift& gift : Level.Gifts)
        EXPECT_EQ(gift.player, &other);
    EXPECT_FALSE(particles->m_bActive);
}

} // namespace
