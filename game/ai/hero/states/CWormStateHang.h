#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"
#include "core/vector2d.h"

class CWorm;

// The suited hero hanging by one hand: from a hang line, along which he moves
// hand over hand, or from a pulley that carries him. He can shoot from the
// line, drop off, or jump off a pulley.
class CWormStateHang : public CWormState, public NoParamSingleton<CWormStateHang>
{
public:
    bool Init() override;
    // The transitions are kept.
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Never on a pulley; on a line while not falling.
    bool CanCreateCheckPoint(CActor* hero) override;
    bool DragCallBack(CActor*, float, float) override { return true; }

    using CActorState::CheckCollision;
    // An actor touching the hanging hero is passed over.
    virtual bool CheckCollision(CActor*, const CActor*, vuz::core::vector2d<float>, float) { return true; }

    // Hand over hand along the line, driven by the direction keys.
    void UpdateSlope(CWorm* hero);
};
