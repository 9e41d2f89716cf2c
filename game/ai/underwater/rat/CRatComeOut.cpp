/*
 * Starts the rat's exit from the cage and waits for it to finish. Enter resets the phase and its
 * clock, ComeOut steps through the phases, and m_bComeOutDone reports the end back to the check
 * here.
 */
#include "ai/underwater/rat/CRatComeOut.h"

#include "ai/underwater/rat/CRatFromCage.h"
#include "ai/underwater/rat/CRatFromCageWait.h"

bool CRatComeOut::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToWait);
    return true;
}

void CRatComeOut::Enter(CStateMachine* machine)
{
    CRatFromCage* rat = CRatFromCage::CastPointer(machine);
    rat->m_bComeOutDone = false;
    rat->SetAnimation(CRatFromCage::ANIM_APPEAR, 1, true);
    rat->m_elapsed = 0;
    rat->SetFace2(true);
    // ComeOut switches this off on landing, so a repeated exit needs it on again to notice the
    // floor.
    rat->m_bCheckGround = true;
    rat->m_comeOutPhase = CRatFromCage::PHASE_APPEAR;
}

void CRatComeOut::Update(CStateMachine* machine)
{
    CRatFromCage::CastPointer(machine)->ComeOut();
    CActorState::Update(machine);
}

CState* CRatComeOut::ChangeFunctionToWait(CStateMachine* machine)
{
    CRatFromCage* rat = CRatFromCage::CastPointer(machine);
    if (!rat->m_bComeOutDone)
        return nullptr;
    rat->m_bComeOutDone = false;
    return CRatFromCageWait::GetSingletonPtr();
}
