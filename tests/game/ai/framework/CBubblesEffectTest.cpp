#include "ai/framework/CBubblesEffect.h"
#include "utility/Math.h"

#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Bubbles : public test::EffectTest
{
};

// A bubble sways to the other side at every cycle, its sway and rise
// growing with its age, and is cleared 80 px outside the view.
TEST_F(Bubbles, SwayToTheOtherSideEveryCycleAndAreClearedOutsideTheView)
{
    CBubblesEffect* bubbles = push<CBubblesEffect>(CEffect::TQ_EFFECT_BUBBLES);
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->GetBubbleIntervalTime(), 700.0f);
    Level.Centre = vuz::core::vector2df(500.0f, 300.0f);
    Level.Width = 1000;
    Level.Height = 600;
    Math::SetRandomSeed(5);
    bubbles->Play(500.0f, 500.0f, 0.0f, 0);
    const CBubblesEffect::SBubble& b = bubbles->m_bubbles[0];
    ASSERT_TRUE(b.alive);
    EXPECT_TRUE(bubbles->m_bActive);

    float cycleStart = b.cycleStart;
    float amplitude = b.amplitude;
    int cycles = 0;
    float lastY = b.y;
    while (b.alive) {
        lastY = b.y;
        Effects.Update(20.0f);
        if (!b.alive)
            break;
        EXPECT_LE(b.scale, 1.0f);
        if (b.cycleStart != cycleStart) {
            ++cycles;
            EXPECT_LT(b.amplitude * amplitude, 0.0f) << "the other side, cycle " << cycles;
            const float g = 1.0f + 0.3f * b.cycleStart / 1000.0f;
            EXPECT_GE(std::fabs(b.amplitude), 22.0f * g - 0.02f);
            EXPECT_LE(std::fabs(b.amplitude), 26.0f * g + 0.02f);
            EXPECT_LE(b.vy, -150.0f * g + 0.02f);
            EXPECT_GE(b.vy, -200.0f * g - 0.02f);
            EXPECT_GE(b.cycleTime, 300.0f);
            EXPECT_LE(b.cycleTime, 500.0f);
            cycleStart = b.cycleStart;
            amplitude = b.amplitude;
        }
        ASSERT_LT(cycles, 100);
    }
    EXPECT_GE(cycles, 3);
    // The view's top is at 0: the bubble went when it rose past -80.
    EXPECT_GE(lastY, -80.0f);
    EXPECT_EQ(b.y, 0.0f) << "cleared";
    EXPECT_EQ(b.age, 0.0f);
    EXPECT_FALSE(bubbles->m_bActive);
}

// Thirty bubbles at most; more are dropped.
TEST_F(Bubbles, ThirtyAtMost)
{
    CBubblesEffect* bubbles = push<CBubblesEffect>(CEffect::TQ_EFFECT_BUBBLES);
    ASSERT_NE(bubbles, nullptr);
    for (int i = 0; i < 31; ++i)
        bubbles->Play(static_cast<float>(i), 300.0f, 0.0f, 0);
    for (const CBubblesEffect::SBubble& b : bubbles->m_bubbles)
        EXPECT_TRUE(b.alive);
    EXPECT_EQ(bubbles->m_bubbles[29].swayCentreX, 29.0f);
}

} // namespace
