#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A note dropped from the top of the screen, falling at the hero's gravity
// and pecking whom it touches; the ground handling is the pooled actor's.
class CMusicFallNoteState : public CActorState, public NoParamSingleton<CMusicFallNoteState>
{
public:
    static constexpr int ANIM_FIRST = 9;
    static constexpr int ANIM_LAST = 13;

    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
};
