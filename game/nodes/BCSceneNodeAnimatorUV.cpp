/*
 * Advances a texture scroll, turn and scale by the elapsed time and writes the result to a node's
 * materials. animateNode adds speed times elapsed steps to the current values, TextureMatrix folds
 * them into one matrix, and LastTime then moves up so that the next call counts only new time.
 * This state belongs to the animator, not to the node: a second node animated with the same timeMs
 * would get no matrix.
 */
#include "nodes/BCSceneNodeAnimatorUV.h"

#include "scene/ISceneNode.h"

#include <cmath>

using vuz::f32;
using vuz::u32;
using vuz::core::vector2df;

namespace {
// The speeds are given per this many milliseconds.
const f32 SPEED_STEP_MS = 10.0f;

// Keeps the sign, so a scroll either way stays within (-1, 1).
f32 WithoutWholeRepeats(f32 value)
{
    // 1.25 becomes 0.25 and -1.25 becomes -0.25. Staying near zero keeps float precision however
    // long the scroll runs.
    return static_cast<f32>(std::fmod(static_cast<double>(value), 1.0));
}
} // namespace

BCSceneNodeAnimatorUV::BCSceneNodeAnimatorUV(u32 time)
    : BCSceneNodeAnimatorUV(time, 0.0f, vector2df(0.0f, 0.0f), vector2df(0.0f, 0.0f), vector2df(0.0f, 0.0f))
{
}

// Scale starts at 1 and rotation at 0, so the centre terms cancel and the starting matrix is the
// identity for whatever centre is given.
BCSceneNodeAnimatorUV::BCSceneNodeAnimatorUV(u32 time, f32 rotationSpeed, const vector2df& center,
                                             const vector2df& translationSpeed, const vector2df& scaleSpeed)
    : RotationSpeed(rotationSpeed), Center(center), TranslationSpeed(translationSpeed), ScaleSpeed(scaleSpeed),
      CurrentRotation(0.0f), CurrentTranslation(0.0f, 0.0f), CurrentScale(1.0f, 1.0f), LastTime(time)
{
}

void BCSceneNodeAnimatorUV::animateNode(vuz::scene::ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    // Unsigned on purpose: a time before LastTime counts as almost 2^32 ms.
    const f32 dt = static_cast<f32>(timeMs - LastTime) / SPEED_STEP_MS;
    if (dt == 0.0f)
        return;

    // With 25 ms elapsed dt is 2.5, so a translation speed of 0.1 moves the texture by 0.25.
    CurrentRotation += dt * RotationSpeed;
    CurrentTranslation.X = WithoutWholeRepeats(CurrentTranslation.X + dt * TranslationSpeed.X);
    CurrentTranslation.Y = WithoutWholeRepeats(CurrentTranslation.Y + dt * TranslationSpeed.Y);
    CurrentScale.X += dt * ScaleSpeed.X;
    CurrentScale.Y += dt * ScaleSpeed.Y;

    const vuz::core::matrix4 matrix = TextureMatrix();
    for (u32 i = 0; i < node->getMaterialCount(); ++i) {
        vuz::video::SMaterial& material = node->getMaterial(i);
        if (material.getTexture(0))
            material.setTextureMatrix(0, matrix);
    }
    LastTime = timeMs;
}

// Texture coordinates are (u, v, 1): elements 8 and 9 carry the translation.
vuz::core::matrix4 BCSceneNodeAnimatorUV::TextureMatrix() const
{
    const f32 c = std::cos(CurrentRotation);
    const f32 s = std::sin(CurrentRotation);
    vuz::core::matrix4 m(vuz::core::matrix4::EM4CONST_NOTHING);
    m[0] = c * CurrentScale.X;
    m[1] = s * CurrentScale.Y;
    m[4] = -(s * CurrentScale.X);
    m[5] = c * CurrentScale.Y;
    // The turn is about the centre, but the scale is about the texture origin and comes after it;
    // the translation is added last, unscaled. A quarter turn about (0.5, 0.5) at scale 1 gives
    // offsets 1 and 0, which leave the centre where it was.
    m[8] = CurrentTranslation.X + (Center.X - c * Center.X + s * Center.Y) * CurrentScale.X;
    m[9] = CurrentTranslation.Y + (Center.Y - s * Center.X - c * Center.Y) * CurrentScale.Y;
    m[10] = 1.0f;
    m[15] = 1.0f;
    m.setDefinitelyIdentityMatrix(false);
    return m;
}
