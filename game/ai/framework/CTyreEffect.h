#pragma once

#include "ai/framework/CEffect.h"

// Tyres thrown up where the hero bounces off tyre ground: up to three per
// burst, falling until they leave the bottom of the level.
class CTyreEffect : public CEffect
{
public:
    static constexpr int POOL_SIZE = 10;
    // Downward pull on a thrown tyre, px/s².
    static constexpr float GRAVITY = 2000.0f;

    CTyreEffect();
    ~CTyreEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    void Play(float x, float y, float z, int flags) override;

    AnimObject2D* GetSlot(int i) const { return m_slots[i]; }

    // Per slot, px/s.
    float m_vx[POOL_SIZE];
    float m_vy[POOL_SIZE];
    int m_next;

private:
    AnimObject2D* m_slots[POOL_SIZE];
};
