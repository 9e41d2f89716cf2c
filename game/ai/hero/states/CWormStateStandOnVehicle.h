#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CWorm;

// The hero carried by a vehicle: the submarine, the big rat, the lab's cage
// or the companion who swallowed him. The vehicle places him every frame;
// in the cage he may still shoot, whip, squat and be hurt.
class CWormStateStandOnVehicle : public CWormState, public NoParamSingleton<CWormStateStandOnVehicle>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    // Keeps the transitions: the state object lives as long as the program.
    bool Release() override { return true; }
    // Only the cage's rider may take a rebirth point.
    bool CanCreateCheckPoint(CActor* hero) override;
    // The vehicle, not the camera, decides where he is.
    bool DragCallBack(CActor*, float, float) override { return true; }

private:
    static void UpdateOnSubmarine(CWorm* hero, CActor* submarine);
    static void UpdateInCage(CStateMachine* machine, CWorm* hero, CActor* cage);
    // The sub-state the cage's rules change to, or null; ends says that the
    // current one is over.
    static CState* CageRule(CStateMachine* machine, CWorm* hero, CState* current, bool& ends);
    static bool HasRunItsCourse(CStateMachine* machine, CWorm* hero, CState* current);
    static void TurnByPresses(CWorm* hero);
};
