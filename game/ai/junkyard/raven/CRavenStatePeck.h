#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CRaven;
class CWorm;

// The peck: the raven sits above the hero's head, following it, having dealt
// the whole peck's damage at once; then it flies away.
class CRavenStatePeck : public CActorState, public NoParamSingleton<CRavenStatePeck>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_FlyAway(CStateMachine* machine);
    static CState* ChangeFun_HurtOrDead(CStateMachine* machine);

    // Main player 0, which must be the walking hero.
    static CWorm* GetPeckedHero();
    // The raven's place on the hero's head.
    static void SitOnHero(CRaven* raven, CWorm* hero);
};
