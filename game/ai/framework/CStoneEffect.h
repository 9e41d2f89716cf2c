#pragma once

#include "ai/framework/CEffect.h"

// Pushed by two levels but played by nobody: it loads nothing and draws
// nothing.
class CStoneEffect : public CEffect
{
public:
    CStoneEffect() : CEffect(TQ_EFFECT_STONE) {}

    bool LoadEffect() override { return true; }
    void UnloadEffect() override {}
    void Update(float) override {}
    void Draw() override {}
};
