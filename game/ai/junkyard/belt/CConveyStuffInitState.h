#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CAttachActor;

// The one state of a piece of junk a conveyor belt throws: up from the far
// edge, down onto the belt, carried at the belt's speed hurting the heroes it
// touches, off the near edge under gravity, where a hero's hit knocks it away
// upside down and harmless, and back to the belt's pool once out of sight.
class CConveyStuffInitState : public CActorState, public NoParamSingleton<CConveyStuffInitState>
{
public:
    // A fixed junk frame, any but the sprite's last, then the reset.
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}

    // Back above a whole-pixel point of the belt's far edge, thrown up, armed
    // against the ground, in every weapon's aim and the right way up. A piece
    // without a belt is left as it is.
    static void ResetAttachState(CAttachActor* piece);
};
