#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CChunkManager;

// The pile spitting fish: a burst of seven, each flying further than the one
// before, or without end once it is badly damaged. It dies only here.
class CChunkStateShoot : public NoParamSingleton<CChunkStateShoot>, public CActorState
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeState2Die(CStateMachine* machine);
    // Never: the state leaves by itself when a burst is done.
    static CState* ChangeState2Init(CStateMachine* machine);

    // After the pile's opening or spitting animation ended: a fish out, or
    // the next opening, or the burst done.
    static void Spit(CChunkManager* pile);
    // Back to the start of a run, for tests.
    static void ResetSharedData();

    // Shared by every pile; a level holds one. The next fish (0 to 6), the
    // divisor of its x acceleration, and whether the burst is over.
    static int m_fishIndex;
    static float m_accelDivisor;
    static bool m_bDone;
};
