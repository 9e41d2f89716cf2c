#pragma once

#include "ai/framework/CActor.h"

// The wheel that opens the gates, CLASS_ID 43: a lash of the whip turns it
// once and opens every gate in play; it stays in play while it turns.
class CGateControl : public CActor
{
public:
    static constexpr int CLASS_ID = 43;

    enum Anim
    {
        ANIM_TURN = 1,
        ANIM_IDLE = 2,
    };

    CGateControl();
    ~CGateControl() override;

    static CGateControl* CastPointer(CStateMachine* machine);

    using CActor::Init;
    // Only the first hero's aim picks it.
    bool IsAutoAimingTarget(int i) override { return i == 0; }
    void Activate() override;
    bool CheckInActivate(float cx, float cy) override;
    bool Init() override;
    bool Release() override { return true; }

    bool IsTurning() const;
    // Turns the wheel and tells every gate in play to open.
    void OpenGates();
};
