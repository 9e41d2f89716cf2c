#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IRoller.h"

// Shared by every roller. ROLLER_RADIO and ROLLER_SLICE_WIDTH are set by each
// roller read from a record, so the last one read decides them for all; the
// others come from "roller_params", read by the first roller built.
extern float ROLLER_RADIO;
extern float ROLLER_SLICE_WIDTH;
extern float ROLLER_PHYSICS_HEIGHT;
extern float ROLLER_FALL_SPEED;
extern float ROLLER_PHYSICS_TOP;

// The electric world's drum, built for CLASS_ID 110: a still hazard whose
// sensor box (category PHY_BOX_TYPE_ROLLER) a falling hero sinks through
// along the drum's round profile. It cannot be hurt and does nothing by
// itself; the laser cameras stop their beams on its box.
//
// Record fields: LEFT_END and RIGHT_END, the box's edges from the spawn x
// (170 and 720 when 0 or less); TRANSFER_BELT_SPEED, how fast the hero
// sinks (ROLLER_FALL_SPEED when -1 or less).
class CRoller : public CActor, public IRoller
{
public:
    static constexpr int CLASS_ID = 110;
    static constexpr int RECORD_LEFT_END = 10;
    static constexpr int DEFAULT_LEFT = 170;
    static constexpr int DEFAULT_RIGHT = 720;
    static constexpr int ANIM_TURN = 0;

    CRoller();

    // The record and the sprite, then the box's place and the shared width
    // and radius; false when the sprite fails.
    bool Init(const short* record) override;
    // The sprite, which must hold the drum's animation.
    bool LoadRes() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // A sensor box of the shared width and height about the body.
    void CreatePhysics(b2World* world) override;
    void RefreshLua() override;
    // The box's centre, moved as far as the roller is from its spawn point.
    vuz::core::vector2df GetPhysicsPos() override;
    bool Init() override;
    bool Release() override { return true; }

    float GetRadio() const override;
    float GetFallSpeed() const override { return m_fFallSpeed; }

    vuz::core::vector2df m_physicsCenter;
    float m_fFallSpeed;
};
