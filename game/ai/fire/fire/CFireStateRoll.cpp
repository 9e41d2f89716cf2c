/*
 * Serves two kinds of fire, told apart in Update by m_visible alone. A visible one attacks until
 * its single flame has ended and is then deactivated. A hidden one advances its clock, lights its
 * line and, if it has an owner, tests for the pillar, which is what leads to the burn-out state.
 */
#include "ai/fire/fire/CFireStateRoll.h"

#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/fire/CFireStateBurn.h"
#include "common/runtime/Root.h"

bool CFireStateRoll::Init()
{
    m_checkFuncs.push_back(ChangeToBurn);
    return true;
}

void CFireStateRoll::Enter(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    // A child takes its look from its emitter's type; with no owner, or an owner that is not a
    // fire, the cast gives null and the fire's own type decides.
    const CFireActor* emitter = dynamic_cast<const CFireActor*>(fire->m_owner);
    const int kind = emitter ? emitter->m_fireType : fire->m_fireType;
    fire->SetAnimation(kind == CFireActor::FIRE_LINE ? CFireActor::ANIM_BURST : CFireActor::ANIM_ROLL_FLAME, 1, true);
    fire->SetFace2(fire->m_rollSpeed > 0.0f);
    if (fire->m_fires.size() > 0)
        fire->LockToLine();
}

void CFireStateRoll::Update(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    if (fire->m_visible) {
        // A lit child fire: its flame burns once.
        if (fire->HasEnded())
            fire->InActivate();
        fire->TryToAttack();
    } else {
        fire->m_time += FrameIntervalTime();
        fire->PlayLineFire();
        if (fire->m_owner)
            fire->CheckHitPillar();
    }
    CActorState::Update(machine);
}

CState* CFireStateRoll::ChangeToBurn(CStateMachine* machine)
{
    return CFireActor::CastPointer(machine)->m_bHitPillar ? CFireStateBurn::GetSingletonPtr() : nullptr;
}
