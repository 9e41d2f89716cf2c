#pragma once

#include "ai/framework/CEffect.h"
#include "core/vector2d.h"

// Hit sparks: the hits on the hero (kind 3) and the snowman's (kind 8). Its
// pool of ten sprites comes with the effects' sprites; until then the
// manager builds none and callers find no effect of these kinds.
class CShootEffect : public CEffect
{
public:
    explicit CShootEffect(TQ_EFFECT_TYPE type) : CEffect(type) {}

    bool LoadEffect() override { return false; }
    void UnloadEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    // The caller's hit code is handed back, so that a hit stays a hit
    // whatever the sparks do; bit 0 of flags mirrors.
    int Play(int hit, const vuz::core::vector2df&, int) { return hit; }
    using CEffect::Play;
};
