#pragma once

class CState;
class CStateMachine;

// The hits every state of the muscle cat but its first and last looks at.
class CHerculesStaticFunc
{
public:
    // A plasma shot this frame: to Dead.
    static CState* IsDead(CStateMachine* machine);
    // Any other hit this frame: to Defend.
    static CState* IsDefend(CStateMachine* machine);
};
