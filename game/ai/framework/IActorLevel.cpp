#include "ai/framework/IActorLevel.h"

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
