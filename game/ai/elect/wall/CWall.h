#pragma once

#include "ai/framework/CActor.h"

// A breakable wall of the electric world set at an angle, built for CLASS_ID
// 126. It shrugs off every hit smaller than its full HP, so only a blast
// dealing all of it breaks it; broken, it stays where it is, drawn and with
// its body, with 0 HP. An electric fan's wind stops at a wall that stands.
//
// Record field: SEESAW_ANGLE, its tilt in degrees (0 when unset, -1).
class CWall : public CActor
{
public:
    static constexpr int CLASS_ID = 126;
    static constexpr int FULL_HP = 100;
    static constexpr int ANIM_STAND = 0;

    CWall();

    // The record and the sprite, then the tilt; false when the sprite fails.
    bool Init(const short* record) override;
    // The sprite, which must hold the wall's animation.
    bool LoadRes() override;
    // The frame's hit taken only when it breaks the wall, then itself.
    void Update() override;
    bool HasCollision() override { return true; }
    // The framework's, then the sprite turned by the tilt.
    void Activate() override;
    // Its turned box at the spawn point against the activation area.
    bool CheckActivate(float cx, float cy) override;
    // Its turned box where it is, out of the activation area, showing its
    // standing animation.
    bool CheckInActivate(float cx, float cy) override;
    // Two sensor shapes of its box, narrowed when steeper than 45 degrees and
    // widened otherwise, turned by the tilt: a solid one, then a ground one.
    void CreatePhysics(b2World* world) override;
    bool Init() override;
    bool Release() override { return true; }

    // The corners (left, top), (right, top), (right, bottom), (left, bottom)
    // of its body's polygon, relative to the wall.
    void BodyCorners(b2Vec2 corners[4]);
    // The rectangle its collision box's top-left and bottom-right corners
    // span once turned, relative to the wall.
    vuz::core::rect<int> TurnedBox();

    // Degrees.
    float m_fAngle;
};
