#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"
#include "core/vector2d.h"

// The falling hero's shooting pose for each aim direction: it shoots only
// ahead.
extern const int WORM_SHOOT_FLOAT_ANIM_ID[5];

// The falling hero shooting: one plasma ball a press while balls are left,
// else the gun while shoot is held. It steers and takes hits as it falls.
class CQelFallStateShoot : public CWormState, public NoParamSingleton<CQelFallStateShoot>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;

    // The shooting pose has run out (not while a hit shows).
    static CState* IsFall(CStateMachine* machine);

private:
    static void UpdatePlasma(CWorm* hero, vuz::core::vector2df& aim);
    // Returns whether the gun fires this frame.
    static bool UpdateGun(CWorm* hero, vuz::core::vector2df& aim);
    // Straight ahead, or at the nearest target on the easy difficulty when
    // no side is held; the hero turns to it.
    static vuz::core::vector2df Aim(CWorm* hero, float range, int weapon);
};
