#define B2COMPAT_NO_GLOBAL_NAMES
#include "b2Compat.h"

#include <box2d/box2d.h>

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

} // namespace

// ---- Shape ---------------------------------------------------------------

Shape::Shape(Body* body, ShapeType type, void* native, void* userData)
    : m_native(native), m_body(body), m_next(nullptr), m_type(type), m_userData(userData)
{
}

bool Shape::IsSensor() const { return fixtureOf(m_native)->IsSensor(); }

FilterData Shape::GetFilterData() const
{
    const ::b2Filter& filter = fixtureOf(m_native)->GetFilterData();
    FilterData out;
    out.categoryBits = filter.categoryBits;
    out.maskBits = filter.maskBits;
    out.groupIndex = filter.groupIndex;
    return out;
}

float Shape::GetFriction() const { return fixtureOf(m_native)->GetFriction(); }

float Shape::GetRestitution() const { return fixtureOf(m_native)->GetRestitution(); }

float Shape::GetDensity() const { return fixtureOf(m_native)->GetDensity(); }

Vec2 CircleShape::GetLocalPosition() const
{
    return own(static_cast<const ::b2CircleShape*>(fixtureOf(m_native)->GetShape())->m_p);
}

float CircleShape::GetRadius() const { return fixtureOf(m_native)->GetShape()->m_radius; }

// ---- Body ----------------------------------------------------------------

Body::Body(World* world, void* native, void* userData)
    : m_world(world), m_native(native), m_next(nullptr), m_prev(nullptr), m_shapes(nullptr), m_userData(userData)
{
}

// The installed library frees the fixtures with its body.
Body::~Body()
{
    while (m_shapes) {
        Shape* next = m_shapes->m_next;
        delete m_shapes;
        m_shapes = next;
    }
}

Shape* Body::CreateShape(const ShapeDef* def)
{
    if (!def || def->type != e_circleShape)
        return nullptr;
    const CircleDef& circle = static_cast<const CircleDef&>(*def);
    ::b2CircleShape geometry;
    geometry.m_p = native(circle.localPosition);
    geometry.m_radius = circle.radius;
    ::b2FixtureDef fixture = fixtureDef(*def);
    fixture.shape = &geometry;
    ::b2Fixture* made = bodyOf(m_native)->CreateFixture(&fixture);
    CircleShape* shape = new CircleShape(this, made, def->userData);
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(static_cast<Shape*>(shape));
    shape->m_next = m_shapes;
    m_shapes = shape;
    return shape;
}

void Body::DestroyShape(Shape* shape)
{
    for (Shape** link = &m_shapes; *link; link = &(*link)->m_next) {
        if (*link != shape)
            continue;
        *link = shape->m_next;
        bodyOf(m_native)->DestroyFixture(fixtureOf(shape->m_native));
        delete shape;
        return;
    }
}

void Body::SetMassFromShapes()
{
    ::b2Body* body = bodyOf(m_native);
    bool hasDensity = false;
    for (::b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        hasDensity = hasDensity || f->GetDensity() > 0.0f;
    body->SetType(hasDensity ? ::b2_dynamicBody : ::b2_staticBody);
    body->ResetMassData();
}

bool Body::SetXForm(const Vec2& position, float angle)
{
    bodyOf(m_native)->SetTransform(native(position), angle);
    return true;
}

Vec2 Body::GetPosition() const { return own(bodyOf(m_native)->GetPosition()); }

float Body::GetAngle() const { return bodyOf(m_native)->GetAngle(); }

void Body::SetLinearVelocity(const Vec2& velocity) { bodyOf(m_native)->SetLinearVelocity(native(velocity)); }

Vec2 Body::GetLinearVelocity() const { return own(bodyOf(m_native)->GetLinearVelocity()); }

float Body::GetMass() const { return bodyOf(m_native)->GetMass(); }

bool Body::IsStatic() const { return bodyOf(m_native)->GetType() == ::b2_staticBody; }

bool Body::IsBullet() const { return bodyOf(m_native)->IsBullet(); }

bool Body::IsFixedRotation() const { return bodyOf(m_native)->IsFixedRotation(); }

bool Body::IsAllowSleeping() const { return bodyOf(m_native)->IsSleepingAllowed(); }

// ---- World ---------------------------------------------------------------

World::World(const AABB& worldAABB, const Vec2& gravity, bool doSleep)
    : m_bounds(worldAABB), m_native(new ::b2World(native(gravity))), m_bodies(nullptr), m_bodyCount(0)
{
    worldOf(m_native)->SetAllowSleeping(doSleep);
}

World::~World()
{
    while (m_bodies)
        DestroyBody(m_bodies);
    delete worldOf(m_native);
}

Body* World::CreateBody(const BodyDef* def)
{
    if (!def)
        return nullptr;
    ::b2BodyDef made;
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
    body->m_next = m_bodies;
    if (m_bodies)
        m_bodies->m_prev = body;
    m_bodies = body;
    ++m_bodyCount;
    return body;
}

void World::DestroyBody(Body* body)
{
    if (!body || body->m_world != this)
        return;
    if (body->m_prev)
        body->m_prev->m_next = body->m_next;
    else
        m_bodies = body->m_next;
    if (body->m_next)
        body->m_next->m_prev = body->m_prev;
    --m_bodyCount;
    worldOf(m_native)->DestroyBody(bodyOf(body->m_native));
    delete body;
}

} // namespace b2compat
