#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Her death: the swarms die, the heroes vanish, the camera turns on her
// and the platforms of the fight vanish; the death animation sounds its
// frames and sprays her venom. Once the animation has ended and every drop
// has left play she leaves play too and the level goes on to the next.
class CQueenStateDead : public CActorState, public NoParamSingleton<CQueenStateDead>
{
public:
    // Death-animation frames that sound, and the step that sprays.
    static constexpr int FRAME_HEART = 50;
    static constexpr int FRAME_CRASH = 56;
    static constexpr int FRAME_SPLOCH = 58;
    static constexpr int FRAME_FART = 63;
    static constexpr int SPRAY_STEP = 9;
    static constexpr int CAMERA_MODE_FOLLOW_ACTOR = 3;

    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    // Kept: one flag for every queen, as the state is shared.
    bool m_bLastSound = false;

private:
    void PlayFrameSounds(CStateMachine* machine);
};
