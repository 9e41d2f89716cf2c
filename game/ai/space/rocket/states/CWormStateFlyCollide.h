#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// Knocked back by an obstacle: creeping on at a tenth of the start
// speed, shaking and flashing, until the collide animation has played.
class CWormStateFlyCollide : public CWormState, public NoParamSingleton<CWormStateFlyCollide>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* CheckChange2Normal(CStateMachine* machine);

    // Seconds since the last shake stop, shared by every hero.
    float m_shakeTime = 0.0f;
};
