#pragma once

#include "ai/framework/CEffect.h"

// The whip's lash (kind 1) and the snowman's hit flash (kind 9): one sprite.
class CWhipEffect : public CEffect
{
public:
    explicit CWhipEffect(TQ_EFFECT_TYPE type);
    ~CWhipEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    // Dropped while it plays; flags are not used.
    void Play(float x, float y, float z, int flags) override;

    AnimObject2D* m_sprite;
};
