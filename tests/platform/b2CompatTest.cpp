#include "b2Compat.h"

#include <gtest/gtest.h>

namespace {

class Box2DCompat : public testing::Test
{
protected:
    b2AABB bounds()
    {
        b2AABB box;
        box.lowerBound.Set(-1000000.0f, -1000000.0f);
        box.upperBound.Set(1000000.0f, 1000000.0f);
        return box;
    }

    b2World world{bounds(), b2Vec2(0.0f, 0.0f), false};
};

TEST_F(Box2DCompat, ABodyWithoutMassIsFixedUntilItsShapesGiveItSome)
{
    b2BodyDef def;
    def.position.Set(10.0f, -20.0f);
    def.angle = 0.5f;
    int owner = 0;
    def.userData = &owner;
    b2Body* body = world.CreateBody(&def);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(body->GetUserData(), &owner);
    EXPECT_EQ(body->GetPosition().x, 10.0f);
    EXPECT_EQ(body->GetPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    EXPECT_EQ(body->GetWorld(), &world);

    b2CircleDef light;
    light.radius = 4.0f;
    body->CreateShape(&light);
    body->SetMassFromShapes();
    EXPECT_TRUE(body->IsStatic()) << "no density, no mass";

    b2CircleDef heavy;
    heavy.radius = 4.0f;
    heavy.density = 2.0f;
    body->CreateShape(&heavy);
    body->SetMassFromShapes();
    EXPECT_FALSE(body->IsStatic());
    EXPECT_GT(body->GetMass(), 0.0f);

    body->SetLinearVelocity(b2Vec2(3.0f, -4.0f));
    EXPECT_EQ(body->GetLinearVelocity().x, 3.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, -4.0f);
    EXPECT_TRUE(body->SetXForm(b2Vec2(-7.0f, 8.0f), 0.25f));
    EXPECT_EQ(body->GetPosition().x, -7.0f);
    EXPECT_EQ(body->GetPosition().y, 8.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.25f);
}

TEST_F(Box2DCompat, ACircleShapeKeepsItsDefinition)
{
    b2BodyDef def;
    def.isBullet = true;
    def.fixedRotation = true;
    def.allowSleep = false;
    b2Body* body = world.CreateBody(&def);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FALSE(body->IsAllowSleeping());

    b2CircleDef circle;
    circle.radius = 20.0f;
    circle.localPosition.Set(1.0f, -12.0f);
    circle.friction = 0.7f;
    circle.restitution = 0.1f;
    circle.density = 1.0f;
    circle.isSensor = true;
    circle.filter.categoryBits = 0x10;
    circle.filter.maskBits = 0x0F;
    circle.filter.groupIndex = -2;
    int data = 0;
    circle.userData = &data;
    b2Shape* shape = body->CreateShape(&circle);
    ASSERT_NE(shape, nullptr);
    body->SetMassFromShapes();
    EXPECT_TRUE(body->IsBullet()) << "only a moving body can be a bullet";

    EXPECT_EQ(shape->GetType(), b2compat::e_circleShape);
    EXPECT_EQ(shape->GetBody(), body);
    EXPECT_EQ(shape->GetUserData(), &data);
    EXPECT_TRUE(shape->IsSensor());
    EXPECT_FLOAT_EQ(shape->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(shape->GetRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(shape->GetDensity(), 1.0f);
    EXPECT_EQ(shape->GetFilterData().categoryBits, 0x10);
    EXPECT_EQ(shape->GetFilterData().maskBits, 0x0F);
    EXPECT_EQ(shape->GetFilterData().groupIndex, -2);
    const b2CircleShape* made = static_cast<b2CircleShape*>(shape);
    EXPECT_EQ(made->GetRadius(), 20.0f);
    EXPECT_EQ(made->GetLocalPosition().x, 1.0f);
    EXPECT_EQ(made->GetLocalPosition().y, -12.0f);
    EXPECT_EQ(body->GetShapeList(), shape);

    body->DestroyShape(shape);
    EXPECT_EQ(body->GetShapeList(), nullptr);
    EXPECT_EQ(body->CreateShape(nullptr), nullptr);
}

TEST_F(Box2DCompat, BodiesAreListedUntilDestroyedAndTheWorldTakesTheRest)
{
    b2BodyDef def;
    b2Body* a = world.CreateBody(&def);
    b2Body* b = world.CreateBody(&def);
    b2Body* c = world.CreateBody(&def);
    EXPECT_EQ(world.GetBodyCount(), 3);
    world.DestroyBody(b);
    EXPECT_EQ(world.GetBodyCount(), 2);
    int listed = 0;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        EXPECT_TRUE(body == a || body == c);
        ++listed;
    }
    EXPECT_EQ(listed, 2);

    // A body of another world is not this world's to destroy.
    b2World other(bounds(), b2Vec2(0.0f, 0.0f), false);
    world.DestroyBody(other.CreateBody(&def));
    EXPECT_EQ(other.GetBodyCount(), 1);
    world.DestroyBody(nullptr);
    EXPECT_EQ(world.GetWorldAABB().upperBound.x, 1000000.0f);

    b2CircleDef circle;
    a->CreateShape(&circle);
    // The worlds delete what is left in them.
}

} // namespace
