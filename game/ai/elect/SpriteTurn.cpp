/*
 * Rotates a sprite about its paint position with a quaternion, built from an angle about z or from
 * two directions. Both functions copy the position into the pivot, so the pivot doesn't follow a
 * sprite that moves afterwards.
 */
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

void TurnSpriteAlong(AnimObject2D& sprite, const vuz::core::vector3df& from, const vuz::core::vector3df& to,
                     const vuz::core::vector3df& halfTurnAxis)
{
    vuz::core::vector3df a = from;
    a.normalize();
    vuz::core::vector3df d = to;
    if (d.getLengthSQ() > 0.0f)
        d.normalize();
    const float dot = a.dotProduct(d);
    vuz::core::quaternion turn(0.0f, 0.0f, 0.0f, 1.0f);
    // Opposite directions have a zero cross product and would make s below 0, so the axis must
    // come from the caller.
    if (dot <= -1.0f) {
        vuz::core::vector3df axis = halfTurnAxis;
        axis.normalize();
        // cos of a half turn's half angle, as single precision gives it.
        turn = vuz::core::quaternion(axis.X, axis.Y, axis.Z, -4.371139e-8f);
    } else if (dot < 1.0f) {
        // Twice the cosine of the half angle. For a right angle, dot is 0, s is 1.414, and c's
        // length and w are both 0.707.
        const float s = std::sqrt((1.0f + dot) * 2.0f);
        const vuz::core::vector3df c = a.crossProduct(d) / s;
        turn = vuz::core::quaternion(c.X, c.Y, c.Z, s * 0.5f);
    }
    RenderFX* fx = sprite.GetRenderFX();
    fx->m_pivotX = sprite.m_pos.X;
    fx->m_pivotY = sprite.m_pos.Y;
    fx->SetRotate(turn);
}
