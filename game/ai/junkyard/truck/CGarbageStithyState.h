#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CAttachActor;

// The junk the truck throws the way it looks: launched up and forward, it
// hops once on the ground and sinks through it, and is thrown again once it
// fell out of the view and the truck ends a pass of its animation. A hero's
// hit flips it upside down, harmless, and it falls through the ground.
class CGarbageStithyState : public CActorState, public NoParamSingleton<CGarbageStithyState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Launched from the truck again, armed against the ground, in every
    // weapon's aim. Junk without a truck is left as it is.
    static void ResetAttachState(CAttachActor* junk);
};
