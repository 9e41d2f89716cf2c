#pragma once

// Contacts in tests as the physics world hands them to an actor: a shape of
// level ground (owned by no actor, of the ground's category) and another
// actor's shape (of an actor body's category unless asked), in a world of
// their own.

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"

#include "game/ai/framework/ActorTestSupport.h"

#include "b2Compat.h"

#include <cstdint>

namespace test {

class GroundContacts
{
public:
    explicit GroundContacts(std::uint16_t otherCategory = 1) : World(b2AABB(), b2Vec2(0.0f, 0.0f), false)
    {
        for (TaggedActor* box : {&Ground, &Other}) {
            box->InitActorColBox();
            box->m_shapeDef->filter.categoryBits =
                box == &Ground ? static_cast<std::uint16_t>(PHY_BOX_TYPE_GROUND) : otherCategory;
            box->CreatePhysics(&World);
        }
        Ground.m_shapeProperties.m_owner = nullptr;
    }
    ~GroundContacts()
    {
        Ground.DestroyPhysics(&World);
        Other.DestroyPhysics(&World);
    }
    GroundContacts(const GroundContacts&) = delete;
    GroundContacts& operator=(const GroundContacts&) = delete;

    // The actor touches the ground (or the other actor) with the normal
    // (0, ny) pointing from it to the actor, at that separation.
    void touch(CActor& actor, float ny, float separation = -4.0f, bool ground = true)
    {
        b2Shape* shape = ground ? Ground.m_shape : Other.m_shape;
        b2ContactPoint point;
        point.shape1 = actor.m_shape;
        point.shape2 = shape;
        point.normal = b2Vec2(0.0f, ny);
        point.separation = separation;
        actor.CheckCollision(shape, &point);
    }

    b2World World;
    TaggedActor Ground;
    TaggedActor Other;
};

} // namespace test
