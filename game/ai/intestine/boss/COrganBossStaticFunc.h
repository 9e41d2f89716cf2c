#pragma once

class CActor;
class COrganBoss;
class CState;
class CStateMachine;

// What the organ boss's states share: its two transitions, the touch test
// and the boss of a machine.
class COrganBossStaticFunc
{
public:
    // Once its last move has played out on the ground after a splash:
    // Squeeze at a hero nearer than the squeeze range, else Jump at main
    // player 0 (of two heroes, either at random). Null meanwhile, and while
    // the level has no main player to jump at.
    static CState* IsSqueezeOrJump(CStateMachine* machine);
    // A hit while not untouchable: "SFX/PUKE5"; whip, gun and plasma cost
    // the enemy table's damage of that kind against main player 0 (nothing
    // without one), gun and plasma also start its untouchable time. Hurt
    // while it keeps hit points, else Dead; null without a hit.
    static CState* IsHurt(CStateMachine* machine);
    // The two world collision boxes overlap; touching edges do not.
    static bool IsTwoActorsTouched(CActor* a, CActor* b);
    // The boss of a machine; any other machine, or none, stops with "false".
    static COrganBoss* CastPointer(CStateMachine* machine);
};
