/*
 * Checks that a wall's physics box comes from the width and height in its record and is centred on
 * its position, and that a size of zero or less leaves it without a shape. The build helper takes
 * a wall through Init, Activate and CreatePhysics, in that order, and the tests then read the
 * shape.
 */
#include "ai/framework/mechanisms/CLucencyWall.h"

#include "ai/framework/Physics.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The frame is 20 x 30, far from the 200 x 600 of the wall tested, so a box built from the sprite
// would not pass for one built from the record.
contentgen::SpriteData smallSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"tentacle.bmp", 32, 32}};
    s.Modules = {test::spriteModule(0, 20, 30)};
    s.Frames = {test::boxFrame(0, {-10, -30, 10, 0})};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {test::twoStepAnim(0)};
    return s;
}

class LucencyWall : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite("data/2d/lv_thron/tentacle.bsprite", smallSprite());
    }

    // A wall of that size at (600, 300), its body made.
    void build(CLucencyWall& wall, int width, int height)
    {
        std::vector<short> fields = record(101, 600, 300, -1);
        fields[CActor::RECORD_LUCENCYWALL_WIDTH] = static_cast<short>(width);
        fields[CActor::RECORD_LUCENCYWALL_HEIGHT] = static_cast<short>(height);
        ASSERT_TRUE(wall.Init(fields.data()));
        wall.Activate();
        wall.CreatePhysics(&world);
    }

    test::FakeLevel level;
    b2World world{b2AABB(), b2Vec2(0.0f, 0.0f), false};
};

// Half of 200 x 600 on each side of (600, 300): corners at -100 and 100 across, -300 and 300 down,
// relative to the body.
TEST_F(LucencyWall, ItsStopBoxIsCentredOnItsPositionAtTheRecordsSize)
{
    CLucencyWall wall;
    build(wall, 200, 600);
    EXPECT_EQ(wall.m_width, 200.0f);
    EXPECT_EQ(wall.m_height, 600.0f);
    EXPECT_TRUE(wall.m_visible);
    ASSERT_NE(wall.m_shape, nullptr);
    EXPECT_EQ(wall.m_body->GetPosition().x, 600.0f);
    EXPECT_EQ(wall.m_body->GetPosition().y, 300.0f);
    EXPECT_EQ(test::cornersOf(wall.m_shape), test::sorted({{-100, -300}, {100, -300}, {100, 300}, {-100, 300}}));
    EXPECT_TRUE(wall.m_shape->IsSensor());
    EXPECT_EQ(wall.m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_STOP_X);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(wall.m_shape->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_owner, &wall);
    EXPECT_EQ(properties->m_damage, 0);
    wall.DestroyPhysics(&world);
    EXPECT_EQ(world.GetBodyCount(), 0);
    wall.m_pSprite.reset();
}

TEST_F(LucencyWall, ASizeOfNothingMakesNoShape)
{
    // Zero and negative are tried on each axis while the other stays valid, so one bad side is
    // enough to leave the shape out.
    const int sizes[][2] = {{0, 600}, {200, 0}, {-200, 600}, {200, -600}};
    for (const auto& size : sizes) {
        CLucencyWall wall;
        build(wall, size[0], size[1]);
        EXPECT_EQ(wall.m_shape, nullptr) << size[0] << " x " << size[1];
        // Called without a shape too, and must still leave no body behind in the world.
        wall.DestroyPhysics(&world);
        wall.m_pSprite.reset();
    }
    EXPECT_EQ(world.GetBodyCount(), 0);
}

} // namespace
