#pragma once

#include "ai/framework/CEffect.h"
#include "core/rect.h"

class CActor;
class IActorLevel;

// Health particles: released around a point, they curve towards a hero and
// give the main player they reach a small health pickup. The hero is taken
// as an actor, the framework lying below the hero.
class CDogHPBonusEffect : public CEffect
{
public:
    static constexpr int POOL_SIZE = 10;
    // The particles' animation.
    static constexpr int PARTICLE_ANIM = 1;
    // Limits of each axis: px per 100 ms, and its change per 100 ms.
    static constexpr float MAX_SPEED = 50.0f;
    static constexpr float MAX_ACCELERATION = 30.0f;

    struct SParticle
    {
        AnimObject2D* sprite;
        float vx;
        float vy;
        float ax;
        float ay;
    };

    CDogHPBonusEffect();
    ~CDogHPBonusEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    void Play(float x, float y, float z, CActor* target);
    // Every particle stops at once.
    void ClearAll() override;

    SParticle m_particles[POOL_SIZE];
    int m_next;
    CActor* m_target;

private:
    // One advance of the visible particles, steered towards the aim when
    // aimed, against one main player's shrunk box.
    void AdvanceParticles(float ms, IActorLevel& level, CActor* player, bool aimed, int aimX, int aimY);
};
