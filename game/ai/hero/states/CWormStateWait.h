#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero standing still: the hub of the hero's states. It lands the hero
// (sound and animation), puts on a suit landed on, and idles with a fidget
// now and then.
class CWormStateWait : public CWormState, public NoParamSingleton<CWormStateWait>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    bool CanCreateCheckPoint(CActor*) override { return true; }

private:
    static void PutOnLandedArmor(CStateMachine* machine, CWorm* hero);
    static void UpdateBareIdle(CWorm* hero);
    static void UpdateSuitedIdle(CWorm* hero, float ms);
};
