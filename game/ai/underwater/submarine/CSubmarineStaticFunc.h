#pragma once

class CState;
class CStateMachine;
class CSubmarine;

// What the submarine's states share: its owner and their transitions.
class CSubmarineStaticFunc
{
public:
    // The submarine of a state machine; null for null or another actor.
    static CSubmarine* CastPointer(CStateMachine* machine);

    // Init passes to Wait at once.
    static CState* InitToWait(CStateMachine* machine);
    // Every hero still in the game sits in it.
    static CState* IsMove(CStateMachine* machine);
    // No hull or no time left.
    static CState* IsDead(CStateMachine* machine);
    // A vehicle-exit trigger reached it.
    static CState* IsWait(CStateMachine* machine);
};
