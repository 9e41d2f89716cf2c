#pragma once

#include "ai/framework/CEffect.h"

// Tyres thrown up where the hero bounces off tyre ground. Its ten flying
// sprites are not built yet; it keeps the requests instead.
class CTyreEffect : public CEffect
{
public:
    CTyreEffect() : CEffect(TQ_EFFECT_TYRE) {}

    bool LoadEffect() override { return true; }
    void UnloadEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void Play(float x, float y, float z, int flags) override { KeepRequest(x, y, z, flags); }
};
