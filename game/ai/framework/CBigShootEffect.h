#pragma once

#include "ai/framework/CEffect.h"
#include "core/vector2d.h"

class AnimObject2D;

// The hero's plasma beam: one sprite, turned to the shot's direction.
class CBigShootEffect : public CEffect
{
public:
    CBigShootEffect();
    ~CBigShootEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    // Ignored while the beam plays; (a, b) is the direction.
    void Play(float x, float y, float z, float a, float b);
    // True when idle or its animation ended.
    bool HasEnded() const;

    vuz::core::vector2df GetDirection() const { return vuz::core::vector2df(m_dirA, m_dirB); }
    vuz::core::vector2df GetPosition() const;
    // Modules 0 and 1 of the beam's current frame, in the world; false while
    // nothing shows.
    bool GetBeamModules(vuz::core::vector2df& m0, vuz::core::vector2df& m1) const;

    AnimObject2D* m_sprite;
    float m_dirA;
    float m_dirB;
};
