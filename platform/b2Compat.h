#pragma once

// The physics library's 2.0-series interface, which the game is written
// against, on top of the installed 2.4 library. The installed library's own
// names never reach the game: its types live behind this interface, and the
// game sees the 2.0-series names (b2World, b2Body, b2Shape, ...) as aliases of
// the types below. Only what the game calls is offered; it grows with the game.
//
// Units are the game's pixels; no scale is applied.

#include <cstdint>

namespace b2compat {

struct Vec2
{
    Vec2() : x(0.0f), y(0.0f) {}
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    void Set(float x_, float y_)
    {
        x = x_;
        y = y_;
    }

    float x;
    float y;
};

struct AABB
{
    Vec2 lowerBound;
    Vec2 upperBound;
};

struct FilterData
{
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

enum ShapeType
{
    e_unknownShape = -1,
    e_circleShape,
    e_polygonShape,
};

// What every shape is made from; the library's defaults.
struct ShapeDef
{
    virtual ~ShapeDef() {}

    ShapeType type = e_unknownShape;
    void* userData = nullptr;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    FilterData filter;
    bool isSensor = false;

protected:
    ShapeDef() {}
};

struct CircleDef : ShapeDef
{
    CircleDef() { type = e_circleShape; }

    Vec2 localPosition;
    float radius = 1.0f;
};

struct MassData
{
    float mass = 0.0f;
    Vec2 center;
    float I = 0.0f;
};

// A body with zero mass is fixed until SetMassFromShapes finds some.
struct BodyDef
{
    MassData massData;
    void* userData = nullptr;
    Vec2 position;
    float angle = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool allowSleep = true;
    bool isSleeping = false;
    bool fixedRotation = false;
    bool isBullet = false;
};

class Body;

class Shape
{
public:
    virtual ~Shape() {}

    ShapeType GetType() const { return m_type; }
    Body* GetBody() const { return m_body; }
    Shape* GetNext() const { return m_next; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }

    bool IsSensor() const;
    FilterData GetFilterData() const;
    float GetFriction() const;
    float GetRestitution() const;
    float GetDensity() const;

protected:
    friend class Body;
    Shape(Body* body, ShapeType type, void* native, void* userData);

    // The installed library's fixture, opaque here.
    void* m_native;

private:
    Body* m_body;
    Shape* m_next;
    ShapeType m_type;
    void* m_userData;
};

class CircleShape : public Shape
{
public:
    Vec2 GetLocalPosition() const;
    float GetRadius() const;

private:
    friend class Body;
    CircleShape(Body* body, void* native, void* userData) : Shape(body, e_circleShape, native, userData) {}
};

// One point of a touching contact, as the contact listener reports it.
struct ContactPoint
{
    Shape* shape1 = nullptr;
    Shape* shape2 = nullptr;
    Vec2 position;
    Vec2 velocity;
    // From shape1 to shape2.
    Vec2 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
};

class World;

class Body
{
public:
    // Null for a definition of no known kind.
    Shape* CreateShape(const ShapeDef* def);
    void DestroyShape(Shape* shape);
    // Mass and inertia from the shapes' densities; a body with mass moves.
    void SetMassFromShapes();

    // Places the body at once, outside a step.
    bool SetXForm(const Vec2& position, float angle);
    Vec2 GetPosition() const;
    float GetAngle() const;
    void SetLinearVelocity(const Vec2& velocity);
    Vec2 GetLinearVelocity() const;

    float GetMass() const;
    bool IsStatic() const;
    bool IsBullet() const;
    bool IsFixedRotation() const;
    bool IsAllowSleeping() const;

    Shape* GetShapeList() const { return m_shapes; }
    Body* GetNext() const { return m_next; }
    World* GetWorld() const { return m_world; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }

private:
    friend class World;
    Body(World* world, void* native, void* userData);
    ~Body();

    World* m_world;
    // The installed library's body, opaque here.
    void* m_native;
    Body* m_next;
    Body* m_prev;
    Shape* m_shapes;
    void* m_userData;
};

class World
{
public:
    // The 2.4 world has no bounds: the box is kept for the callers that ask.
    World(const AABB& worldAABB, const Vec2& gravity, bool doSleep);
    // Every body and shape still in the world goes with it.
    ~World();

    Body* CreateBody(const BodyDef* def);
    void DestroyBody(Body* body);

    Body* GetBodyList() const { return m_bodies; }
    int GetBodyCount() const { return m_bodyCount; }
    const AABB& GetWorldAABB() const { return m_bounds; }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    AABB m_bounds;
    // The installed library's world, opaque here.
    void* m_native;
    Body* m_bodies;
    int m_bodyCount;
};

} // namespace b2compat

// The 2.0-series names, for the game. The adapter itself sees the installed
// library's names instead.
#ifndef B2COMPAT_NO_GLOBAL_NAMES
typedef b2compat::Vec2 b2Vec2;
typedef b2compat::AABB b2AABB;
typedef b2compat::FilterData b2FilterData;
typedef b2compat::ShapeType b2ShapeType;
typedef b2compat::ShapeDef b2ShapeDef;
typedef b2compat::CircleDef b2CircleDef;
typedef b2compat::MassData b2MassData;
typedef b2compat::BodyDef b2BodyDef;
typedef b2compat::Shape b2Shape;
typedef b2compat::CircleShape b2CircleShape;
typedef b2compat::ContactPoint b2ContactPoint;
typedef b2compat::Body b2Body;
typedef b2compat::World b2World;
#endif
