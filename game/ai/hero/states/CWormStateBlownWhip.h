#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The suited hero lashing the whip while an electric fan blows him along,
// with the lash rules of the whip in the air.
class CWormStateBlownWhip : public CWormState, public NoParamSingleton<CWormStateBlownWhip>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    int CheckAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon) override;
    // A target not yet hit by this lash takes the whip's damage.
    int CheckAttacked(CActor* hero, CAttackable* target);

    // Out of the wind the lash goes on in the air.
    static CState* IsBlownToJump(CStateMachine* machine);
    // The lash has come to rest in the air: floating on.
    static CState* IsBlown(CStateMachine* machine);
};
