#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// Arrived first: waits for the other heroes, plays the win music, flies
// around to 30 degrees and dives off the top right; then the next level.
class CWormStateFlyWin : public CWormState, public NoParamSingleton<CWormStateFlyWin>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // ms from arrival to the music, and from the dive's end to the level's end.
    static constexpr int WORM_FINISH_DELAY_TIME = 2000;
};
