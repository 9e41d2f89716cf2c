#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snowman sinks away, moves unseen to a random place of its arena and
// waits there for its hide time. Hits pass it by and no aim picks it.
class CSnowManHide : public CActorState, public NoParamSingleton<CSnowManHide>
{
public:

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToStand(CStateMachine* machine);
};
