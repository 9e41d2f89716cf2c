/*
 * Applies one tilt, m_fAngle, to a wall's sprite, activation box and physics body. The record
 * supplies it in degrees; Activate() turns the sprite, TurnedBox() gives the rectangle that
 * switches the wall on and off, and BodyCorners() the polygon both shapes are made from. Damage is
 * handled apart from this, in Update().
 */
#include "ai/elect/wall/CWall.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"

#include <algorithm>
#include <cmath>

namespace {

const double DEGREE = 3.1415927 / 180.0;
const float STEEP_ANGLE = 45.0f;
// SEESAW_ANGLE's unset value.
const float UNSET_ANGLE = -1.0f;

// Rotates a point about the wall's own origin. As Y grows downwards, a positive angle turns
// clockwise on screen: (10, 0) turned by 90 degrees lands at about (0, 10).
b2Vec2 Turned(double x, double y, double angle)
{
    return b2Vec2(static_cast<float>(x * std::cos(angle) - y * std::sin(angle)),
                  static_cast<float>(x * std::sin(angle) + y * std::cos(angle)));
}

} // namespace

CWall::CWall() : m_fAngle(0.0f)
{
    m_type = TQ_MESSAGE_TAG_WALL;
    m_classId = CLASS_ID;
    CWall::Init();
}

bool CWall::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    m_maxHP = FULL_HP;
    m_hp = FULL_HP;
    return true;
}

bool CWall::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    const float angle = static_cast<float>(m_params[RECORD_SEESAW_ANGLE]);
    // A record value of -1 becomes 0, while -2 or 30 is kept as it is.
    m_fAngle = std::fabs(angle - UNSET_ANGLE) < 0.001f ? 0.0f : angle;
    return loaded;
}

bool CWall::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_STAND;
}

void CWall::Update()
{
    if (HasAttacker()) {
        // Hits do not add up: one of 40 leaves 60, which is refilled to 100 at once, while one of
        // 100 leaves 0 and stays.
        SetHP(GetHP() - GetAttackerInfo(0).damage);
        if (!IsDead())
            SetHP(GetMaxHP());
    }
    CActor::Update();
}

void CWall::Activate()
{
    CActor::Activate();
    // The turn is given in radians, hence the conversion.
    TurnSpriteAboutItself(*this, static_cast<float>(m_fAngle * DEGREE));
}

vuz::core::rect<int> CWall::TurnedBox()
{
    const vuz::core::rect<int> box = GetActorColBox();
    const double a = m_fAngle * DEGREE;
    const b2Vec2 p = Turned(box.UpperLeftCorner.X, box.UpperLeftCorner.Y, a);
    const b2Vec2 q = Turned(box.LowerRightCorner.X, box.LowerRightCorner.Y, a);
    // Turning can swap the corners' order, so the smaller and larger values are picked anew: a box
    // from (0, 0) to (60, 20) at 90 degrees spans (-20, 0) to (0, 60).
    return vuz::core::rect<int>(static_cast<int>(std::min(p.x, q.x)), static_cast<int>(std::min(p.y, q.y)),
                                static_cast<int>(std::max(p.x, q.x)), static_cast<int>(std::max(p.y, q.y)));
}

bool CWall::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    // A wall not yet active is judged at its spawn point; CheckInActivate() uses its current
    // position instead.
    const vuz::core::position2d<int> at(static_cast<int>(m_spawnPos.X), static_cast<int>(m_spawnPos.Y));
    return CheckActivateArea(TurnedBox() + at, cx, cy, ActorActivateMargins());
}

bool CWall::CheckInActivate(float cx, float cy)
{
    if (m_bRemoved)
        return true;
    const vuz::core::position2d<int> at(static_cast<int>(m_pos.X), static_cast<int>(m_pos.Y));
    if (CheckIsInArea(TurnedBox() + at, cx, cy, ActorActivateMargins()))
        return false;
    return m_curAnim == ANIM_STAND;
}

void CWall::BodyCorners(b2Vec2 corners[4])
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int L = box.UpperLeftCorner.X, T = box.UpperLeftCorner.Y;
    const int R = box.LowerRightCorner.X, B = box.LowerRightCorner.Y;
    const int w = R - L;
    const int e = w / 6;
    const int t = w / 3;
    // For a width of 60, e is 10 and t is 20. Above 45 degrees the sides become L + 10 and R - 10,
    // a width of 40; at 45 or less they become L - 10 and R + 10, a width of 80.
    const bool steep = std::fabs(m_fAngle) > STEEP_ANGLE;
    const int left = steep ? L - e + t : L + e - t;
    const int right = steep ? R - e : R + e;
    const double a = m_fAngle * DEGREE;
    corners[0] = Turned(left, T, a);
    corners[1] = Turned(right, T, a);
    corners[2] = Turned(right, B, a);
    corners[3] = Turned(left, B, a);
}

void CWall::CreatePhysics(b2World* world)
{
    b2Vec2 corners[4];
    BodyCorners(corners);
    MechanismBody::Create(*this, world, corners, 4, PHY_BOX_TYPE_SOLID, 0);
    // Without the body and its solid shape there is nothing to add the ground shape to.
    if (!m_body || !m_shape)
        return;
    b2PolygonDef ground = MechanismBody::SensorPolygon(corners, 4, PHY_BOX_TYPE_GROUND);
    if (b2Shape* shape = m_body->CreateShape(&ground))
        shape->SetUserData(&m_shapeProperties);
    // Comes last, so that the mass is worked out with both shapes attached.
    m_body->SetMassFromShapes();
}
