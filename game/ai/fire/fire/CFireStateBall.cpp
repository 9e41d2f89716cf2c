/*
 * Holds a thrown fire hidden until its delay is over, lets it fly with its stored velocity and
 * passes it to the rolling state on landing; the timer and flags live on the fire, since the state
 * itself is a singleton.
 */
#include "ai/fire/fire/CFireStateBall.h"

#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/fire/CFireStateRoll.h"
#include "common/runtime/Root.h"

bool CFireStateBall::Init()
{
    m_checkFuncs.push_back(ChangeStateToRoll);
    return true;
}

void CFireStateBall::Enter(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    fire->SetAnimation(CFireActor::ANIM_BALL, -1, true);
    fire->SetV(fire->m_ballV);
    fire->SetFace2(fire->m_ballV.X < 0.0f);
    fire->ResetRotate();
    fire->m_time = 0;
    fire->m_visible = false;
    fire->m_playing = false;
}

void CFireStateBall::Update(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    fire->m_time += FrameIntervalTime();
    // Hidden and still until the thrower's delay is over.
    if (fire->m_time <= fire->m_waitTime)
        return;
    fire->m_visible = true;
    fire->m_playing = true;
    CActorState::Update(machine);
}

CState* CFireStateBall::ChangeStateToRoll(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    if (!fire->m_bLanded)
        return nullptr;
    // The rolling state reads a hidden fire as an emitter running along its line, and a visible
    // one as a lit flame.
    fire->m_visible = false;
    return CFireStateRoll::GetSingletonPtr();
}
