/*
 * Puts a set of wrapper types over Box2D objects: a wrapper holds its native counterpart as an
 * untyped pointer, and a fixture's user data points back at its Shape. Bodies sit in a doubly
 * linked list in the World, shapes in a singly linked list in their Body. A step records where the
 * bodies stand, runs the library, and turns its callbacks and contact list into queued events. The
 * queue is then played to the listener, bodies destroyed meanwhile are removed, and the shapes are
 * drawn. Any removal of a shape must first clear the contact records that point at it.
 */
#define B2COMPAT_NO_GLOBAL_NAMES
#include "b2Compat.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace b2compat {

namespace {

::b2Vec2 native(const Vec2& v) { return ::b2Vec2(v.x, v.y); }

Vec2 own(const ::b2Vec2& v) { return Vec2(v.x, v.y); }

::b2Fixture* fixtureOf(void* native) { return static_cast<::b2Fixture*>(native); }

::b2Body* bodyOf(void* native) { return static_cast<::b2Body*>(native); }

::b2World* worldOf(void* native) { return static_cast<::b2World*>(native); }

::b2FixtureDef fixtureDef(const ShapeDef& def)
{
    ::b2FixtureDef out;
    out.friction = def.friction;
    out.restitution = def.restitution;
    out.density = def.density;
    out.isSensor = def.isSensor;
    out.filter.categoryBits = def.filter.categoryBits;
    out.filter.maskBits = def.filter.maskBits;
    out.filter.groupIndex = def.filter.groupIndex;
    return out;
}

// Relies on CreateShape having stored the wrapper's address in the fixture right after making it;
// the cast undoes the one made there.
Shape* shapeOf(::b2Fixture* fixture) { return reinterpret_cast<Shape*>(fixture->GetUserData().pointer); }

} // namespace

// ---- Polygon validity ----------------------------------------------------

bool IsValidPolygon(const Vec2* vertices, int count)
{
    // Too few points to have an inside, so nothing is tested, not even the pointer. CreateShape
    // therefore has to refuse counts below three itself.
    if (count <= 2)
        return true;
    if (!vertices)
        return false;
    // One outward unit normal per edge. For the square (0,0), (10,0), (10,10), (0,10) the first
    // edge gives (0,-10), normalized to (0,-1), which points away from the inside.
    std::vector<Vec2> normals(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vec2& a = vertices[i];
        const Vec2& b = vertices[(i + 1) % count];
        Vec2 n(b.y - a.y, -(b.x - a.x));
        const float length = std::sqrt(n.x * n.x + n.y * n.y);
        // An edge shorter than float epsilon is left undivided to avoid dividing by zero. Two
        // equal neighbouring vertices give the normal (0,0), whose dot products are 0 and fail the
        // next test.
        if (length >= 1.1920929e-7f) {
            n.x /= length;
            n.y /= length;
        }
        normals[static_cast<size_t>(i)] = n;
    }
    for (int i = 0; i < count; ++i) {
        const Vec2& n = normals[static_cast<size_t>(i)];
        for (int j = 0; j < count; ++j) {
            // The edge's own two ends lie on it at distance 0 and would fail the depth test.
            if (j == i || j == (i + 1) % count)
                continue;
            // Signed distance of vertex j from edge i, negative on the inside. In the square
            // above, (10,10) against the first edge gives -10 and passes; with the opposite
            // winding the sign flips and the polygon is refused.
            const float dot = (vertices[j].x - vertices[i].x) * n.x + (vertices[j].y - vertices[i].y) * n.y;
            // NaN fails too.
            if (!(dot <= -0.005f))
                return false;
        }
    }
    // The cross product of two neighbouring unit normals is the sine of the turn between them. A
    // regular octagon turns by 45 degrees: cross 0.707, asin 0.785, well above the limit of 0.0349
    // radians.
    for (int i = 1; i < count; ++i) {
        const Vec2& a = normals[static_cast<size_t>(i - 1)];
        const Vec2& b = normals[static_cast<size_t>(i)];
        const float cross = a.x * b.y - a.y * b.x;
        // A right angle gives 1, and rounding may push it slightly higher, where asin returns NaN
        // and a good corner would be refused.
        if (cross >= 1.0f)
            continue;
        if (!(cross >= -1.0f) || !(std::asin(cross) >= 0.03490659f))
            return false;
    }
    return true;
}

