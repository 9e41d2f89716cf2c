#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero floating in an electric fan's air stream, steered by the keys,
// until the wind stops reaching him.
class CWormStateBlown : public CWormState, public NoParamSingleton<CWormStateBlown>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;

    // The suited hero shooting or whipping in the wind.
    static CState* IsShoot(CStateMachine* machine);
    static CState* IsWhip(CStateMachine* machine);
};
