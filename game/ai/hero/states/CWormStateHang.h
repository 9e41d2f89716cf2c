#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero hanging on a line or a pulley. So far it holds on where it took
// hold and lets go with jump; moving along the line, shooting and climbing
// arrive with the hang state's own Part.
class CWormStateHang : public CWormState, public NoParamSingleton<CWormStateHang>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    // The hero does not move while it hangs.
    void Update(CStateMachine*) override {}
    bool Init() override;
};
