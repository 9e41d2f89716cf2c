#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/wall/CWall.h"

#include "game/ai/elect/ElectTestSupport.h"
#include "game/ai/elect/fan/ElectFanSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace fan_and_wall_test {

// A fan at (X, Y) blowing 300 px straight up and the electric world's own
// wall standing in its wind 150 px above it.
class FanAndWall : public test::ElectTest
{
protected:
    // No gravity and no sleeping bodies; the world is there to hold the wall's shape.
    FanAndWall() : World(b2AABB(), b2Vec2(0.0f, 0.0f), false) {}

    void SetUp() override
    {
        ElectTest::SetUp();
        writeClassSprite(test::ELECT_FAN_SPRITE, test::electFanSprite());
        writeClassSprite(test::FAN_STREAK_SPRITE, test::fanStreakSprite());
        std::vector<short> fan = record(CElectFan::CLASS_ID, X, Y);
        fan[CElectFan::RECORD_ANGLE] = 0;
        fan[CElectFan::RECORD_SPEED] = 2000;
        fan[CElectFan::RECORD_RANGE] = 300;
        fan[CElectFan::RECORD_RUN] = 1;
        Fan = make<CElectFan>(fan);
        std::vector<short> wall = record(CWall::CLASS_ID, X, Y - 150);
        wall[CActor::RECORD_SEESAW_ANGLE] = 0;
        Wall = make<CWall>(wall);
        ASSERT_TRUE(Fan && Wall);
        levelActivate(*Fan);
        levelActivate(*Wall);
        Wall->CreatePhysics(&World);
        ASSERT_NE(Wall->m_shape, nullptr);
    }

    void TearDown() override
    {
        // The shape has to leave the world while the wall still exists.
        Wall->DestroyPhysics(&World);
        Fan.reset();
        Wall.reset();
        ElectTest::TearDown();
    }

    // The wind touching the wall's lower face.
    void touchWall()
    {
        b2ContactPoint point;
        point.shape1 = Fan->m_shape;
        point.shape2 = Wall->m_shape;
        point.position = b2Vec2(static_cast<float>(X), static_cast<float>(Y - 90));
        // In Box2D the normal points from shape1 to shape2, here up from the fan to the wall, and
        // a negative separation means they overlap.
        point.normal = b2Vec2(0.0f, -1.0f);
        point.separation = -1.0f;
        Fan->CheckCollision(Wall->m_shape, &point);
    }

    b2World World;
    std::unique_ptr<CElectFan> Fan;
    std::unique_ptr<CWall> Wall;
};

TEST_F(FanAndWall, AStandingWallCutsTheWindAndItsBreakGivesItBack)
{
    test::MechanismHero& above = hero(static_cast<float>(X), static_cast<float>(Y - 200));
    touchWall();
    EXPECT_TRUE(Fan->m_bBlocked);
    // The contact is 90 px away and half the wind is 45 px wide: the root of 8100 - 2025 is about
    // 77.94, less the fan's 40 leaves 37.94.
    EXPECT_NEAR(Fan->m_fRange, std::sqrt(90.0f * 90.0f - 45.0f * 45.0f) - 40.0f, 0.01f);
    levelFrame(*Fan);
    EXPECT_TRUE(above.Messages.empty()) << "no wind past the wall";

    // Two blasts short of its HP leave it standing, one of them all breaks it.
    test::TaggedActor blast(TQ_MESSAGE_TAG_BOMB_CAPACITOR);
    for (int damage : {60, 60}) {
        Wall->AddAttacker(&blast, damage, 0);
        levelFrame(*Wall);
        levelFrame(*Fan);
        // Touching again after each blast checks that a damaged wall keeps its hold on the wind.
        touchWall();
        EXPECT_TRUE(Fan->m_bBlocked) << damage;
    }
    EXPECT_TRUE(above.Messages.empty());
    Wall->AddAttacker(&blast, CWall::FULL_HP, 0);
    levelFrame(*Wall);
    ASSERT_TRUE(Wall->IsDead());
    // This single update must drop the block, restore the range and blow the hero, who then holds
    // exactly one message.
    levelFrame(*Fan);
    EXPECT_FALSE(Fan->m_bBlocked);
    EXPECT_EQ(Fan->m_fRange, 300.0f);
    ASSERT_EQ(above.Messages.size(), 1u);
    EXPECT_EQ(above.Messages[0].sender, static_cast<CActor*>(Fan.get()));
    touchWall();
    EXPECT_FALSE(Fan->m_bBlocked) << "a broken wall cuts nothing";
}

} // namespace fan_and_wall_test
