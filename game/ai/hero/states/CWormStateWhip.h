#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero whipping on the ground. So far it lashes forward once and waits
// again.
class CWormStateWhip : public CWormState, public NoParamSingleton<CWormStateWhip>
{
public:
    void Enter(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
};
