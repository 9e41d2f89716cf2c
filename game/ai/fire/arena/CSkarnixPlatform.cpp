/*
 * Holds a platform that comes to rest on level geometry and then stays there. CheckCollision
 * records the landing in m_bLanded; Activate and Reset read that flag, so neither takes a fallen
 * platform back to its starting place.
 */
#include "ai/fire/arena/CSkarnixPlatform.h"

#include "ai/fire/arena/ArenaBody.h"
#include "ai/framework/CActorInitState.h"

namespace {

const int PLATFORM_CORNERS = 5;

} // namespace

CSkarnixPlatform::CSkarnixPlatform() : m_bLanded(false)
{
    m_classId = CLASS_ID;
    CSkarnixPlatform::Init();
}

CSkarnixPlatform::~CSkarnixPlatform()
{
    CSkarnixPlatform::Release();
}

bool CSkarnixPlatform::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    return true;
}

void CSkarnixPlatform::Activate()
{
    // A fallen platform is woken again where it lies, not back on the
    // pillar that is gone.
    const vuz::core::vector3df lying = m_pos;
    // The base activation can move the actor, which is why the position is saved before it and put
    // back after it.
    CActor::Activate();
    if (m_bLanded)
        SetPosition(lying.X, lying.Y, lying.Z);
    SetAnimation(ANIM_PLATFORM, 1, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CSkarnixPlatform::Reset()
{
    // A fallen platform stays where it lies.
    if (m_bLanded)
        return;
    CActor::Reset();
}

void CSkarnixPlatform::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    float ny = 0.0f;
    // A negative ny points up, away from the geometry, so such a push counts as a landing. A steep
    // face with ny = -0.3 counts too, although it also pushes sideways.
    if (arena::PushOutOfGeometry(*this, other, point, ny))
        m_bLanded = ny < 0.0f;
}

void CSkarnixPlatform::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
    // With a box at 0, 0 that is 200 wide and 300 high, the corners come out as (60, 15), (100,
    // 15), (170, 80), (100, 130) and (30, 60).
    const int w = box.LowerRightCorner.X - l, h = box.LowerRightCorner.Y - t;
    // The slab the cat stands on, narrowing to a point below.
    const b2Vec2 corners[PLATFORM_CORNERS] = {
        b2Vec2(static_cast<float>(l + 10 + w / 4), static_cast<float>(t + 15)),
        b2Vec2(static_cast<float>(l + 20 + 2 * w / 5), static_cast<float>(t + 15)),
        b2Vec2(static_cast<float>(l + 70 + w / 2), static_cast<float>(t + 80)),
        b2Vec2(static_cast<float>(l + w / 2), static_cast<float>(t + 130)),
        b2Vec2(static_cast<float>(l + 30), static_cast<float>(t + h / 5)),
    };
    arena::CreatePolygonBody(*this, world, corners, PLATFORM_CORNERS, SHAPE_CATEGORY);
}

void CSkarnixPlatform::DestroyPhysics(b2World* world)
{
    CActor::DestroyPhysics(world);
}
