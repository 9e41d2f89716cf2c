#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Lying there breathing. Every hit costs hit points; a fatal one kills it,
// and a hit other than the whip's with main player 0 far enough along x
// turns it to him and makes it throw.
class CMaggotStateIdle : public CActorState, public NoParamSingleton<CMaggotStateIdle>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
