#include "ai/framework/IActorLevel.h"

#include "ai/framework/CActor.h"

IActorLevel* IActorLevel::s_current = nullptr;

vuz::core::rectf IActorLevel::GetCameraRect() const
{
    const vuz::core::vector2df centre = GetCameraCentre();
    const float halfWidth = static_cast<float>(GetCameraWidth()) / 2.0f;
    const float halfHeight = static_cast<float>(GetCameraHeight()) / 2.0f;
    return vuz::core::rectf(centre.X - halfWidth, centre.Y - halfHeight, centre.X + halfWidth, centre.Y + halfHeight);
}

void IActorLevel::GetLevelArea(float& left, float& top, float& right, float& bottom) const
{
    left = top = right = bottom = 0.0f;
}

vuz::core::array<CActor*>& IActorLevel::GetActorList()
{
    static vuz::core::array<CActor*> none;
    none.clear();
    return none;
}

vuz::core::array<CActor*>& IActorLevel::GetActiveActorList()
{
    return GetActorList();
}

vuz::core::array<CTrigger*>& IActorLevel::GetTriggerList()
{
    static vuz::core::array<CTrigger*> none;
    none.clear();
    return none;
}

CActor* IActorLevel::GetNearestMainPlayer(CActor* actor, NEAR_ORIENTATION orientation) const
{
    CActor* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (int i = 0; actor && i < GetMainPlayerCount(); ++i) {
        if (!IsMainPlayerAlive(i))
            continue;
        CActor* player = GetMainPlayer(i);
        const float dx = (orientation & NEAR_ORIENTATION_X) ? player->m_pos.X - actor->m_pos.X : 0.0f;
        const float dy = (orientation & NEAR_ORIENTATION_Y) ? player->m_pos.Y - actor->m_pos.Y : 0.0f;
        const float distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = player;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest : GetMainPlayer(0);
}
