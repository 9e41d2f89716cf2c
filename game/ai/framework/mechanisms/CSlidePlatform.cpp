#include "ai/framework/mechanisms/CSlidePlatform.h"

#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"

bool CSlidePlatform::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    Init();
    const bool present = m_params[RECORD_SLIDE_PLATFORM_ACTIVATE] != 0;
    m_visible = present;
    m_playing = present;
    m_bRemoved = !present;
    return loaded;
}

bool CSlidePlatform::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    m_autoAimMask = 0;
    SetAnimation(0, 1, true);
    return true;
}

void CSlidePlatform::Reset()
{
    m_hurt = 0;
    m_bActivateArmed = true;
    m_bOnLinePhysics = false;
    m_bFaceRight = false;
    m_boundActor = nullptr;
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
}

// The roof: sides a quarter down from the top (which is an eighth below the
// box's), the apex above it, the feet a quarter in from the box's corners.
// Every division truncates towards zero.
void CSlidePlatform::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X, r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
    const int t = box.UpperLeftCorner.Y + (b - box.UpperLeftCorner.Y) / 8;
    const int side = t + (b - t) / 4;
    const int apex = t - (b - t) / 14;
    const int quarter = (r - l) / 4;
    const auto at = [](int x, int y) { return b2Vec2(static_cast<float>(x), static_cast<float>(y)); };
    const b2Vec2 vertices[] = {at(l, side), at(l + (r - l) / 2, apex), at(r, side), at(r - quarter, b),
                               at(l + quarter, b)};
    MechanismBody::Create(*this, world, vertices, 5, PHY_BOX_TYPE_SLIDE_DOWN, 0);
}
