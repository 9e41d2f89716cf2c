#pragma once

class CLongTongue;
class CState;
class CStateMachine;

// The long tongue's owner check, its distance tests and its transitions.
class CLongTongueStaticFunc
{
public:
    // The tongue of a state machine; another actor's machine stops with
    // "false".
    static CLongTongue* CastPointer(CStateMachine* machine);
    // Some main player lies within `range` of it along both x and y
    // (whole pixels, towards zero; the range is open).
    static bool IsHeroWithin(CLongTongue* tongue, int range);
    // Some main player lies beyond the attack range along x but within the
    // in-and-out range along x and y.
    static bool IsHeroBetweenRanges(CLongTongue* tongue);

    static CState* IsOutGround(CStateMachine* machine);
    static CState* IsAttack(CStateMachine* machine);
    static CState* IsJump(CStateMachine* machine);
    static CState* IsInGround(CStateMachine* machine);
    static CState* IsHurt(CStateMachine* machine);
    static CState* IsReset(CStateMachine* machine);
};
