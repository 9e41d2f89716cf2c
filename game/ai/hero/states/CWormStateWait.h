#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero standing still, idling. So far it only dies or is caught; it
// holds the hero where it stands until the hero has ground contact.
class CWormStateWait : public CWormState, public NoParamSingleton<CWormStateWait>
{
public:
    void Enter(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    bool CanCreateCheckPoint(CActor*) override { return true; }
};
