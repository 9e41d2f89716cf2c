#pragma once

#include "ai/hero/states/CWormState.h"
#include "ai/space/rocket/TiltSteering.h"
#include "common/base/NoParamSingleton.h"

// Racing: tilt steering, the movement step and the finish; a jolt with a
// shield charge shields the rocket, an obstacle's hit knocks it back.
class CWormStateFlyNormal : public CWormState, public NoParamSingleton<CWormStateFlyNormal>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* CheckChange2Win(CStateMachine* machine);
    static CState* CheckChange2Lose(CStateMachine* machine);
    static CState* CheckChange2Die(CStateMachine* machine);
    // A jolt of the phone (z changed by more than 0.2 since the last test)
    // with a shield charge.
    static CState* CheckChange2Invincible(CStateMachine* machine);
    static CState* CheckChange2Collide(CStateMachine* machine);

    // The accelerometer's z at the last shield test, shared by every hero.
    static float s_lastZ;
    TiltSteering m_steering;
};
