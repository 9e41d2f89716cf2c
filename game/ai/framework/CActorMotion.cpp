// The actor's motion within its velocity limits, and its physics body.

#include "ai/framework/CActor.h"

namespace {

const float DEFAULT_V_LIMIT = 50000.0f;
// The default shape: a circle this far above the actor's position.
const float DEFAULT_SHAPE_RADIUS = 20.0f;
const float DEFAULT_SHAPE_RISE = 12.0f;

// Reaching a velocity limit within the interval: up to it at the
// acceleration, then on at the limit.
double UpToLimit(double vStart, float a, double limit, double dt)
{
    if (vStart == limit || a == 0.0f)
        return limit * dt;
    double t = (limit - vStart) / a;
    t = t < 0.0 ? 0.0 : (t > dt ? dt : t);
    return (vStart + limit) / 2.0 * t + limit * (dt - t);
}

// One axis over dt seconds: the new velocity, and the distance covered. The
// velocity is held within [low, high] before it is integrated.
double Integrate(float v, float a, float low, float high, double dt, float& newV)
{
    const double vStart = v < low ? low : (v < high ? v : high);
    const double vEnd = vStart + a * dt;
    if (vEnd < low) {
        newV = low;
        return UpToLimit(vStart, a, low, dt);
    }
    if (vEnd > high) {
        newV = high;
        return UpToLimit(vStart, a, high, dt);
    }
    newV = static_cast<float>(vEnd);
    return (vStart + vEnd) / 2.0 * dt;
}

} // namespace

void CActor::ResetVLimit()
{
    m_vLimit = vuz::core::rect<float>(-DEFAULT_V_LIMIT, -DEFAULT_V_LIMIT, DEFAULT_V_LIMIT, DEFAULT_V_LIMIT);
}

void CActor::UpdatePosition(float ms)
{
    const double dt = ms / 1000.0;
    float vx = 0.0f;
    float vy = 0.0f;
    const double dx = Integrate(m_v.X, m_a.X, m_vLimit.UpperLeftCorner.X, m_vLimit.LowerRightCorner.X, dt, vx);
    const double dy = Integrate(m_v.Y, m_a.Y, m_vLimit.UpperLeftCorner.Y, m_vLimit.LowerRightCorner.Y, dt, vy);
    SetV(vx, vy);
    // Through the virtual setter, so that classes see every move.
    SetPosition(static_cast<float>(m_pos.X + dx), static_cast<float>(m_pos.Y + dy), 0.0f);
}

// Only a circle is adjusted: a class that prepared another shape keeps it.
void CActor::InitActorColBox()
{
    if (!m_shapeDef)
        m_shapeDef = new b2CircleDef();
    if (m_shapeDef->type != b2compat::e_circleShape)
        return;
    b2CircleDef* circle = static_cast<b2CircleDef*>(m_shapeDef);
    circle->radius = DEFAULT_SHAPE_RADIUS;
    circle->localPosition.Set(0.0f, -DEFAULT_SHAPE_RISE);
    circle->density = 1.0f;
    circle->isSensor = true;
}

void CActor::CreateBodyOnce(b2World* world, bool bullet)
{
    if (m_body)
        return;
    b2BodyDef def;
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    def.allowSleep = true;
    def.fixedRotation = true;
    def.isBullet = bullet;
    m_body = world->CreateBody(&def);
    m_body->SetXForm(b2Vec2(m_pos.X, m_pos.Y), 0.0f);
}

// Between levels there is no world and so no body.
void CActor::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    CreateBodyOnce(world, true);
    if (m_shapeDef)
        m_shape = m_body->CreateShape(m_shapeDef);
    m_body->SetMassFromShapes();
    m_body->SetUserData(this);
    m_shapeProperties.m_owner = this;
    m_shapeProperties.m_direction = 0;
    m_shapeProperties.m_damage = 0;
    if (m_shape)
        m_shape->SetUserData(&m_shapeProperties);
}

void CActor::DestroyPhysics(b2World* world)
{
    if (m_body && world)
        world->DestroyBody(m_body);
    m_body = nullptr;
    m_shape = nullptr;
}
