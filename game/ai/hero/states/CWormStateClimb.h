#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CWorm;

// The hero pulling itself up onto a ledge that a climb trigger marks. With
// down held it hangs on the edge until down is let go; once up, it stands
// on the trigger's top at its middle.
class CWormStateClimb : public CWormState, public NoParamSingleton<CWormStateClimb>
{
public:
    bool Init() override;
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    // Contacts would push the hero off the edge it holds.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }
    bool DragCallBack(CActor*, float, float) override { return true; }

private:
    static void HoldTheEdge(CWorm* hero);
};
