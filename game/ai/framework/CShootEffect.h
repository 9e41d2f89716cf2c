#pragma once

#include "ai/framework/CEffect.h"
#include "core/vector2d.h"

// Hit sparks: the hits on the hero (kind 3) and the snowman's (kind 8).
class CShootEffect : public CEffect
{
public:
    explicit CShootEffect(TQ_EFFECT_TYPE type) : CEffect(type) {}

    // The first argument is the caller's hit code, handed back so that a hit
    // stays a hit whatever the sparks do; bit 0 of flags mirrors.
    int Play(int hit, const vuz::core::vector2df& pos, int flags)
    {
        CEffect::Play(pos.X, pos.Y, 0.0f, flags);
        return hit;
    }
    using CEffect::Play;
};
