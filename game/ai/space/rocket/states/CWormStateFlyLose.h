#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// Arrived after the rival: drifts to the centre, plays the lose music
// and animation, dives off; then the boss level, or the next level when
// another hero of the race won.
class CWormStateFlyLose : public CWormState, public NoParamSingleton<CWormStateFlyLose>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // ms from arrival to the music, and from the dive's end to the level's end.
    static constexpr int WORM_FINISH_DELAY_TIME = 2000;
};
