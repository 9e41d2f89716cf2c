#pragma once

#include "ai/framework/CActor.h"

// The lab's electric ball, built for CLASS_ID 76: a hidden trap. A hero
// landing on its upper half starts a delay; then it shows, buzzes and
// discharges once into every hero in its attack box, hides, and waits for
// the next step. Nothing of the hero's reaches it.
class CLevinBall : public CActor
{
public:
    static constexpr int CLASS_ID = 76;
    static constexpr int ANIM_DISCHARGE = 0;

    // ms from a step to the discharge; the discharge needs more than this.
    static float LEVIN_BALL_TRIGGER_DELAY_TIME;

    CLevinBall();

    using CActor::Init;
    void Reset() override;
    void Update() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }

    // Every hero whose box overlaps its attack box takes an electric attack.
    void TryToAttack();
    // A living hero's feet, not rising, are in its upper half.
    bool IsSteppedOn();

    unsigned int m_chargeTime;
    bool m_bTriggered;
};
