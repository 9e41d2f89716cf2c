/*
 * Takes the wall's size from its level record and builds a rectangular stop-x body from it, so the
 * record must be read before the body is created.
 */
#include "ai/framework/mechanisms/CLucencyWall.h"

#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"

CLucencyWall::CLucencyWall() : m_width(0.0f), m_height(0.0f) {}

bool CLucencyWall::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    m_width = static_cast<float>(m_params[RECORD_LUCENCYWALL_WIDTH]);
    m_height = static_cast<float>(m_params[RECORD_LUCENCYWALL_HEIGHT]);
    Init();
    return loaded;
}

bool CLucencyWall::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_visible = true;
    return true;
}

// A size of 0 or less makes a box the physics library refuses: no shape.
void CLucencyWall::CreatePhysics(b2World* world)
{
    // Halves centre the box on the position: a wall of 60 by 200 spans -30 to 30 and -100 to 100.
    const float w = m_width / 2.0f, h = m_height / 2.0f;
    const b2Vec2 vertices[] = {b2Vec2(-w, -h), b2Vec2(w, -h), b2Vec2(w, h), b2Vec2(-w, h)};
    MechanismBody::Create(*this, world, vertices, 4, PHY_BOX_TYPE_STOP_X, 0);
}