// ---- Shape ---------------------------------------------------------------

Shape::Shape(Body* body, ShapeType type, void* native, void* userData)
    : m_native(native), m_body(body), m_next(nullptr), m_type(type), m_userData(userData)
{
}

bool Shape::IsSensor() const { return fixtureOf(m_native)->IsSensor(); }

FilterData Shape::GetFilterData() const
{
    // The filter is copied field by field, since the library's type must not show through the
    // interface.
    const ::b2Filter& filter = fixtureOf(m_native)->GetFilterData();
    FilterData out;
    out.categoryBits = filter.categoryBits;
    out.maskBits = filter.maskBits;
    out.groupIndex = filter.groupIndex;
    return out;
}

void Shape::SetFilterData(const FilterData& data)
{
    ::b2Filter filter;
    filter.categoryBits = data.categoryBits;
    filter.maskBits = data.maskBits;
    filter.groupIndex = data.groupIndex;
    fixtureOf(m_native)->SetFilterData(filter);
}

bool Shape::TestPoint(const Vec2& point) const { return fixtureOf(m_native)->TestPoint(native(point)); }

bool Shape::TestSegment(float* lambda, Vec2* normal, const Vec2& p1, const Vec2& p2, float maxLambda) const
{
    // Cleared before the cast so that a miss has a defined result; *lambda, in contrast, is left
    // untouched on a miss.
    if (normal)
        normal->Set(0.0f, 0.0f);
    ::b2RayCastInput input;
    input.p1 = native(p1);
    input.p2 = native(p2);
    input.maxFraction = maxLambda;
    ::b2RayCastOutput output;
    // Child index 0 is the whole shape, because circles and polygons have a single child in Box2D.
    // A fraction of 0.25 on the segment (0,0) to (100,0) means a hit at (25,0).
    if (!fixtureOf(m_native)->RayCast(&output, input, 0))
        return false;
    if (lambda)
        *lambda = output.fraction;
    if (normal)
        *normal = own(output.normal);
    return true;
}

float Shape::GetFriction() const { return fixtureOf(m_native)->GetFriction(); }

float Shape::GetRestitution() const { return fixtureOf(m_native)->GetRestitution(); }

float Shape::GetDensity() const { return fixtureOf(m_native)->GetDensity(); }

Vec2 CircleShape::GetLocalPosition() const
{
    // The cast holds because CreateShape makes a CircleShape for circle fixtures and a
    // PolygonShape for polygon ones; keep the two in step.
    return own(static_cast<const ::b2CircleShape*>(fixtureOf(m_native)->GetShape())->m_p);
}

float CircleShape::GetRadius() const { return fixtureOf(m_native)->GetShape()->m_radius; }

int PolygonShape::GetVertexCount() const
{
    return static_cast<const ::b2PolygonShape*>(fixtureOf(m_native)->GetShape())->m_count;
}

Vec2 PolygonShape::GetVertex(int index) const
{
    const ::b2PolygonShape* polygon = static_cast<const ::b2PolygonShape*>(fixtureOf(m_native)->GetShape());
    // An index out of range yields (0,0), which can't be told from a real vertex at the body's
    // origin, so callers should stay below GetVertexCount.
    if (index < 0 || index >= polygon->m_count)
        return Vec2();
    return own(polygon->m_vertices[index]);
}

// ---- Body ----------------------------------------------------------------

Body::Body(World* world, void* native, void* userData)
    : m_world(world), m_native(native), m_next(nullptr), m_prev(nullptr), m_shapes(nullptr), m_userData(userData),
      m_doomed(false)
{
}

// The installed library frees the fixtures with its body.
Body::~Body()
{
    // The next pointer is read before the delete, as it lives in the shape being freed. Just the
    // wrappers go here.
    while (m_shapes) {
        Shape* next = m_shapes->m_next;
        delete m_shapes;
        m_shapes = next;
    }
}

