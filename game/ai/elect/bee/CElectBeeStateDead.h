#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Dying: a last burst of sparks, the puff and the splat; it leaves once its
// sparks have fallen out of sight or after 1.5 s. No way out.
class CElectBeeStateDead : public CActorState, public NoParamSingleton<CElectBeeStateDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
