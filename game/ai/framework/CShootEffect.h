#pragma once

#include "ai/framework/CEffect.h"
#include "core/vector2d.h"

// Hit sparks: hits on the hero and by it (kind 3), the snowman's (kind 8).
// Its pool of ten sprites is not built yet; it keeps the requests instead.
class CShootEffect : public CEffect
{
public:
    explicit CShootEffect(TQ_EFFECT_TYPE type) : CEffect(type) {}

    bool LoadEffect() override { return true; }
    void UnloadEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    // The first argument is the caller's hit code, handed back so that a hit
    // stays a hit whatever the sparks do; bit 0 of flags mirrors.
    int Play(int hit, const vuz::core::vector2df& pos, int flags)
    {
        KeepRequest(pos.X, pos.Y, 0.0f, flags);
        return hit;
    }
};