Shape* Body::CreateShape(const ShapeDef* def)
{
    if (!def)
        return nullptr;
    ::b2FixtureDef fixture = fixtureDef(*def);
    ::b2CircleShape circleGeometry;
    ::b2PolygonShape polygonGeometry;
    // Both geometries are declared outside the branches because fixture.shape points at one of
    // them until CreateFixture has made its own clone.
    if (def->type == e_circleShape) {
        // The type tag alone decides the cast, so a definition whose type was changed by hand must
        // still be the matching struct.
        const CircleDef& circle = static_cast<const CircleDef&>(*def);
        circleGeometry.m_p = native(circle.localPosition);
        circleGeometry.m_radius = circle.radius;
        fixture.shape = &circleGeometry;
    } else if (def->type == e_polygonShape) {
        // The count is checked against the maximum before IsValidPolygon runs, which keeps that
        // call from reading beyond the fixed vertex array.
        const PolygonDef& polygon = static_cast<const PolygonDef&>(*def);
        // Set would make a hull of anything; only a polygon that is already
        // valid goes to it.
        if (polygon.vertexCount < 3 || polygon.vertexCount > MAX_POLYGON_VERTICES
            || !IsValidPolygon(polygon.vertices, polygon.vertexCount))
            return nullptr;
        ::b2Vec2 points[MAX_POLYGON_VERTICES];
        for (int i = 0; i < polygon.vertexCount; ++i)
            points[i] = native(polygon.vertices[i]);
        // Set rebuilds the hull from its own starting vertex, so GetVertex(0) need not be the
        // definition's first vertex.
        polygonGeometry.Set(points, polygon.vertexCount);
        fixture.shape = &polygonGeometry;
    } else {
        return nullptr;
    }
    ::b2Fixture* made = bodyOf(m_native)->CreateFixture(&fixture);
    Shape* shape = def->type == e_circleShape ? static_cast<Shape*>(new CircleShape(this, made, def->userData))
                                              : static_cast<Shape*>(new PolygonShape(this, made, def->userData));
    // The contact code finds the wrapper through this pointer, so it must be in place before the
    // next step.
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(shape);
    // Pushed at the front: GetShapeList starts with the newest shape.
    shape->m_next = m_shapes;
    m_shapes = shape;
    return shape;
}

void Body::DestroyShape(Shape* shape)
{
    // Walking the links rather than the shapes lets the head be unlinked like any other entry.
    // Null, or a shape of another body, matches nothing and is ignored.
    for (Shape** link = &m_shapes; *link; link = &(*link)->m_next) {
        if (*link != shape)
            continue;
        *link = shape->m_next;
        // Must come before the fixture and wrapper go. A record left behind would hold a dangling
        // Shape pointer, which the next step could use to report a removed point.
        m_world->ForgetContactsOf(shape);
        bodyOf(m_native)->DestroyFixture(fixtureOf(shape->m_native));
        delete shape;
        return;
    }
}

