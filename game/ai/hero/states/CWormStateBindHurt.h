#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero caught and held by an enemy: it answers the holder's messages and
// goes back to waiting when the holder lets go.
class CWormStateBindHurt : public CWormState, public NoParamSingleton<CWormStateBindHurt>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    // A held hero is never dragged.
    bool DragCallBack(CActor*, float, float) override { return true; }

    static CState* CheckChange2Wait(CStateMachine* machine);
};
