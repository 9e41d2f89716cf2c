#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero hurt. So far it is knocked back once and waits again; the
// damage and the bounce arrive with the hurt state's own Part.
class CWormStateHurt : public CWormState, public NoParamSingleton<CWormStateHurt>
{
public:
    void Enter(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
};