// One shape with a density above zero is enough to make the body dynamic; with none, or without
// shapes, it becomes static.
void Body::SetMassFromShapes()
{
    ::b2Body* body = bodyOf(m_native);
    bool hasDensity = false;
    for (::b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        hasDensity = hasDensity || f->GetDensity() > 0.0f;
    body->SetType(hasDensity ? ::b2_dynamicBody : ::b2_staticBody);
    // SetType returns early when the type is unchanged, so the mass is recomputed explicitly for
    // that case.
    body->ResetMassData();
}

bool Body::SetXForm(const Vec2& position, float angle)
{
    // The angle is in radians. The result is true in every case and tells the caller nothing.
    bodyOf(m_native)->SetTransform(native(position), angle);
    return true;
}

Vec2 Body::GetPosition() const { return own(bodyOf(m_native)->GetPosition()); }

float Body::GetAngle() const { return bodyOf(m_native)->GetAngle(); }

void Body::SetLinearVelocity(const Vec2& velocity) { bodyOf(m_native)->SetLinearVelocity(native(velocity)); }

Vec2 Body::GetLinearVelocity() const { return own(bodyOf(m_native)->GetLinearVelocity()); }

float Body::GetMass() const { return bodyOf(m_native)->GetMass(); }

// Judged by the body's type, which CreateBody and SetMassFromShapes choose, not by its mass.
bool Body::IsStatic() const { return bodyOf(m_native)->GetType() == ::b2_staticBody; }

bool Body::IsBullet() const { return bodyOf(m_native)->IsBullet(); }

bool Body::IsFixedRotation() const { return bodyOf(m_native)->IsFixedRotation(); }

bool Body::IsAllowSleeping() const { return bodyOf(m_native)->IsSleepingAllowed(); }

// ---- World ---------------------------------------------------------------

// ---- Contacts --------------------------------------------------------------

namespace {

// The last manifold seen for a contact. It is what the next sensor manifold is compared with, and
// what supplies the points to report when the contact ends. The shape pointers are not owned.
struct Known
{
    Shape* shape1;
    Shape* shape2;
    ::b2Manifold manifold;
};

// One record for both kinds of report: RESULT fills result, the others fill point. The values are
// copied because the library's manifolds and impulses don't outlast the callback unchanged.
struct Event
{
    enum Kind
    {
        ADD,
        PERSIST,
        REMOVE,
        RESULT,
    };
    Kind kind;
    ContactPoint point;
    ContactResult result;
};

// Box2D gives sensors no manifold; the same collision functions it uses for
// solid shapes give one. The library orders a polygon before a circle.
::b2Manifold sensorManifold(const ::b2Contact* contact, const ::b2Transform& xfA, const ::b2Transform& xfB)
{
    ::b2Manifold manifold;
    // b2Manifold has no constructor to zero it, so this makes a pair that matches no branch below
    // come back as no contact.
    manifold.pointCount = 0;
    const ::b2Fixture* a = contact->GetFixtureA();
    const ::b2Fixture* b = contact->GetFixtureB();
    const ::b2Shape::Type typeA = a->GetType();
    const ::b2Shape::Type typeB = b->GetType();
    if (typeA == ::b2Shape::e_circle && typeB == ::b2Shape::e_circle)
        ::b2CollideCircles(&manifold, static_cast<const ::b2CircleShape*>(a->GetShape()), xfA,
                           static_cast<const ::b2CircleShape*>(b->GetShape()), xfB);
    else if (typeA == ::b2Shape::e_polygon && typeB == ::b2Shape::e_circle)
        ::b2CollidePolygonAndCircle(&manifold, static_cast<const ::b2PolygonShape*>(a->GetShape()), xfA,
                                    static_cast<const ::b2CircleShape*>(b->GetShape()), xfB);
    else if (typeA == ::b2Shape::e_polygon && typeB == ::b2Shape::e_polygon)
        ::b2CollidePolygons(&manifold, static_cast<const ::b2PolygonShape*>(a->GetShape()), xfA,
                            static_cast<const ::b2PolygonShape*>(b->GetShape()), xfB);
    return manifold;
}

} // namespace

// Gathers the step's contact points as events; they reach the game's
// listener once the library's step is over, so that a listener may place,
// create or destroy bodies.
struct World::Contacts : public ::b2ContactListener
{
    // Outside a step this is called when contacts go with a fixture or body, or on a change of
    // body type; then the record is dropped and nothing is reported.
    void EndContact(::b2Contact* contact) override
    {
        auto found = known.find(contact);
        if (found == known.end())
            return;
        if (stepping)
            queueAll(found->second, Event::REMOVE);
        known.erase(found);
    }

    // Box2D calls this for touching contacts between solid shapes; sensors never get here and are
    // handled by collectSensors.
    void PreSolve(::b2Contact* contact, const ::b2Manifold* oldManifold) override
    {
        Shape* shape1 = shapeOf(contact->GetFixtureA());
        Shape* shape2 = shapeOf(contact->GetFixtureB());
        const ::b2Manifold& now = *contact->GetManifold();
        // A bullet's contact may be solved again in the same step; it is
        // reported once.
        if (solved.insert(contact).second) {
            ::b2PointState before[b2_maxManifoldPoints];
            ::b2PointState after[b2_maxManifoldPoints];
            ::b2GetPointStates(before, after, oldManifold, &now);
            // Points are matched by their ids. Old ids 1 and 2 against new ids 2 and 3 give a
            // REMOVE for 1, an ADD for 3 and a PERSIST for 2.
            queueStates(shape1, shape2, *oldManifold, before, now, after);
        }
        // Kept up to date on repeated solves too, so that a later removal reports the latest
        // points.
        if (now.pointCount > 0)
            known[contact] = Known{shape1, shape2, now};
        else
            known.erase(contact);
    }

    void PostSolve(::b2Contact* contact, const ::b2ContactImpulse* impulse) override
    {
        const ::b2Manifold& manifold = *contact->GetManifold();
        if (manifold.pointCount == 0)
            return;
        Shape* shape1 = shapeOf(contact->GetFixtureA());
        Shape* shape2 = shapeOf(contact->GetFixtureB());
        const ::b2WorldManifold world = worldManifold(shape1, shape2, manifold);
        // The solver may drop one of two nearly redundant points, so the impulse count can be
        // below the manifold's. Unlike PreSolve, a contact solved twice in a step queues results
        // both times.
        for (int i = 0; i < manifold.pointCount && i < impulse->count; ++i) {
            Event event{Event::RESULT, ContactPoint(), ContactResult()};
            event.result.shape1 = shape1;
            event.result.shape2 = shape2;
            event.result.position = own(world.points[i]);
            event.result.normal = own(world.normal);
            event.result.normalImpulse = impulse->normalImpulses[i];
            event.result.tangentImpulse = impulse->tangentImpulses[i];
            events.push_back(event);
        }
    }

    // After the library's step: the sensor contacts' points, and the points
    // of contacts the library dropped without a word.
    void collectSensors(::b2Contact* list)
    {
        // Contacts still in the library's list. A record whose key is not among them belongs to a
        // contact that is gone; the key is compared but never dereferenced.
        std::unordered_set<const ::b2Contact*> live;
        for (::b2Contact* contact = list; contact; contact = contact->GetNext()) {
            live.insert(contact);
            // Solid contacts were already queued by PreSolve, and handling them here would report
            // them twice.
            if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
                continue;
            Shape* shape1 = shapeOf(contact->GetFixtureA());
            Shape* shape2 = shapeOf(contact->GetFixtureB());
            const ::b2Manifold now = sensorManifold(contact, transformOf(contact->GetFixtureA()->GetBody()),
                                                    transformOf(contact->GetFixtureB()->GetBody()));
            auto found = known.find(contact);
            ::b2Manifold before;
            // With no earlier record the old manifold is empty, so all the current points come out
            // as ADD.
            before.pointCount = 0;
            if (found != known.end())
                before = found->second.manifold;
            ::b2PointState beforeStates[b2_maxManifoldPoints];
            ::b2PointState afterStates[b2_maxManifoldPoints];
            ::b2GetPointStates(beforeStates, afterStates, &before, &now);
            queueStates(shape1, shape2, before, beforeStates, now, afterStates);
            if (now.pointCount > 0)
                known[contact] = Known{shape1, shape2, now};
            else if (found != known.end())
                known.erase(found);
        }
        for (auto it = known.begin(); it != known.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            // Reads the shapes and their fixtures, which must still exist; forget upholds this by
            // dropping records before a shape dies.
            queueAll(it->second, Event::REMOVE);
            it = known.erase(it);
        }
    }

    // Drops the records silently: the listener gets no Remove for points lost because their shape
    // was destroyed.
    void forget(const Shape* shape)
    {
        for (auto it = known.begin(); it != known.end();) {
            if (it->second.shape1 == shape || it->second.shape2 == shape)
                it = known.erase(it);
            else
                ++it;
        }
    }

    // Shape befriends World and not this struct, so the pointer is fetched through World's
    // accessor.
    static ::b2Fixture* nativeFixture(const Shape* shape) { return fixtureOf(World::NativeOf(shape)); }

    ::b2WorldManifold worldManifold(const Shape* shape1, const Shape* shape2, const ::b2Manifold& manifold) const
    {
        // shape1 must be the contact's fixture A and shape2 its fixture B. The manifold stores
        // local coordinates in that order, and swapping them would misplace the points and turn
        // the normal.
        const ::b2Fixture* a = nativeFixture(shape1);
        const ::b2Fixture* b = nativeFixture(shape2);
        ::b2WorldManifold world;
        world.Initialize(&manifold, transformOf(a->GetBody()), a->GetShape()->m_radius, transformOf(b->GetBody()),
                         b->GetShape()->m_radius);
        return world;
    }

    // Where a body stood when the step began: the library's step moves the
    // bodies by their velocities before the contacts are read, while the
    // game placed them where they are to touch (as the older interface
    // reported its contacts before moving anything).
    const ::b2Transform& transformOf(const ::b2Body* body) const
    {
        // Bodies are found here from the start of Step until the map is cleared; at other times
        // the current transform is used. The returned reference ends with that clear.
        const auto found = placed.find(body);
        return found != placed.end() ? found->second : body->GetTransform();
    }

    void queuePoint(Event::Kind kind, Shape* shape1, Shape* shape2, const ::b2WorldManifold& world, int i)
    {
        const ::b2Fixture* a = nativeFixture(shape1);
        const ::b2Fixture* b = nativeFixture(shape2);
        Event event{kind, ContactPoint(), ContactResult()};
        ContactPoint& point = event.point;
        point.shape1 = shape1;
        point.shape2 = shape2;
        point.position = own(world.points[i]);
        // Velocity of shape2 as seen from shape1. With shape1 moving at (3,0) and shape2 at (-2,0)
        // it is (-5,0); against a normal of (1,0) the dot product is negative, meaning they
        // approach.
        point.velocity = own(b->GetBody()->GetLinearVelocityFromWorldPoint(world.points[i])
                             - a->GetBody()->GetLinearVelocityFromWorldPoint(world.points[i]));
        point.normal = own(world.normal);
        point.separation = world.separations[i];
        // Geometric mean for friction, so 0.2 and 0.8 give 0.4 and a frictionless shape makes the
        // pair frictionless. The bouncier shape decides the restitution: 0 and 0.5 give 0.5.
        point.friction = std::sqrt(a->GetFriction() * b->GetFriction());
        point.restitution = std::max(a->GetRestitution(), b->GetRestitution());
        events.push_back(event);
    }

    void queueStates(Shape* shape1, Shape* shape2, const ::b2Manifold& before, const ::b2PointState* beforeStates,
                     const ::b2Manifold& now, const ::b2PointState* nowStates)
    {
        // Removed points exist in the old manifold alone, so they are taken from it, placed by the
        // same body transforms as the new ones. Persisting points are skipped here and reported
        // from the new manifold.
        if (before.pointCount > 0) {
            const ::b2WorldManifold world = worldManifold(shape1, shape2, before);
            for (int i = 0; i < before.pointCount; ++i)
                if (beforeStates[i] == ::b2_removeState)
                    queuePoint(Event::REMOVE, shape1, shape2, world, i);
        }
        if (now.pointCount > 0) {
            const ::b2WorldManifold world = worldManifold(shape1, shape2, now);
            for (int i = 0; i < now.pointCount; ++i) {
                if (nowStates[i] == ::b2_addState)
                    queuePoint(Event::ADD, shape1, shape2, world, i);
                else if (nowStates[i] == ::b2_persistState)
                    queuePoint(Event::PERSIST, shape1, shape2, world, i);
            }
        }
    }

    void queueAll(const Known& entry, Event::Kind kind)
    {
        if (entry.manifold.pointCount == 0)
            return;
        const ::b2WorldManifold world = worldManifold(entry.shape1, entry.shape2, entry.manifold);
        for (int i = 0; i < entry.manifold.pointCount; ++i)
            queuePoint(kind, entry.shape1, entry.shape2, world, i);
    }

    // Lives across steps; it links one step's points to the next.
    std::unordered_map<const ::b2Contact*, Known> known;
    // Body transforms at the start of the running step, empty between steps.
    std::unordered_map<const ::b2Body*, ::b2Transform> placed;
    // Contacts PreSolve has already reported in this step.
    std::unordered_set<const ::b2Contact*> solved;
    std::vector<Event> events;
    // Bodies whose destruction was asked for during dispatch, entered once, as m_doomed guards the
    // push.
    std::vector<Body*> doomed;
    bool stepping = false;
    bool dispatching = false;
};

World::World(const AABB& worldAABB, const Vec2& gravity, bool doSleep)
    : m_bounds(worldAABB), m_native(new ::b2World(native(gravity))), m_bodies(nullptr), m_bodyCount(0),
      m_listener(nullptr), m_debugDraw(nullptr), m_contacts(new Contacts())
{
    worldOf(m_native)->SetAllowSleeping(doSleep);
    // The adapter is the library's listener for the world's whole life. The game's own listener is
    // looked up at dispatch, so it may be changed at any time.
    worldOf(m_native)->SetContactListener(m_contacts);
}

World::~World()
{
    // With the flag still set, DestroyBody would just postpone and the loop below would never end.
    m_contacts->dispatching = false;
    while (m_bodies)
        DestroyBody(m_bodies);
    // The library's world holds a pointer to the contact listener, so it goes before the listener
    // does.
    delete worldOf(m_native);
    delete m_contacts;
}

void World::ForgetContactsOf(const Shape* shape) { m_contacts->forget(shape); }

void World::Step(float timeStep, int velocityIterations, int positionIterations)
{
    Contacts& contacts = *m_contacts;
    // A listener calling Step from a callback is ignored; a nested run would append to and clear
    // the event list being walked.
    if (contacts.stepping || contacts.dispatching)
        return;
    contacts.stepping = true;
    contacts.solved.clear();
    contacts.placed.clear();
    // Taken before the library moves anything, as transformOf needs the starting positions for the
    // points it places.
    for (Body* body = m_bodies; body; body = body->m_next) {
        const ::b2Body* nativeBody = bodyOf(body->m_native);
        contacts.placed[nativeBody] = nativeBody->GetTransform();
    }
    worldOf(m_native)->Step(timeStep, velocityIterations, positionIterations);
    // Must run while stepping is set and the recorded transforms are still there, as the sensor
    // points are placed by them.
    contacts.collectSensors(worldOf(m_native)->GetContactList());
    contacts.stepping = false;
    contacts.placed.clear();

    contacts.dispatching = true;
    // The list can't grow during this loop: stepping is off, so EndContact queues nothing, and a
    // nested Step returns at once.
    for (const Event& event : contacts.events) {
        // Checked for each event because a callback may clear the listener; the remaining events
        // are then dropped.
        if (!m_listener)
            break;
        const Shape* shape1 = event.kind == Event::RESULT ? event.result.shape1 : event.point.shape1;
        const Shape* shape2 = event.kind == Event::RESULT ? event.result.shape2 : event.point.shape2;
        // Reading the body is valid because a body doomed during dispatch is freed only after the
        // loop.
        if (shape1->GetBody()->m_doomed || shape2->GetBody()->m_doomed)
            continue;
        switch (event.kind) {
        case Event::ADD: m_listener->Add(&event.point); break;
        case Event::PERSIST: m_listener->Persist(&event.point); break;
        case Event::REMOVE: m_listener->Remove(&event.point); break;
        case Event::RESULT: m_listener->Result(&event.result); break;
        }
    }
    contacts.events.clear();
    contacts.dispatching = false;
    std::vector<Body*> doomed;
    // dispatching is already off, so DestroyBody now really destroys. The swap leaves the shared
    // list empty for the next step.
    doomed.swap(contacts.doomed);
    for (Body* body : doomed)
        DestroyBody(body);

    // Comes after the doomed bodies are gone, so they are not drawn.
    DrawShapes();
}

void World::DrawShapes()
{
    if (!m_debugDraw || !(m_debugDraw->GetFlags() & DebugDraw::e_shapeBit))
        return;
    for (Body* body = m_bodies; body; body = body->m_next) {
        const ::b2Body* nativeBody = bodyOf(body->m_native);
        const ::b2Transform& xf = nativeBody->GetTransform();
        // Light grey for awake bodies, green for static ones and blue for sleeping ones.
        Color color(0.9f, 0.9f, 0.9f);
        if (nativeBody->GetType() == ::b2_staticBody)
            color = Color(0.5f, 0.9f, 0.5f);
        else if (!nativeBody->IsAwake())
            color = Color(0.5f, 0.5f, 0.9f);
        for (const ::b2Fixture* f = nativeBody->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() == ::b2Shape::e_polygon) {
                const ::b2PolygonShape* polygon = static_cast<const ::b2PolygonShape*>(f->GetShape());
                // Large enough because the fixtures come from CreateShape, which refuses polygons
                // with more vertices.
                Vec2 vertices[MAX_POLYGON_VERTICES];
                for (int i = 0; i < polygon->m_count; ++i)
                    vertices[i] = own(::b2Mul(xf, polygon->m_vertices[i]));
                m_debugDraw->DrawSolidPolygon(vertices, polygon->m_count, color);
            } else if (f->GetType() == ::b2Shape::e_circle) {
                const ::b2CircleShape* circle = static_cast<const ::b2CircleShape*>(f->GetShape());
                // The axis is the body's own x axis in world coordinates, (1,0) at angle 0, so a
                // drawer can show a circle's rotation.
                m_debugDraw->DrawSolidCircle(own(::b2Mul(xf, circle->m_p)), circle->m_radius, own(xf.q.GetXAxis()),
                                             color);
            }
        }
    }
}

