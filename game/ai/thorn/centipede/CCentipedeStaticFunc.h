#pragma once

class CActor;
class CCentipede;
class CState;
class CStateMachine;

// What the centipede's states share: its owner check, the box touch, the
// range test and the transitions.
class CCentipedeStaticFunc
{
public:
    // The centipede of a state machine; another actor's machine stops with
    // "false".
    static CCentipede* CastPointer(CStateMachine* machine);
    // The world collision boxes overlap strictly: shared edges do not touch.
    static bool IsTwoActorsTouched(CActor* a, CActor* b);
    // |trunc(x - cx)| < rangeX and |trunc(y - cy)| < rangeY: open ranges.
    static bool IsInRange(float x, float y, float cx, float cy, int rangeX, int rangeY);
    // Some main player lies within the strike range.
    static bool IsHeroInAttackRange(CCentipede* centipede);

    static CState* IsAttack(CStateMachine* machine);
    static CState* IsBackFromWait(CStateMachine* machine);
    static CState* IsHurt(CStateMachine* machine);
    static CState* IsBack(CStateMachine* machine);
    static CState* IsWait(CStateMachine* machine);
};
