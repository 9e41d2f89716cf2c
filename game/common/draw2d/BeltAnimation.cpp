/*
 * Answers a belt's two questions from the sprite object's present state on each call, so the belt
 * follows the animation without being notified.
 */
#include "common/draw2d/BeltAnimation.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"

#include <utility>

namespace {
const vuz::s32 FLAG_MIRROR_H = 0x01;
} // namespace

vuz::video::ITexture* BeltAnimation::GetBeltTexture() const
{
    if (!m_animation || !m_animation->m_pSprite)
        return nullptr;
    return m_animation->m_pSprite->GetTex(0);
}

bool BeltAnimation::GetBeltModuleRect(ModuleRect& rect) const
{
    if (!m_animation || !m_animation->m_pSprite)
        return false;
    const ASprite::Module module = m_animation->m_pSprite->GetModule(m_animation->m_curAFrame);
    rect.left = module.uMin;
    rect.top = module.vMin;
    rect.right = module.uMax;
    rect.bottom = module.vMax;
    // A mirrored module swaps its horizontal edges, so 0.25 to 0.5 is sampled from 0.5 to 0.25.
    if (m_animation->m_drawFlags & FLAG_MIRROR_H)
        std::swap(rect.left, rect.right);
    return true;
}
