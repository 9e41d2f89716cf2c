#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CSeesaw;

// The sway plank for good: it rests tilted one way and swings to the other
// when the hero lands on its raised half, bouncing once at the end of each
// swing; a companion on the half that goes up is told to jump.
class CSeesawStateSway : public CActorState, public NoParamSingleton<CSeesawStateSway>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

private:
    // One frame of a swing towards +p or -p degrees; true when it has come
    // to rest there.
    static bool Swing(CSeesaw* seesaw, bool towardsPositive, float p, float dt);
};
