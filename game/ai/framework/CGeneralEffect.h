#pragma once

#include "ai/framework/CEffect.h"

// A ring of eight sprites playing one animation: smoke, the pickup sparkle,
// deaths, dust and bombs. Its sprites are not built yet; it keeps the
// requests instead.
class CGeneralEffect : public CEffect
{
public:
    // The sprite is an entry of the level's sprite-name table.
    CGeneralEffect(TQ_EFFECT_TYPE type, int sprite, int anim) : CEffect(type), m_sprite(sprite), m_anim(anim) {}

    bool LoadEffect() override { return true; }
    void UnloadEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void Play(float x, float y, float z, int flags) override { KeepRequest(x, y, z, flags); }

    int m_sprite;
    int m_anim;
};
