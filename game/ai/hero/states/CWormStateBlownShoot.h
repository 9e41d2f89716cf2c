#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"
#include "core/vector2d.h"

// The suited hero shooting while an electric fan blows him along: the gun
// and the plasma gun as when hanging, the hero still steered by the wind.
class CWormStateBlownShoot : public CWormState, public NoParamSingleton<CWormStateBlownShoot>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;

    // The shot's animation is over: floating on.
    static CState* IsBlown(CStateMachine* machine);

private:
    static void FirePlasma(CWorm* hero, vuz::core::vector2df& aim);
};
