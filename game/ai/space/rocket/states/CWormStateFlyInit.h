#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The start: the rocket at the bottom of its circle at the start speed;
// racing from the next frame.
class CWormStateFlyInit : public CWormState, public NoParamSingleton<CWormStateFlyInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* CheckChange2Normal(CStateMachine* machine);
};
