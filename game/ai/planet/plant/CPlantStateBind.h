#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CPlant;

// The companion inside: it swallows, heaves twice and once more, bursts and
// throws its splinters, which fall until none is seen; then it is done for.
// No weapon aims at it from here on until a reset.
class CPlantStateBind : public CActorState, public NoParamSingleton<CPlantStateBind>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Burst, every splinter gone.
    static CState* ChangeFunctionToInit(CStateMachine* machine);

private:
    // The next of swallow, heaves and burst once the current one has played.
    static void NextHeave(CPlant* plant);
};
