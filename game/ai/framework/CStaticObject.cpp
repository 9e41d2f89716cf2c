#include "ai/framework/CStaticObject.h"

#include "ai/framework/IActorLevel.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/GameGlobals.h"

void CStaticObject::Draw()
{
    const IActorLevel* level = IActorLevel::Current();
    // A frame the sprite does not have is never on screen.
    if (!level || !m_pSprite || m_frameId < 0 || m_frameId >= m_pSprite->GetNumberOfFrames())
        return;
    // Half a pixel of slack on every side of the frame's box.
    const float left = m_pos.X + static_cast<float>(GetFrameOffsetX(m_frameId)) - 0.5f;
    const float top = m_pos.Y + static_cast<float>(GetFrameOffsetY(m_frameId)) - 0.5f;
    const float width = static_cast<float>(GetFrameWidth(m_frameId)) + 1.0f;
    const float height = static_cast<float>(GetFrameHeight(m_frameId)) + 1.0f;
    const vuz::core::vector2df camera = level->GetCameraCentre();
    const float halfWidth = static_cast<float>(SCREEN_WIDTH / 2);
    const float halfHeight = static_cast<float>(SCREEN_HEIGHT / 2);
    if (top < camera.Y + halfHeight && camera.Y - halfHeight < top + height && left < camera.X + halfWidth
        && camera.X - halfWidth < left + width)
        AnimObject2D::Draw();
}
