#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// She and the cow fall into the water and vanish with a splash; she hides
// the crown once the figure has taken it. Final.
class CBeautyStateFallDown : public CActorState, public NoParamSingleton<CBeautyStateFallDown>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
