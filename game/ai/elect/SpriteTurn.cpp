#include "ai/elect/SpriteTurn.h"

#include "common/draw2d/AnimObject2D.h"
#include "core/quaternion.h"

#include <cmath>

void TurnSpriteAboutItself(AnimObject2D& sprite, float angle)
{
    RenderFX* fx = sprite.GetRenderFX();
    fx->m_pivotX = sprite.m_pos.X;
    fx->m_pivotY = sprite.m_pos.Y;
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
}
