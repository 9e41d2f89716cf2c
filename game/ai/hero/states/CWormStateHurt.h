#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CStateMachine;

// The raven's peck still being dealt out, and how long it has run, in ms.
extern int hurtPoint;
extern int TotalTime;

extern const int WORM_EJECT_SPEED_X;
extern const int WORM_EJECT_SPEED_Y;
extern const int WORM_EJECT_RESISTENCE_RATE;

// The hero hit: knocked back as its attacker throws it, the damage taken,
// and, for most hits, a spell of invincibility once it is over. A raven's
// peck holds the hero while the damage trickles in.
class CWormStateHurt : public CWormState, public NoParamSingleton<CWormStateHurt>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* IsCrowOrBoxHurt(CStateMachine* machine);
    static CState* CheckChange2StillHang(CStateMachine* machine);
    static CState* CheckChange2Fall(CStateMachine* machine);
    static CState* CheckChange2Jump(CStateMachine* machine);
    static CState* CheckChange2Wait(CStateMachine* machine);
    // A snowball or an office worker's missile tells its thrower it hit.
    static void TellThrower(CWorm* hero, CActor* attacker);

private:
    // Applies the attacker's knock-back; gives the animation (-1 keeps the
    // running one) and the hurt sound (null for none).
    static int React(CWorm* hero, CActor* attacker, int damage, int kind, const char*& sound);
};
