#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CSpaceMindRook;

// Racing: the speed toward its cap, the sweep around the tube, the arrival
// stamp, the pose against the first hero, and a bump when a rocket touches it.
class CSpaceMindRookStateFlyNormal : public CActorState, public NoParamSingleton<CSpaceMindRookStateFlyNormal>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    // Kept empty: the pose is set in Update.
    void SetAnimationByDegree(CSpaceMindRook*) {}

    static CState* CheckChange2Collide(CStateMachine* machine);
    // One frame's speed step and the distance it covers.
    static void UpdateSpeed(CSpaceMindRook* rook, float seconds);
};
