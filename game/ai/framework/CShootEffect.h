#pragma once

#include "ai/framework/CEffect.h"
#include "core/vector2d.h"

// Hit sparks: hits on the hero and by it (kind 3), the snowman's (kind 8).
// A ring of ten sprites, each spark scattered up to 10 px from its point.
class CShootEffect : public CEffect
{
public:
    static constexpr int POOL_SIZE = 10;

    explicit CShootEffect(TQ_EFFECT_TYPE type);
    ~CShootEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    // The first argument is the caller's hit code, handed back so that a hit
    // stays a hit whatever the sparks do; bit 0 of flags mirrors.
    int Play(int hit, const vuz::core::vector2df& pos, int flags);

    AnimObject2D* GetSlot(int i) const { return m_slots[i]; }

    int m_next;

private:
    AnimObject2D* m_slots[POOL_SIZE];
};
