#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Opening and then idle: it takes the companion who walks into it, bites a
// hero who touches it and flinches when hit, both only while idle. A burst
// plant shows its remains here and does nothing more.
class CPlantStateInit : public CActorState, public NoParamSingleton<CPlantStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The companion answered being taken.
    static CState* ChangeFunctionToBind(CStateMachine* machine);
    // Hit while idle.
    static CState* ChangeFunctionToHurt(CStateMachine* machine);
    // Idle and a hero touches it: he is bitten by the test itself.
    static CState* ChangeFunctionToAttack(CStateMachine* machine);
};
