#pragma once

class CState;
class CStateMachine;

// The transition the mouse's states but waiting and dying share.
class CComputerMouseStaticFunc
{
public:
    // A hit of this frame costs its damage once more (the update took it
    // already); the dead state when that kills.
    static CState* ChangeToHurt(CStateMachine* machine);
};
