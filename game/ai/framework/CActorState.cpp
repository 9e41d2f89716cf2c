#include "ai/framework/CActorState.h"

#include "ai/framework/CActor.h"
#include "common/runtime/Root.h"

CState* CActorState::GeneralCheck(CStateMachine* machine)
{
    for (StateCheckFunc check : m_checkFuncs)
        if (CState* next = check(machine))
            return next;
    return nullptr;
}

void CActorState::Update(CStateMachine* machine)
{
    // A machine that is no actor (a sub-machine) has nothing to move.
    CActor* actor = dynamic_cast<CActor*>(machine);
    if (!actor)
        return;
    actor->UpdatePosition(static_cast<float>(FrameIntervalTime()));
    if (actor->m_body)
        actor->m_body->SetLinearVelocity(b2Vec2(actor->m_v.X, actor->m_v.Y));
}
