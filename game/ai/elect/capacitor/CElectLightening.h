#pragma once

#include "ai/framework/CActor.h"

// A still flash of lightning of the electric levels, built for CLASS_ID 113:
// one of four animations picked at random, turned by the record's angle. It
// is no target, takes no hits and never leaves play by itself.
//
// Record field: ELECT_LIGHTENING_ANGLE, degrees; negative values leave it
// unturned.
class CElectLightening : public CActor
{
public:
    static constexpr int CLASS_ID = 113;
    static constexpr int RECORD_ANGLE = 62;
    static constexpr int ANIM_COUNT = 4;

    CElectLightening();

    // The record and the sprite, the angle, then Init(); false when the
    // sprite fails.
    bool Init(const short* record) override;
    // The sprite, which must hold the four animations.
    bool LoadRes() override;
    void Update() override;
    // The framework's, then its animation looped, shown.
    void Activate() override;
    // Turned by the angle, then drawn as every actor.
    void Draw() override;
    // Still, no target, an animation drawn anew.
    bool Init() override;
    bool Release() override { return true; }

    int m_nAnim;
    // Radians.
    float m_fAngle;
};
