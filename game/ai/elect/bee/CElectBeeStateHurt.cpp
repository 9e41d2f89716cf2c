/*
 * Shoves the bee away from whoever hit it and holds it for ELECTBEE_HURT_TIME, then uses
 * m_bApproach, left by the interrupted state, to pick where it resumes.
 */
#include "ai/elect/bee/CElectBeeStateHurt.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateChase.h"
#include "ai/elect/bee/CElectBeeStateFlyUp.h"
#include "ai/elect/bee/CElectBeeStateIdle.h"
#include "ai/elect/bee/CElectBeeStatePrepare.h"
#include "ai/framework/AnimationLoops.h"
#include "core/vuzMath.h"

bool CElectBeeStateHurt::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectBeeStateHurt::Enter(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    bee->SetA(0.0f, 0.0f);
    bee->SetV(0.0f, 0.0f);
    if (bee->HasAttacker()) {
        if (const CActor* attacker = bee->GetAttackerInfo(0).attacker) {
            const float k = CElectBee::KNOCK_BACK_SPEED;
            // The push is diagonal, with ties going to the positive side: a bee at (100, 50) hit
            // from (120, 50) moves at (-50, 50), left and down. Without a known attacker it stays
            // at rest.
            bee->SetV(bee->m_pos.X < attacker->m_pos.X ? -k : k, bee->m_pos.Y < attacker->m_pos.Y ? -k : k);
        }
    }
    bee->ResetTime();
    bee->SetAnimation(CElectBee::ANIM_HURT, ONCE, true);
    bee->DropObjects();
}

CState* CElectBeeStateHurt::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    if (!bee->CheckTimeOut(vuz::core::truncateSaturated<unsigned>(ELECTBEE_HURT_TIME)))
        return nullptr;
    if (bee->CheckIdle())
        return CElectBeeStateIdle::GetSingletonPtr();
    // An approaching bee already at its hover point skips Wait and goes straight to Prepare. The
    // casts give both branches the one type that the conditional operator needs.
    if (bee->m_bApproach)
        return bee->CheckReady() ? static_cast<CState*>(CElectBeeStatePrepare::GetSingletonPtr())
                                 : static_cast<CState*>(CElectBeeStateChase::GetSingletonPtr());
    return CElectBeeStateFlyUp::GetSingletonPtr();
}
