#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero shooting. So far it shows one forward shot and waits again.
class CWormStateShoot : public CWormState, public NoParamSingleton<CWormStateShoot>
{
public:
    void Enter(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
};
