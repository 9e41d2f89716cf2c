#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"
#include "core/vector2d.h"

// Shot directions, the index of the tables below.
enum
{
    DIR_UP,
    DIR_UP_FORWARD,
    DIR_FORWARD,
    DIR_DOWN_FORWARD,
    DIR_DOWN,
};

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

    // Shared with the shooting in the wind.
    // The direction (0 up .. 4 down) that up or down held chooses, with its
    // x from left or right; -1 when neither is held.
    static int HeldDirection(float& aimX);
    // Keys aim, unless the game is easy and no direction is held.
    static bool AimsByKeys();
    static bool IsBigShootActive(CWorm* hero);
    // Returns whether the gun fires this frame, aiming by the hanging or
    // the standing tables; aim is the shot's direction.
    static bool UpdateGun(CWorm* hero, vuz::core::vector2df& aim, bool hanging);
    // Turns the stream towards aim and fires the bullets the frame's time
    // has earned, tested by the state's CheckAttacked.
    static void FireGun(CWormState* state, CWorm* hero, const vuz::core::vector2df& aim);
    // Sends a plasma ball from `from` towards aim and spends its shot; the
    // last one sets the plasma-empty latch.
    static void LaunchPlasmaBall(CWorm* hero, const vuz::core::vector2df& from, const vuz::core::vector2df& aim);
    // The end of a shooting frame: the live plasma ball or the bullets the
    // gun fires are tested against the targets, a firing gun may throw out
    // a spent cartridge (when asked), the hero moves, and the muzzle flash
    // follows him.
    static void FinishShotFrame(CWormState* state, CStateMachine* machine, CWorm* hero,
                                const vuz::core::vector2df& aim, bool firing, bool ejectShells = false);

private:
    static void UpdatePlasma(CStateMachine* machine, CWorm* hero, vuz::core::vector2df& aim);
};
