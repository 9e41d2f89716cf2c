#pragma once

class CState;
class CStateMachine;

// The bottle monkey's transitions, shared by its states.
class CBottleMonkeyStaticFunc
{
public:
    // Hit this frame: the hit's damage is taken here.
    static CState* ChangeToHurt(CStateMachine* machine);
    // The nearest hero is within the attack distance, or the line has ended.
    static CState* ChangeToThrow(CStateMachine* machine);
    // Dead, or the line has ended.
    static CState* ChangeToRunAway(CStateMachine* machine);
    // The nearest hero is beyond the pursuit distance, on the line's open
    // side when it has ended.
    static CState* ChangeToPursue(CStateMachine* machine);
};
