#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CWheel;
struct TQ_MESSAGE_PACK;

// The wheel on its line: it hears the heroes, offers itself, and rolls or is
// pushed along the line the line physics reports it on.
class CWheelStateWait : public CActorState, public NoParamSingleton<CWheelStateWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // A held wheel lets its hero fall.
    void Exit(CStateMachine* machine) override;

    // The wheel's key point left its line.
    static CState* IsDrop(CStateMachine* machine);

private:
    // A hero taking hold of the wheel or letting it go.
    static void HearHero(CWheel* wheel, const TQ_MESSAGE_PACK* hero);
    static void Roll(CStateMachine* machine, CWheel* wheel, double dt);
    static void Push(CStateMachine* machine, CWheel* wheel, const TQ_MESSAGE_PACK* hero, double dt);
    // Along the line by `distance` (negative: towards its first point) at
    // `speed`; past the line's end the wheel flies on by its own velocity.
    static void MoveAlong(CStateMachine* machine, CWheel* wheel, float distance, float speed);
};
