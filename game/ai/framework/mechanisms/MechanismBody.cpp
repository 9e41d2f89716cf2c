/*
 * Gives an actor its mechanism body: it swaps the actor's shape definition for a sensor polygon,
 * lets the base class build the body from that, and stores the value last.
 */
#include "ai/framework/mechanisms/MechanismBody.h"

#include <algorithm>

void MechanismBody::Create(CActor& actor, b2World* world, const b2Vec2* vertices, int count,
                           std::uint16_t category, std::int16_t value)
{
    if (!world)
        return;
    b2PolygonDef* polygon = new b2PolygonDef(SensorPolygon(vertices, count, category));
    delete actor.m_shapeDef;
    actor.m_shapeDef = polygon;
    // Qualified, so that an actor whose own CreatePhysics calls Create does not recurse.
    actor.CActor::CreatePhysics(world);
    actor.m_shapeProperties.m_damage = value;
}

b2PolygonDef MechanismBody::SensorPolygon(const b2Vec2* vertices, int count, std::uint16_t category)
{
    b2PolygonDef polygon;
    polygon.friction = 0.2f;
    polygon.restitution = 0.0f;
    polygon.density = 1.0f;
    polygon.isSensor = true;
    polygon.filter.categoryBits = category;
    polygon.filter.maskBits = 0xFFFF;
    polygon.filter.groupIndex = 0;
    // The definition holds a fixed array of corners: a count of -1 copies nothing, and corners
    // past the limit are dropped.
    polygon.vertexCount = std::max(0, std::min(count, b2_maxPolygonVertices));
    std::copy(vertices, vertices + polygon.vertexCount, polygon.vertices);
    return polygon;
}
