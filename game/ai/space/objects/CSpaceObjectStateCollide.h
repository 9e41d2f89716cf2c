#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A shattered obstacle: its three fragments fly apart until all have
// left the view.
class CSpaceObjectStateCollide : public CActorState, public NoParamSingleton<CSpaceObjectStateCollide>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Every fragment is hidden.
    static CState* CheckChange2Init(CStateMachine* machine);
};
