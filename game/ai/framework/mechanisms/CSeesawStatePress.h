#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The press plate under a hero: it sinks while a hero stands on it and
// springs back once every hero has stepped off, from the point the press
// had reached; a hero stepping back on turns it round the same way.
class CSeesawStatePress : public CActorState, public NoParamSingleton<CSeesawStatePress>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* CheckPressDone(CStateMachine* machine);
};
