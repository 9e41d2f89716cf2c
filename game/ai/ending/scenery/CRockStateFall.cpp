/*
 * Steps the rock through its fall by polling: when one animation has ended, Update starts the
 * next. The current animation number is the only record of progress, so the state keeps nothing
 * itself.
 */
#include "ai/ending/scenery/CRockStateFall.h"

#include "ai/ending/scenery/CRock.h"

bool CRockStateFall::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CRockStateFall::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CRockStateFall::Enter(CStateMachine* machine)
{
    CRock::CastPointer(machine)->SetAnimation(CRock::ANIM_FALL_START, 1, true);
}

void CRockStateFall::Update(CStateMachine* machine)
{
    CRock* rock = CRock::CastPointer(machine);
    if (rock->m_curAnim == CRock::ANIM_FALL_START && rock->HasEnded()) {
        rock->SetAnimation(CRock::ANIM_FALL, 1, true);
        rock->playSound("SFX/DRIP2", true, false, false, 0);
    } else if (rock->m_curAnim == CRock::ANIM_FALL && rock->HasEnded()) {
        rock->SetAnimation(CRock::ANIM_SHAKE, 1, true);
        rock->playSound("SFX/DRIP3", true, false, false, 0);
    } else if (rock->m_curAnim == CRock::ANIM_SHAKE && rock->HasEnded()) {
        // No branch follows the splash, so it stays ended, and that is the condition
        // CRock::IsInWater reports to the others.
        rock->SetAnimation(CRock::ANIM_SPLASH, 1, true);
    }
    CActorState::Update(machine);
}

CState* CRockStateFall::ChangeToNextState(CStateMachine*)
{
    return nullptr;
}
