/*
 * Drives effects through the manager and checks when a play request takes a slot, is dropped or
 * restarts the animation. Requests enter through Play, time passes only through Effects.Update,
 * and the outcome is read from the slots, the cursor m_next and m_bActive. The push helper gives
 * null if the kind is refused or has another class, so each test asserts the pointer before using
 * it.
 */
#include "ai/framework/CGeneralEffect.h"
#include "ai/framework/CMaggotShootEffect.h"
#include "ai/framework/CWhipEffect.h"
#include "common/draw2d/AnimObject2D.h"

#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class GeneralEffect : public test::EffectTest
{
protected:
    static int playing(const CGeneralEffect& effect)
    {
        int n = 0;
        for (int i = 0; i < effect.GetPoolSize(); ++i)
            n += effect.GetSlot(i)->m_playing ? 1 : 0;
        return n;
    }
};

// Nine requests within one animation's length show eight puffs: the ninth
// finds slot 0 busy and is dropped, and the cursor stays.
TEST_F(GeneralEffect, NinePlaysWithinOneAnimationShowEightPuffs)
{
    CGeneralEffect* smoke = push<CGeneralEffect>(CEffect::TQ_EFFECT_SMOKE);
    ASSERT_NE(smoke, nullptr);
    // The nine rounds advance time by 90 ms in all, well inside an animation of about 937.5 ms, so
    // slot 0 still plays when i is 8. The eight accepted requests have taken the cursor round from
    // 7 to 0.
    for (int i = 0; i < 9; ++i) {
        smoke->Play(10.0f * i, 20.0f, 0.0f, i & 1);
        Effects.Update(10.0f);
    }
    EXPECT_EQ(playing(*smoke), 8);
    EXPECT_EQ(smoke->m_next, 0);
    EXPECT_EQ(smoke->GetSlot(0)->m_pos.X, 0.0f) << "the first puff is not moved by the ninth";
    EXPECT_EQ(smoke->GetSlot(7)->m_pos, vuz::core::vector3df(70.0f, 20.0f, 0.0f));
    EXPECT_EQ(smoke->GetSlot(7)->m_drawFlags & 1, 1) << "bit 0 mirrors";
    EXPECT_EQ(smoke->GetSlot(6)->m_drawFlags & 1, 0);

    // Once they have ended the slots are idle, invisible and rewound, and
    // the ring takes requests again.
    Effects.Update(test::effectAnimMs());
    // Slot 7 started last, so one more full animation length ends even that one.
    EXPECT_EQ(playing(*smoke), 0);
    EXPECT_FALSE(smoke->m_bActive);
    EXPECT_FALSE(smoke->GetSlot(3)->m_visible);
    EXPECT_FALSE(smoke->GetSlot(3)->HasEnded());
    smoke->Play(5.0f, 5.0f, 0.0f, 0);
    EXPECT_TRUE(smoke->m_bActive);
    EXPECT_EQ(smoke->m_next, 1);
    EXPECT_EQ(smoke->GetSlot(0)->m_pos.X, 5.0f);
}

TEST_F(GeneralEffect, SetScaleScalesEverySlot)
{
    CGeneralEffect* dust = push<CGeneralEffect>(CEffect::TQ_EFFECT_DUST);
    ASSERT_NE(dust, nullptr);
    // Unequal factors would show X and Y being swapped.
    dust->SetScale(0.5f, 2.0f);
    for (int i = 0; i < CGeneralEffect::POOL_SIZE; ++i) {
        EXPECT_FLOAT_EQ(dust->GetSlot(i)->GetRenderFX()->GetScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(dust->GetSlot(i)->GetRenderFX()->GetScaleY(), 2.0f);
    }
}

// One-slot effects drop a request while they play; only the snowman's flash
// restarts in place.
TEST_F(GeneralEffect, OneSlotEffectsDropRequestsWhilePlaying)
{
    CMaggotShootEffect* maggot = push<CMaggotShootEffect>(CEffect::TQ_EFFECT_MAGGOT_SHOOT);
    CWhipEffect* whip = push<CWhipEffect>(CEffect::TQ_EFFECT_WHIP);
    CWhipEffect* flash = push<CWhipEffect>(CEffect::TQ_EFFECT_SNOWMAN_WHIP);
    ASSERT_TRUE(maggot && whip && flash);
    maggot->Play(1.0f, 2.0f, 0.0f, 0);
    whip->Play(1.0f, 2.0f, 0.0f, 0);
    flash->Play(1.0f, 2.0f, 0.0f, 0);
    // 300 ms is about a third of the animation, so all three still play when the second requests
    // arrive.
    Effects.Update(300.0f);
    maggot->Play(50.0f, 50.0f, 0.0f, 0);
    whip->Play(50.0f, 50.0f, 0.0f, 0);
    flash->Play(50.0f, 50.0f, 0.0f, 0);
    EXPECT_EQ(maggot->GetSlot(0)->m_pos.X, 1.0f);
    EXPECT_EQ(whip->m_sprite->m_pos.X, 1.0f);
    EXPECT_GE(whip->m_sprite->m_animTime, 300.0f);
    // The restart rewinds the time only; the new position 50 is ignored.
    EXPECT_EQ(flash->m_sprite->m_pos.X, 1.0f);
    EXPECT_EQ(flash->m_sprite->m_animTime, 0.0f) << "restarted";

    Effects.Update(test::effectAnimMs());
    EXPECT_FALSE(whip->m_bActive);
    EXPECT_FALSE(whip->m_sprite->m_visible);
    EXPECT_FALSE(maggot->m_bActive);
}

} // namespace
