#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cow stands; at one step of its animation it may moo. Struck, it is
// launched.
class CSupercowStateWait : public CActorState, public NoParamSingleton<CSupercowStateWait>
{
public:
    // The step of the standing animation at which a moo may come.
    static constexpr int MOO_AFRAME = 8;

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* IsLanuch(CStateMachine* machine);
};
