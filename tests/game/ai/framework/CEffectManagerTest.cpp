#include "ai/framework/CBigShootEffect.h"
#include "ai/framework/CBubblesEffect.h"
#include "ai/framework/CDogHPBonusEffect.h"
#include "ai/framework/CGeneralEffect.h"
#include "ai/framework/CMaggotShootEffect.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/CStoneEffect.h"
#include "ai/framework/CTyreEffect.h"
#include "ai/framework/CWhipEffect.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"

#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>

namespace {

class EffectManager : public test::EffectTest
{
};

// Every kind of the table is built by its class, with its sprite file and
// animation; the numbers without a class are refused and stay null.
TEST_F(EffectManager, PushesEveryKindWithItsClassAndRefusesTheOthers)
{
    struct Case
    {
        int kind;
        const std::type_info& type;
    };
    const Case cases[] = {
        {1, typeid(CWhipEffect)},        {2, typeid(CGeneralEffect)},     {3, typeid(CShootEffect)},
        {4, typeid(CGeneralEffect)},     {6, typeid(CDogHPBonusEffect)},  {7, typeid(CTyreEffect)},
        {8, typeid(CShootEffect)},       {9, typeid(CWhipEffect)},        {11, typeid(CGeneralEffect)},
        {13, typeid(CGeneralEffect)},    {14, typeid(CGeneralEffect)},    {15, typeid(CBubblesEffect)},
        {16, typeid(CStoneEffect)},      {17, typeid(CMaggotShootEffect)}, {18, typeid(CGeneralEffect)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Effects.Push(c.kind)) << c.kind;
        CEffect* effect = Effects.GetEffect(c.kind);
        ASSERT_NE(effect, nullptr) << c.kind;
        EXPECT_EQ(typeid(*effect), c.type) << c.kind;
        EXPECT_EQ(effect->m_type, c.kind);
        EXPECT_FALSE(effect->m_bActive);
    }
    EXPECT_EQ(Effects.GetEffectCount(), 15u);
    EXPECT_TRUE(Effects.Push(2)) << "a kind present stays one";
    EXPECT_EQ(Effects.GetEffectCount(), 15u);

    for (int kind : {0, 10, 12, 19, -1}) {
        EXPECT_FALSE(Effects.Push(kind)) << kind;
        EXPECT_EQ(Effects.GetEffect(kind), nullptr) << kind;
    }
    EXPECT_EQ(Effects.GetEffectCount(), 15u);

    // The pickup sparkle plays the bonus sheet's animation 6; dust 2 the dust.
    const CGeneralEffect* sparkle = static_cast<CGeneralEffect*>(Effects.GetEffect(4));
    EXPECT_EQ(sparkle->m_anim, 6);
    EXPECT_EQ(sparkle->GetSlot(0)->GetASpritePtr()->GetSpriteName(), "data/2d/lv_common/bonus.bsprite");
    const CGeneralEffect* dust = static_cast<CGeneralEffect*>(Effects.GetEffect(18));
    EXPECT_EQ(dust->GetSlot(0)->GetASpritePtr()->GetSpriteName(), "data/2d/lv_common/effect_dust.bsprite");
    EXPECT_EQ(static_cast<CWhipEffect*>(Effects.GetEffect(9))->m_sprite->m_curAnim, 1);
    EXPECT_EQ(static_cast<CMaggotShootEffect*>(Effects.GetEffect(17))->GetPoolSize(), 1);
}

// A sprite file that is missing fails the push, which adds nothing and asks
// nothing fatal of the loader.
TEST_F(EffectManager, AMissingSpriteFailsThePushAndAddsNothing)
{
    for (const char* file : {"data/2d/lv_common/effect_smoke.bsprite", "data/2d/lv_scrapvale/tyres.bsprite",
                             "data/2d/lv_common/bonus.bsprite", "data/2d/lv_underwater/bubble.bsprite"})
        ASSERT_EQ(std::remove(file), 0) << file;
    for (int kind : {2, 4, 6, 7, 15}) {
        EXPECT_FALSE(Effects.Push(kind)) << kind;
        EXPECT_EQ(Effects.GetEffect(kind), nullptr) << kind;
    }
    EXPECT_EQ(Effects.GetEffectCount(), 0u);
    EXPECT_TRUE(Effects.Push(3));
    EXPECT_TRUE(Effects.Push(16)) << "the stone effect loads nothing";

    // A sprite whose picture is missing fails the push too, rather than the
    // program.
    ASSERT_EQ(std::remove("data/2d/lv03/fx.bmp"), 0);
    EXPECT_FALSE(Effects.Push(8));
    EXPECT_FALSE(Effects.Push(9));
    EXPECT_EQ(Effects.GetEffectCount(), 2u);
}

// Reset stops the health particles at once; puffs and sparks finish.
TEST_F(EffectManager, ResetStopsOnlyTheHealthParticles)
{
    CGeneralEffect* smoke = push<CGeneralEffect>(2);
    CShootEffect* sparks = push<CShootEffect>(3);
    CDogHPBonusEffect* particles = push<CDogHPBonusEffect>(6);
    ASSERT_TRUE(smoke && sparks && particles);
    test::BoxPlayer hero(vuz::core::rect<int>(0, 0, 50, 100));
    smoke->Play(100.0f, 100.0f, 0.0f, 0);
    sparks->Play(0, vuz::core::vector2df(100.0f, 100.0f), 0);
    particles->Play(500.0f, 500.0f, 0.0f, &hero);
    particles->Play(500.0f, 500.0f, 0.0f, &hero);

    Effects.Reset();
    EXPECT_TRUE(smoke->m_bActive);
    EXPECT_TRUE(smoke->GetSlot(0)->m_playing);
    EXPECT_TRUE(sparks->m_bActive);
    EXPECT_TRUE(sparks->GetSlot(0)->m_visible);
    EXPECT_FALSE(particles->m_bActive);
    EXPECT_EQ(particles->m_next, 0);
    for (const CDogHPBonusEffect::SParticle& p : particles->m_particles)
        EXPECT_FALSE(p.sprite->m_playing || p.sprite->m_visible);

    // The puff plays on to its end, after which its effect is idle.
    Effects.Update(test::effectAnimMs() / 2.0f);
    EXPECT_TRUE(smoke->m_bActive);
    Effects.Update(test::effectAnimMs());
    EXPECT_FALSE(smoke->m_bActive);
    EXPECT_FALSE(smoke->GetSlot(0)->m_visible);
    EXPECT_FALSE(sparks->m_bActive);
}

// A slot that draws by recording its place in the drawing order.
class OrderedSlot : public AnimObject2D
{
public:
    void Draw() override { Order->push_back(Index); }
    std::vector<int>* Order = nullptr;
    int Index = 0;
};

class RingDrawer : public CStoneEffect
{
public:
    using CEffect::DrawRing;
};

// Drawing starts at the ring's cursor, the oldest request, and goes round
// once; idle (invisible) slots draw nothing.
TEST(EffectRing, DrawingStartsAtTheOldestSlot)
{
    std::vector<int> order;
    OrderedSlot slots[5];
    AnimObject2D* ring[5];
    for (int i = 0; i < 5; ++i) {
        slots[i].Order = &order;
        slots[i].Index = i;
        slots[i].m_visible = i != 4;
        ring[i] = &slots[i];
    }
    RingDrawer::DrawRing(ring, 5, 3);
    EXPECT_EQ(order, (std::vector<int>{3, 0, 1, 2}));
}

} // namespace
