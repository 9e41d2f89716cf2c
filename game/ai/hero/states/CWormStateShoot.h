#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"
#include "core/vector2d.h"

// Animations by shot direction, 0 up .. 4 down: the body with the gun and
// with the plasma gun, the muzzle flash, and the hanging gun's end poses.
extern const int WORM_SHOOT_STAND_ANIM_ID[5];
extern const int WORM_SHOOT_HANG_ANIM_ID[5];
extern const int WORM_SHOOT_FIRE_STAND_ANIM_ID[5];
extern const int WORM_SHOOT_FIRE_HANG_ANIM_ID[5];
extern const int WORM_SHOOT_BIG_STAND_ANIM_ID[5];
extern const int WORM_SHOOT_BIG_HANG_ANIM_ID[5];
extern const int WORM_SHOOT_BACK_HANG_ANIM_ID[5];
// How far the plasma gun looks for a target by itself.
extern const float WORM_SHOOT_BIG_AUTO_CHECK_RANGE;

// The suited hero shooting, standing or hanging: the gun fires in bursts
// while shoot is held, the plasma gun one ball a press while shots are left.
class CWormStateShoot : public CWormState, public NoParamSingleton<CWormStateShoot>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    bool CanCreateCheckPoint(CActor*) override { return true; }

    // A standing burst or plasma shot is over: the slide state on slide
    // ground, else the wait state.
    static CState* IsWaitOrSlide(CStateMachine* machine);
    static CState* IsBlown(CStateMachine* machine);

private:
    // Returns whether the gun fires this frame; aim is the shot's direction.
    static bool UpdateGun(CWorm* hero, vuz::core::vector2df& aim);
    static void UpdatePlasma(CStateMachine* machine, CWorm* hero, vuz::core::vector2df& aim);
    void FireGun(CWorm* hero, const vuz::core::vector2df& aim);
};
