#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The burst: the dog hidden, its eleven pieces flying until they have all
// fallen out of the level, when the dog is out of play.
class CDogToDie : public CActorState, public NoParamSingleton<CDogToDie>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
