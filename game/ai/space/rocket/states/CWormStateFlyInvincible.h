#pragma once

#include "ai/hero/states/CWormState.h"
#include "ai/space/rocket/TiltSteering.h"
#include "common/base/NoParamSingleton.h"

// The lightning shield: racing as in Normal, passing through obstacles,
// for WORM_INVINCIBLE_DURATION seconds.
class CWormStateFlyInvincible : public CWormState, public NoParamSingleton<CWormStateFlyInvincible>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* CheckChange2Normal(CStateMachine* machine);

    // ms in the shield, shared by every hero.
    static unsigned m_startTime;
    TiltSteering m_steering;
};
