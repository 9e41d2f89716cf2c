#pragma once

#include "ai/framework/CEffect.h"

// Pushed by two levels and played by a hero sliding there, yet it loads
// nothing and draws nothing; its plays are only kept.
class CStoneEffect : public CEffect
{
public:
    CStoneEffect() : CEffect(TQ_EFFECT_STONE) {}

    bool LoadEffect() override { return true; }
    void UnloadEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void Play(float x, float y, float z, int flags) override { KeepRequest(x, y, z, flags); }
};
