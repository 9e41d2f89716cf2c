// What holds the snowman up: level ground pushes it out and stops its fall,
// shapes of actors and shapes that are no ground pass by, and the dying
// snowman falls through everything.

#include "ai/framework/ShapeProperties.h"

#include "SnowmanTestSupport.h"

namespace test {
namespace {

class SnowmanBody : public SnowmanTest
{
protected:
    void TearDown() override
    {
        if (Body)
            World.DestroyBody(Body);
        SnowmanTest::TearDown();
    }

    // A shape of that category, owned by `owner` or level geometry.
    b2Shape* shapeOf(unsigned short category, CActor* owner = nullptr)
    {
        if (!Body) {
            b2BodyDef def;
            Body = World.CreateBody(&def);
        }
        Owned.m_owner = owner;
        b2CircleDef disc;
        disc.radius = 5.0f;
        disc.filter.categoryBits = category;
        disc.userData = owner ? &Owned : nullptr;
        return Body->CreateShape(&disc);
    }

    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    b2Body* Body = nullptr;
    ShapeProperties Owned;
};

TEST_F(SnowmanBody, GroundPushesItOutFloorsStopItsFallAndOtherShapesPassBy)
{
    TaggedActor other;
    struct Case
    {
        const char* what;
        unsigned short category;
        CActor* owner;
        float nx, ny, separation;
        vuz::core::vector2df pos, v;
    };
    // The snowman at (1000, 500) moving at (30, 40); separations are negative.
    const Case cases[] = {
        {"a floor", 2, nullptr, 0.0f, -1.0f, -4.0f, {1000.0f, 496.0f}, {30.0f, 0.0f}},
        {"a slope", 2, nullptr, 0.6f, -0.4f, -5.0f, {1003.0f, 498.0f}, {0.0f, 0.0f}},
        {"a wall", 2, nullptr, -1.0f, 0.0f, -3.0f, {997.0f, 500.0f}, {30.0f, 40.0f}},
        {"a ceiling", 2 | 4, nullptr, 0.0f, 1.0f, -2.0f, {1000.0f, 502.0f}, {30.0f, 40.0f}},
        {"another actor", 2, &other, 0.0f, -1.0f, -4.0f, {1000.0f, 500.0f}, {30.0f, 40.0f}},
        {"no ground", 1, nullptr, 0.0f, -1.0f, -4.0f, {1000.0f, 500.0f}, {30.0f, 40.0f}},
        {"no depth", 2, nullptr, 0.0f, -1.0f, 0.0f, {1000.0f, 500.0f}, {30.0f, 40.0f}},
    };
    for (const Case& c : cases) {
        CSnowMan* snowman = active();
        snowman->SetV(30.0f, 40.0f);
        b2ContactPoint point{};
        b2Shape* shape = shapeOf(c.category, c.owner);
        point.shape1 = shape;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = c.separation;
        snowman->CheckCollision(shape, &point);
        EXPECT_NEAR(snowman->m_pos.X, c.pos.X, 1e-3f) << c.what;
        EXPECT_NEAR(snowman->m_pos.Y, c.pos.Y, 1e-3f) << c.what;
        EXPECT_EQ(snowman->m_v, c.v) << c.what;
    }

    // Dying, it falls through the floor.
    CSnowMan* snowman = active();
    hit(*snowman, WORM_ATTACK_SHOOT, 9);
    frame(*snowman, 0);
    ASSERT_EQ(snowman->GetCurrentState(), CSnowManDie::GetSingletonPtr());
    b2ContactPoint point{};
    b2Shape* floor = shapeOf(2);
    point.shape1 = floor;
    point.normal = b2Vec2(0.0f, -1.0f);
    point.separation = -4.0f;
    snowman->CheckCollision(floor, &point);
    EXPECT_EQ(snowman->m_pos.Y, Y);
    EXPECT_EQ(snowman->m_v.Y, -1000.0f);
}

} // namespace
} // namespace test
