/*
 * Checks the switch in a slide platform's record and the shape of its body. A switch of zero takes
 * the platform out of play at Init, and Reset must keep it out while clearing the state gathered
 * in play. The body is a five-cornered roof worked out from the collision box, not the box itself.
 */
#include "ai/framework/mechanisms/CSlidePlatform.h"

#include "ai/framework/Physics.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

namespace {

const float PLATFORM_X = 600.0f;
const float PLATFORM_Y = 300.0f;

// Its collision box (0, 0)..(100, 80) hangs right and below its position.
contentgen::SpriteData platformSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"platform.bmp", 128, 128}};
    s.Modules = {test::spriteModule(0, 100, 80)};
    s.Frames = {test::boxFrame(0, {0, 0, 100, 80})};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {test::twoStepAnim(0)};
    return s;
}

class SlidePlatform : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite("data/2d/lv_thron/thorn_platform.bsprite", platformSprite());
        // The level is centred on the platform, so being out of view cannot be why CheckActivate
        // refuses.
        level.Centre = vuz::core::vector2df(PLATFORM_X, PLATFORM_Y);
    }

    void init(CSlidePlatform& platform, int activate)
    {
        std::vector<short> fields = record(102, static_cast<int>(PLATFORM_X), static_cast<int>(PLATFORM_Y), 0);
        fields[CActor::RECORD_SLIDE_PLATFORM_ACTIVATE] = static_cast<short>(activate);
        ASSERT_TRUE(platform.Init(fields.data()));
    }

    test::FakeLevel level;
};

TEST_F(SlidePlatform, OnlyASwitchOfZeroRemovesItForGood)
{
    struct Case
    {
        int activate;
        bool present;
    };
    // Both -1 and 1 keep the platform, so the test is for zero and not for a positive value.
    const Case cases[] = {{-1, true}, {1, true}, {0, false}};
    for (const Case& c : cases) {
        CSlidePlatform platform;
        init(platform, c.activate);
        EXPECT_EQ(platform.m_visible, c.present) << c.activate;
        EXPECT_EQ(platform.m_playing, c.present) << c.activate;
        EXPECT_EQ(platform.m_bRemoved, !c.present) << c.activate;
        EXPECT_EQ(platform.CheckActivate(PLATFORM_X, PLATFORM_Y), c.present) << c.activate;

        // A level reset keeps a switched-off platform out.
        platform.m_boundActor = &platform;
        // Speed, bound actor and arming are all changed by hand to give Reset something to clear;
        // a platform that is present must be ready to activate again afterwards.
        platform.SetV(3.0f, 4.0f);
        platform.m_bActivateArmed = false;
        platform.Reset();
        EXPECT_EQ(platform.m_bRemoved, !c.present) << c.activate;
        EXPECT_EQ(platform.CheckActivate(PLATFORM_X, PLATFORM_Y), c.present) << c.activate;
        EXPECT_EQ(platform.m_boundActor, nullptr);
        EXPECT_EQ(platform.GetV().X, 0.0f);
        platform.m_pSprite.reset();
    }
}

// The box is 100 x 80. Its top is lowered by 10, which leaves 70: the sides start at 10 + 17.5 =
// 27.5, cut to 27, and the apex is at 10 - 5 = 5. The bottom edge is drawn in by a quarter of the
// width on each side, from 25 to 75.
TEST_F(SlidePlatform, ItsBodyIsARoofOverItsCollisionBox)
{
    CSlidePlatform platform;
    init(platform, 1);
    platform.Activate();
    EXPECT_FALSE(platform.IsAutoAimingTarget(0));
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    platform.CreatePhysics(&world);
    ASSERT_NE(platform.m_shape, nullptr);
    EXPECT_EQ(platform.m_body->GetPosition().x, PLATFORM_X);
    // t' = 10: the sides at 10 + 70 / 4, the apex at 10 - 70 / 14, truncated.
    EXPECT_EQ(test::cornersOf(platform.m_shape), test::sorted({{0, 27}, {50, 5}, {100, 27}, {75, 80}, {25, 80}}));
    EXPECT_TRUE(platform.m_shape->IsSensor());
    EXPECT_EQ(platform.m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_SLIDE_DOWN);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(platform.m_shape->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_owner, &platform);
    EXPECT_EQ(properties->m_damage, 0);
    // The world is local to the test, so the body goes back to it before both are destroyed.
    platform.DestroyPhysics(&world);
    platform.m_pSprite.reset();
}

} // namespace