Body* World::CreateBody(const BodyDef* def)
{
    if (!def)
        return nullptr;
    ::b2BodyDef made;
    // The mass serves here just to choose the type; the amount is not passed on, and the library
    // derives mass from the fixtures' densities.
    made.type = def->massData.mass > 0.0f ? ::b2_dynamicBody : ::b2_staticBody;
    made.position = native(def->position);
    made.angle = def->angle;
    made.linearDamping = def->linearDamping;
    made.angularDamping = def->angularDamping;
    made.allowSleep = def->allowSleep;
    made.awake = !def->isSleeping;
    made.fixedRotation = def->fixedRotation;
    made.bullet = def->isBullet;
    ::b2Body* nativeBody = worldOf(m_native)->CreateBody(&made);
    Body* body = new Body(this, nativeBody, def->userData);
    nativeBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(body);
    // The newest body becomes the head, whose m_prev stays null; DestroyBody recognizes the head
    // by that.
    body->m_next = m_bodies;
    if (m_bodies)
        m_bodies->m_prev = body;
    m_bodies = body;
    ++m_bodyCount;
    return body;
}

void World::DestroyBody(Body* body)
{
    // Null and bodies of another world are ignored.
    if (!body || body->m_world != this)
        return;
    // Queued events still point at this body's shapes, so it is marked and kept. Until the reports
    // are over it stays in the body list and count.
    if (m_contacts->dispatching) {
        if (!body->m_doomed)
            m_contacts->doomed.push_back(body);
        body->m_doomed = true;
        return;
    }
    // Done before the native body goes, whose destruction ends its contacts, and before the shapes
    // these records point at are deleted.
    for (Shape* shape = body->m_shapes; shape; shape = shape->m_next)
        m_contacts->forget(shape);
    if (body->m_prev)
        body->m_prev->m_next = body->m_next;
    else
        m_bodies = body->m_next;
    if (body->m_next)
        body->m_next->m_prev = body->m_prev;
    --m_bodyCount;
    // The native handle is read from the wrapper, so the wrapper is deleted last; its destructor
    // then frees the Shape wrappers.
    worldOf(m_native)->DestroyBody(bodyOf(body->m_native));
    delete body;
}

} // namespace b2compat
