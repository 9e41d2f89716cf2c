#pragma once

#include "ai/framework/CEffect.h"

// A ring of eight sprites playing one animation once: smoke, the pickup
// sparkle, deaths, dust and bombs. A request finding its slot still busy is
// dropped.
class CGeneralEffect : public CEffect
{
public:
    static constexpr int POOL_SIZE = 8;

    // The sprite is an entry of the level's sprite-name table.
    CGeneralEffect(TQ_EFFECT_TYPE type, int sprite, int anim);
    ~CGeneralEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    // Bit 0 of flags mirrors.
    void Play(float x, float y, float z, int flags) override;
    void SetScale(float sx, float sy) override;

    int GetPoolSize() const { return m_poolSize; }
    AnimObject2D* GetSlot(int i) const { return m_slots[i]; }

    int m_next;
    int m_sprite;
    int m_anim;

protected:
    // A ring of `poolSize` slots (at most POOL_SIZE).
    CGeneralEffect(TQ_EFFECT_TYPE type, int sprite, int anim, int poolSize);

private:
    int m_poolSize;
    AnimObject2D* m_slots[POOL_SIZE];
};
