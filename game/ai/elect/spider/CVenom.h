#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// The venom drops' fall, px/s^2, from "elect_elements_params", read by the
// first drop built; 0 until read.
extern float VENOM_G;

// A spider's venom drop (record class 104). The spider builds it out of play
// (removed), drops it from its tip, and activates, updates, draws and takes
// it out again itself. It forms, falls tilted along its flight, and splashes
// on the first hero it meets or on the ground.
class CVenom : public CActor
{
public:
    static constexpr int CLASS_ID = 104;
    static constexpr int RECORD_FLAGS = 4;
    enum Anim
    {
        ANIM_FORM = 0,
        ANIM_SPLASH = 1,
    };
    // The forming animation's frame at which the drop lets go.
    static constexpr int FALL_FRAME = 4;

    CVenom();
    ~CVenom() override;

    static CVenom* CastPointer(CStateMachine* machine);

    // The record, the sprite and the facing of FLAGS bit 0, then Init().
    bool Init(const short* record) override;
    // The sprite, which must hold the forming and the splash.
    bool LoadRes() override;
    // The framework's reset, but HP, flags and the removed flag kept.
    void Reset() override;
    // Its tilt on the sprite, then itself.
    void Update() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // A removed drop is a free one.
    bool IsDead() override { return m_bRemoved; }
    bool HasCollision() override { return true; }
    // At its spawn point in state Init, keeping the animation the spider
    // started.
    void Activate() override;
    // Exactly while it is dropped, wherever the camera is.
    bool CheckActivate(float cx, float cy) override;
    // The framework's test; when true the drop is hidden and made free.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }
    virtual void ResetActorState();

    // Hurts the first hero it overlaps; true when it did.
    bool Attack();
    // Turns the tilt towards the flight when that tilts it less.
    void AimAlongFlight();

    UniqueTimer* m_pTimer;
    bool m_bLanded;
    // Radians.
    float m_fAngle;
    float m_fStartVX;
    float m_fStartVY;
};
