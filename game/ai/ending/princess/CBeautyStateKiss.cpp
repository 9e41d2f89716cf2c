/*
 * Plays the lead-in animation once, then restarts the kiss with its sound each time an animation
 * ends, until HasActionEnded lets the check pass her on to the hurt state.
 */
#include "ai/ending/princess/CBeautyStateKiss.h"

#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateHurt.h"

bool CBeautyStateKiss::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CBeautyStateKiss::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CBeautyStateKiss::Enter(CStateMachine* machine)
{
    CBeauty* girl = CBeauty::CastPointer(machine);
    girl->SetAnimation(CBeauty::ANIM_KISS_START, 1, true);
    girl->m_actionIndex = 0;
}

void CBeautyStateKiss::Update(CStateMachine* machine)
{
    CBeauty* girl = CBeauty::CastPointer(machine);
    if (girl->HasEnded()) {
        // The lead-in's end is counted too: the index is 1 as the first kiss starts and 2 at the
        // second.
        ++girl->m_actionIndex;
        girl->SetAnimation(CBeauty::ANIM_KISS, 1, true);
        girl->playSound("SFX/KISS1", true, false, false, 0);
    }
    CActorState::Update(machine);
}

CState* CBeautyStateKiss::ChangeToNextState(CStateMachine* machine)
{
    return CBeauty::CastPointer(machine)->HasActionEnded() ? CBeautyStateHurt::GetSingletonPtr() : nullptr;
}
