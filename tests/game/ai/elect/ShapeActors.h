#pragma once

// Shapes that the electric actors meet in the physics world, in tests: a box
// of level ground (owned by nobody) or of an actor of a given kind, made in
// a world of the test's own, and the contact the world hands an actor.

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"

#include "game/ai/framework/ActorTestSupport.h"

#include "b2Compat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

class ShapeWorld
{
public:
    ShapeWorld() : World(b2AABB(), b2Vec2(0.0f, 0.0f), false) {}
    ~ShapeWorld()
    {
        for (CActor* actor : Shaped)
            actor->DestroyPhysics(&World);
    }
    ShapeWorld(const ShapeWorld&) = delete;
    ShapeWorld& operator=(const ShapeWorld&) = delete;

    // An actor of that kind at (x, y) whose shape is the box left..right x
    // top..bottom relative to it; with `ground` the shape is level ground.
    TaggedActor& box(float x, float y, float left, float top, float right, float bottom,
                     TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_DOG, bool ground = false)
    {
        Actors.emplace_back(new TaggedActor(tag));
        TaggedActor& actor = *Actors.back();
        actor.SetPosition(x, y, 0.0f);
        give(actor, left, top, right, bottom, ground);
        return actor;
    }

    // The actor, where it stands, gets that box as its shape.
    void give(CActor& actor, float left, float top, float right, float bottom, bool ground = false)
    {
        b2PolygonDef* polygon = new b2PolygonDef();
        polygon->vertexCount = 4;
        polygon->vertices[0].Set(left, top);
        polygon->vertices[1].Set(right, top);
        polygon->vertices[2].Set(right, bottom);
        polygon->vertices[3].Set(left, bottom);
        polygon->isSensor = true;
        polygon->filter.categoryBits = ground ? static_cast<std::uint16_t>(PHY_BOX_TYPE_GROUND) : 1;
        delete actor.m_shapeDef;
        actor.m_shapeDef = polygon;
        actor.CreatePhysics(&World);
        if (ground)
            actor.m_shapeProperties.m_owner = nullptr;
        Shaped.push_back(&actor);
    }

    // Level ground whose top edge lies at y, from x - 500 to x + 500.
    b2Shape* ground(float x, float y) { return box(x, y, -500.0f, 0.0f, 500.0f, 100.0f, TQ_MESSAGE_TAG_DOG, true).m_shape; }

    // The contact the world reports to `actor` with the shape, at that world
    // point.
    static void touch(CActor& actor, b2Shape* shape, float x = 0.0f, float y = 0.0f)
    {
        b2ContactPoint point;
        point.shape1 = actor.m_shape;
        point.shape2 = shape;
        point.position = b2Vec2(x, y);
        point.normal = b2Vec2(0.0f, 1.0f);
        point.separation = -1.0f;
        actor.CheckCollision(shape, &point);
    }

    b2World World;
    std::vector<std::unique_ptr<TaggedActor>> Actors;
    // Every actor given a shape here; each must outlive this world.
    std::vector<CActor*> Shaped;
};

} // namespace test
