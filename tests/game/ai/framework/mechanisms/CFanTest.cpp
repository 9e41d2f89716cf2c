/*
 * Checks the two separate areas of a fan. Its collision box decides which heroes get a message
 * from Update, on each frame they overlap it. Its physics shape is a larger transfer box, reaching
 * further right and down, and being inside that alone brings no message. The hero doubles collect
 * what they are sent, so the tests count and read their Messages.
 */
#include "ai/framework/mechanisms/CFan.h"

#include "ai/framework/Physics.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::rect;

const int FAN_X = 1000;
const int FAN_Y = 500;

// A fan at (1000, 500): its collision box is (940, 420)..(1060, 500).
class Fan : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(test::LAB_ELEMENTS, test::labElementsSprite());
        ASSERT_TRUE(fan.Init(test::MechanismTest::record(88, FAN_X, FAN_Y).data()));
        fan.Activate();
        level.Add(first);
        level.Add(second);
    }

    // The sprite is released before the base fixture goes down.
    void TearDown() override
    {
        fan.m_pSprite.reset();
        MechanismTest::TearDown();
    }

    test::MechanismLevel level;
    test::MechanismHero first{0};
    test::MechanismHero second{1};
    CFan fan;
};

TEST_F(Fan, EachHeroOverlappingItsBoxIsToldOnEveryFrame)
{
    ASSERT_EQ(fan.GetActorColBoxInWorld(), rect<int>(940, 420, 1060, 500));
    // The first hero overlaps the bottom right corner by 10 x 20 px, the second the top left
    // corner by a single pixel, (940, 420)..(941, 421); both must be told.
    first.Box = rect<int>(1050, 480, 1070, 520);
    second.Box = rect<int>(930, 410, 941, 421);
    for (int frame = 1; frame <= 3; ++frame) {
        fan.Update();
        // One message more per frame: contact is reported again each time, not just when it
        // begins.
        ASSERT_EQ(first.Messages.size(), static_cast<size_t>(frame));
        ASSERT_EQ(second.Messages.size(), static_cast<size_t>(frame));
    }
    const TQ_MESSAGE_PACK& pack = first.Messages.back();
    EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_FAN) << "the tag the hero's spin looks for";
    EXPECT_EQ(pack.sub, -1);
    EXPECT_EQ(pack.param1, 0);
    EXPECT_EQ(pack.param2, 0);
    EXPECT_EQ(pack.sender, static_cast<void*>(&fan));
}

TEST_F(Fan, AHeroOnlyTouchingItsBoxOrOnlyInItsTransferBoxIsNotTold)
{
    // The world is local, so the fan's body must be destroyed before the test returns.
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    fan.CreatePhysics(&world);
    ASSERT_NE(fan.m_shape, nullptr);

    struct Case
    {
        const char* what;
        rect<int> box;
        bool inTransferBox;
    };
    // In the world the transfer box is (940, 420)..(1180, 680). The first hero's centre, (930,
    // 460), lies left of it; the second's, (990, 520), lies inside although the hero merely
    // touches the collision box at y 500.
    const Case cases[] = {
        {"right edge on the fan's left edge", {920, 440, 940, 480}, false},
        {"top edge on the fan's bottom edge", {980, 500, 1000, 540}, true},
        {"left edge on the fan's right edge", {1060, 440, 1080, 480}, true},
        {"below the fan, inside the transfer box", {1000, 560, 1020, 600}, true},
        {"right of the fan, inside the transfer box", {1100, 440, 1120, 480}, true},
    };
    for (const Case& c : cases) {
        first.Box = c.box;
        // The hero is shared by all cases, so a message left from one would fail the next.
        first.Messages.clear();
        fan.Update();
        EXPECT_TRUE(first.Messages.empty()) << c.what;
        const b2Vec2 centre((c.box.UpperLeftCorner.X + c.box.LowerRightCorner.X) / 2.0f,
                            (c.box.UpperLeftCorner.Y + c.box.LowerRightCorner.Y) / 2.0f);
        EXPECT_EQ(fan.m_shape->TestPoint(centre), c.inTransferBox) << c.what;
    }
    fan.DestroyPhysics(&world);
}

// With the box (-60, -80)..(60, 0), the right side is 2 * 60 + 60 = 180 and the bottom 2 * 0 + 80
// + 100 = 180, while the left and top sides stay where they are.
TEST_F(Fan, ItsTransferBoxGrowsRightByItsWidthAndDownByItsHeightAndAHundred)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    fan.CreatePhysics(&world);
    ASSERT_NE(fan.m_body, nullptr);
    ASSERT_NE(fan.m_shape, nullptr);
    EXPECT_EQ(fan.m_body->GetPosition().x, static_cast<float>(FAN_X));
    EXPECT_EQ(fan.m_body->GetPosition().y, static_cast<float>(FAN_Y));
    ASSERT_EQ(fan.m_shape->GetType(), b2compat::e_polygonShape);
    // (l, t) = (-60, -80), (r, b) = (60, 0): right 2r - l, bottom 2b - t + 100.
    EXPECT_EQ(test::cornersOf(fan.m_shape), test::sorted({{-60, -80}, {180, -80}, {180, 180}, {-60, 180}}));
    EXPECT_TRUE(fan.m_shape->IsSensor());
    EXPECT_EQ(fan.m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_TRANSFER);
    EXPECT_EQ(fan.m_shape->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FLOAT_EQ(fan.m_shape->GetFriction(), 0.2f);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(fan.m_shape->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_owner, &fan) << "the hero's ground rules skip a fan's box by its owner";
    EXPECT_EQ(properties->m_damage, 300);
    EXPECT_EQ(properties->m_direction, 0);

    fan.DestroyPhysics(&world);
    EXPECT_EQ(fan.m_body, nullptr);
    // The fan's body was the only one in this world, so a count of zero shows it was really given
    // back and not just forgotten by the fan.
    EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST_F(Fan, OnceActiveItNeverLeavesAndIsNoTarget)
{
    EXPECT_TRUE(fan.HasCollision());
    // 50000 px away on both axes, and the fan still refuses to go out of play.
    EXPECT_FALSE(fan.CheckInActivate(FAN_X + 50000.0f, FAN_Y + 50000.0f));
    for (int weapon = 0; weapon < 4; ++weapon)
        EXPECT_FALSE(fan.IsAutoAimingTarget(weapon)) << weapon;
}

} // namespace
