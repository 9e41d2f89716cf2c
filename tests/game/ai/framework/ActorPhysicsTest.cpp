/*
 * Tests the Box2D body an actor puts into the physics world. InitActorColBox() prepares the shape
 * definition, CreatePhysics() builds body and shape from it, and DestroyPhysics() takes them out
 * again; the calls need that order. The actor keeps the definition between rounds, while body and
 * shape belong to one stay in the world.
 */
#include "ai/framework/CActor.h"

#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ActorPhysics : public testing::Test
{
protected:
    // No gravity and no sleeping, and no test steps the world. It is declared before the actor, so
    // it is destroyed after it.
    b2World world{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    test::TaggedActor actor;
};

TEST_F(ActorPhysics, TheDefaultShapeIsASensorCircleAboveThePosition)
{
    actor.InitActorColBox();
    ASSERT_NE(actor.m_shapeDef, nullptr);
    ASSERT_EQ(actor.m_shapeDef->type, b2compat::e_circleShape);
    const b2CircleDef& circle = *static_cast<b2CircleDef*>(actor.m_shapeDef);
    EXPECT_EQ(circle.radius, 20.0f);
    EXPECT_EQ(circle.localPosition.x, 0.0f);
    // Y grows downwards, so the circle's centre is 12 above the actor's position and the circle
    // spans -32 to 8.
    EXPECT_EQ(circle.localPosition.y, -12.0f);
    EXPECT_EQ(circle.density, 1.0f);
    EXPECT_TRUE(circle.isSensor);
    // The library's defaults stay.
    EXPECT_FLOAT_EQ(circle.friction, 0.2f);
    EXPECT_EQ(circle.filter.categoryBits, 1);
    EXPECT_EQ(circle.filter.maskBits, 0xFFFF);

    // Prepared again before every activation: the same definition, reset.
    b2ShapeDef* first = actor.m_shapeDef;
    static_cast<b2CircleDef*>(first)->radius = 3.0f;
    actor.InitActorColBox();
    // Reusing the definition matters because the actor owns it: a new one for each activation
    // would leak the old one unless that were deleted first.
    EXPECT_EQ(actor.m_shapeDef, first);
    EXPECT_EQ(static_cast<b2CircleDef*>(first)->radius, 20.0f);
}

TEST_F(ActorPhysics, TheBodyStandsAtTheActorAndItsShapeKnowsItsOwner)
{
    actor.SetPosition(300.0f, 200.0f, 0.0f);
    actor.InitActorColBox();
    actor.CreatePhysics(&world);
    ASSERT_NE(actor.m_body, nullptr);
    ASSERT_NE(actor.m_shape, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 1);
    EXPECT_EQ(actor.m_body->GetPosition().x, 300.0f);
    EXPECT_EQ(actor.m_body->GetPosition().y, 200.0f);
    EXPECT_EQ(actor.m_body->GetAngle(), 0.0f);
    EXPECT_TRUE(actor.m_body->IsBullet());
    EXPECT_TRUE(actor.m_body->IsFixedRotation());
    // In this version of Box2D a body without mass is static. The mass comes from the shape's
    // density of 1; with density 0 the body would not move.
    EXPECT_FALSE(actor.m_body->IsStatic()) << "its shape gave it mass";
    EXPECT_GT(actor.m_body->GetMass(), 0.0f);
    EXPECT_EQ(actor.m_body->GetUserData(), static_cast<void*>(&actor));

    EXPECT_TRUE(actor.m_shape->IsSensor());
    // The shape leads back to its actor through m_shapeProperties, a member of the actor, so the
    // actor must not go away while its shape is in the world.
    EXPECT_EQ(actor.m_shape->GetUserData(), &actor.m_shapeProperties);
    EXPECT_EQ(actor.m_shapeProperties.m_owner, &actor);
    EXPECT_EQ(actor.m_shapeProperties.m_direction, 0);
    EXPECT_EQ(actor.m_shapeProperties.m_damage, 0);
    const b2CircleShape* circle = static_cast<b2CircleShape*>(actor.m_shape);
    EXPECT_EQ(circle->GetRadius(), 20.0f);
    EXPECT_EQ(circle->GetLocalPosition().y, -12.0f);

    actor.DestroyPhysics(&world);
    // Both pointers are cleared, which lets the second call below find nothing to destroy.
    EXPECT_EQ(actor.m_body, nullptr);
    EXPECT_EQ(actor.m_shape, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
    // Twice, or without a world, is harmless.
    actor.DestroyPhysics(&world);
    actor.CreatePhysics(nullptr);
    EXPECT_EQ(actor.m_body, nullptr);
}

TEST_F(ActorPhysics, AnotherKindOfShapeIsLeftToItsClass)
{
    // A definition the base cannot adjust keeps what the class gave it.
    struct OtherDef : b2ShapeDef
    {
        // Changes the type alone. The density keeps the library's default of 0, where a circle
        // would get 1, so a base that touched this definition would show.
        OtherDef() { type = b2compat::e_polygonShape; }
    };
    // The actor takes over the definition; the test does not delete it.
    actor.m_shapeDef = new OtherDef();
    actor.InitActorColBox();
    EXPECT_EQ(actor.m_shapeDef->type, b2compat::e_polygonShape);
    EXPECT_EQ(actor.m_shapeDef->density, 0.0f);
}

} // namespace
