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

// The most vertices a polygon shape may have.
const int MAX_POLYGON_VERTICES = 8;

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

// Vertices in the body's frame: convex, clockwise on the screen (y down),
// as the validity check below asks.
struct PolygonDef : ShapeDef
{
    PolygonDef() { type = e_polygonShape; }

    Vec2 vertices[MAX_POLYGON_VERTICES];
    int vertexCount = 0;
};

// The library's own rule for polygon shapes, checked before the polygon
// reaches it (it would otherwise quietly build a hull): every vertex lies at
// least 0.005 inside every edge it is not on, and no corner is flatter than
// two degrees. Two or fewer vertices pass.
bool IsValidPolygon(const Vec2* vertices, int count);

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
    // Contacts are filtered anew from the next step on.
    void SetFilterData(const FilterData& data);
    // Whether the world point lies inside the shape where its body is now.
    bool TestPoint(const Vec2& point) const;
    // The segment p1 -> p2 (world) against the shape where its body is now,
    // up to maxLambda of its length: on a hit, the fraction in *lambda and
    // the surface normal in *normal. A segment that starts inside the shape
    // hits nothing; a miss leaves the normal (0, 0).
    bool TestSegment(float* lambda, Vec2* normal, const Vec2& p1, const Vec2& p2, float maxLambda) const;
    float GetFriction() const;
    float GetRestitution() const;
    float GetDensity() const;

protected:
    friend class Body;
    friend class World;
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

class PolygonShape : public Shape
{
public:
    int GetVertexCount() const;
    // In the body's frame.
    Vec2 GetVertex(int index) const;

private:
    friend class Body;
    PolygonShape(Body* body, void* native, void* userData) : Shape(body, e_polygonShape, native, userData) {}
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

// What the solver did at one contact point; the game's shapes are sensors,
// so it rarely has anything to say.
struct ContactResult
{
    Shape* shape1 = nullptr;
    Shape* shape2 = nullptr;
    Vec2 position;
    Vec2 normal;
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
};

// Told of every contact point during World::Step: Add for a new point,
// Persist for one that goes on, Remove for one that ended. Sensor contacts
// are reported as well, with their normal and separation.
class ContactListener
{
public:
    virtual ~ContactListener() {}
    virtual void Add(const ContactPoint* point) { (void)point; }
    virtual void Persist(const ContactPoint* point) { (void)point; }
    virtual void Remove(const ContactPoint* point) { (void)point; }
    virtual void Result(const ContactResult* result) { (void)result; }
};

struct Color
{
    Color() {}
    Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// Called at the end of every step for the shapes of the world, in world
// coordinates, while the shape flag is set.
class DebugDraw
{
public:
    enum
    {
        e_shapeBit = 0x0001,
    };

    virtual ~DebugDraw() {}

    void SetFlags(std::uint32_t flags) { m_drawFlags = flags; }
    std::uint32_t GetFlags() const { return m_drawFlags; }

    virtual void DrawPolygon(const Vec2* vertices, int vertexCount, const Color& color) = 0;
    virtual void DrawSolidPolygon(const Vec2* vertices, int vertexCount, const Color& color) = 0;
    virtual void DrawCircle(const Vec2& center, float radius, const Color& color) = 0;
    virtual void DrawSolidCircle(const Vec2& center, float radius, const Vec2& axis, const Color& color) = 0;
    virtual void DrawSegment(const Vec2& p1, const Vec2& p2, const Color& color) = 0;

private:
    std::uint32_t m_drawFlags = 0;
};

class World;

class Body
{
public:
    // Null for a definition of no known kind, and for a polygon that fails
    // IsValidPolygon or has more than MAX_POLYGON_VERTICES vertices.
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
    // Destroyed while its world reported contacts; goes after the reports.
    bool m_doomed;
};

class World
{
public:
    // The 2.4 world has no bounds: the box is kept for the callers that ask.
    World(const AABB& worldAABB, const Vec2& gravity, bool doSleep);
    // Every body and shape still in the world goes with it.
    ~World();

    Body* CreateBody(const BodyDef* def);
    // A body destroyed by a contact listener while the step reports its
    // contacts goes once the reports are over; until then it reports nothing.
    void DestroyBody(Body* body);

    // Neither is owned.
    void SetContactListener(ContactListener* listener) { m_listener = listener; }
    void SetDebugDraw(DebugDraw* draw) { m_debugDraw = draw; }

    // Moves the bodies, then reports every contact point of the step to the
    // listener, then draws the shapes for the debug drawer.
    void Step(float timeStep, int velocityIterations, int positionIterations);

    Body* GetBodyList() const { return m_bodies; }
    int GetBodyCount() const { return m_bodyCount; }
    const AABB& GetWorldAABB() const { return m_bounds; }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    friend class Body;
    struct Contacts;

    void ForgetContactsOf(const Shape* shape);
    static void* NativeOf(const Shape* shape) { return shape->m_native; }
    void DrawShapes();

    AABB m_bounds;
    // The installed library's world, opaque here.
    void* m_native;
    Body* m_bodies;
    int m_bodyCount;
    ContactListener* m_listener;
    DebugDraw* m_debugDraw;
    Contacts* m_contacts;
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
typedef b2compat::PolygonDef b2PolygonDef;
typedef b2compat::MassData b2MassData;
typedef b2compat::BodyDef b2BodyDef;
typedef b2compat::Shape b2Shape;
typedef b2compat::CircleShape b2CircleShape;
typedef b2compat::PolygonShape b2PolygonShape;
typedef b2compat::ContactPoint b2ContactPoint;
typedef b2compat::ContactResult b2ContactResult;
typedef b2compat::ContactListener b2ContactListener;
typedef b2compat::Color b2Color;
typedef b2compat::DebugDraw b2DebugDraw;
typedef b2compat::Body b2Body;
typedef b2compat::World b2World;
const int b2_maxPolygonVertices = b2compat::MAX_POLYGON_VERTICES;
#endif
