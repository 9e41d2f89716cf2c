#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CActor;

// The fan's catapult: the fan knocks the suit off, spins the hero on itself
// and launches him to the right, his body hurting what it meets. Nothing
// hurts, holds or kills him meanwhile.
class CWormStateSpin : public CWormState, public NoParamSingleton<CWormStateSpin>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool DragCallBack(CActor*, float, float) override { return true; }

    // The launch is over.
    static CState* ChangeToWait(CStateMachine* machine);
    // The suit the hero started the level in, worn and so out of play; null
    // when there is none.
    static CActor* GetArmor(CActor* hero);

private:
    // The worn suit falls again where the fan caught the hero.
    static void DropTheSuit(CActor* hero, float x);
};
