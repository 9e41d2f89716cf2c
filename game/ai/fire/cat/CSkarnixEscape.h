#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// With its pillar gone the platform falls, and the cat runs off to the
// right once it is down.
class CSkarnixEscape : public CActorState, public NoParamSingleton<CSkarnixEscape>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
