/*
 * Builds a one-polygon body for an actor and corrects the actor's position against level geometry.
 * The polygon is a sensor, which Box2D reports but does not push apart, so PushOutOfGeometry has
 * to undo the overlap itself from the contact's normal and separation.
 */
#include "ai/fire/arena/ArenaBody.h"

#include "ai/framework/CActor.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/Physics.h"

namespace {

// Categories that push the arena pieces out: every solid kind of box.
const int SOLID_CATEGORIES = 0x1f7e;
// A normal's y below this is a floor: only the fall stops.
const float FLOOR_NY = -0.5f;

} // namespace

namespace arena {

void CreatePolygonBody(CActor& actor, b2World* world, const b2Vec2* corners, int count, int category)
{
    // The count is checked before the corners are read, and its upper limit also keeps the copy
    // below within the polygon's fixed vertex array.
    if (!world || actor.m_body || count < 3 || count > b2_maxPolygonVertices ||
        !b2compat::IsValidPolygon(corners, count))
        return;
    b2BodyDef def;
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    def.allowSleep = true;
    def.isSleeping = false;
    def.fixedRotation = true;
    def.isBullet = true;
    actor.m_body = world->CreateBody(&def);
    actor.m_body->SetXForm(b2Vec2(actor.m_pos.X, actor.m_pos.Y), 0.0f);
    actor.m_body->SetUserData(&actor);

    b2PolygonDef polygon;
    polygon.vertexCount = count;
    for (int i = 0; i < count; ++i)
        polygon.vertices[i] = corners[i];
    polygon.friction = SHAPE_FRICTION;
    polygon.restitution = 0.0f;
    polygon.density = SHAPE_DENSITY;
    polygon.isSensor = true;
    polygon.filter.categoryBits = static_cast<vuz::u16>(category);
    polygon.filter.maskBits = 0xFFFF;
    polygon.filter.groupIndex = 0;
    actor.m_shapeProperties.m_owner = &actor;
    actor.m_shapeProperties.m_direction = 0;
    actor.m_shapeProperties.m_damage = 0;
    // The shape keeps this pointer into the actor, so the actor must outlive its shape.
    polygon.userData = &actor.m_shapeProperties;
    actor.m_shape = actor.m_body->CreateShape(&polygon);
    // Has to follow CreateShape: the mass comes from the shape's density, and Box2D treats a body
    // without mass as static.
    actor.m_body->SetMassFromShapes();
}

bool PushOutOfGeometry(CActor& actor, b2Shape* other, const b2ContactPoint* point, float& ny)
{
    if (!IsGroundContact(actor, other, point) || !(other->GetFilterData().categoryBits & SOLID_CATEGORIES))
        return false;
    const float s = point->separation;
    // The listener's normal points from shape1 to shape2; here it points at the actor.
    const float toActor = point->shape1 == other ? 1.0f : -1.0f;
    const float nx = toActor * point->normal.x;
    ny = toActor * point->normal.y;
    // A 45 degree slope has a normal y of about -0.71 and takes the floor branch; exactly -0.5
    // does not.
    if (ny >= FLOOR_NY) {
        actor.SetV(0.0f, 0.0f);
        actor.SetPosition(actor.m_pos.X - s * nx, actor.m_pos.Y - s * ny, 0.0f);
    } else {
        actor.ResetVY();
        // Separation is negative in an overlap: with s = -4 and ny = -1, Y goes from 100 to 96,
        // which is up.
        actor.SetPosition(actor.m_pos.X, actor.m_pos.Y - s * ny, 0.0f);
    }
    return true;
}

} // namespace arena
