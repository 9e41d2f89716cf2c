/*
 * Sets the waiting animation and sounds one giggle on entry, then leaves for the kiss state when
 * IsQelReady is true. It overrides no Update, so the inherited one does the work of each frame.
 */
#include "ai/ending/princess/CBeautyStateWait.h"

#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateKiss.h"

bool CBeautyStateWait::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CBeautyStateWait::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CBeautyStateWait::Enter(CStateMachine* machine)
{
    CBeauty* girl = CBeauty::CastPointer(machine);
    girl->SetAnimation(CBeauty::ANIM_WAIT, -1, true);
    girl->playSound("SFX/GIGGLE", true, false, false, 0);
}

CState* CBeautyStateWait::ChangeToNextState(CStateMachine* machine)
{
    return CBeauty::CastPointer(machine)->IsQelReady() ? CBeautyStateKiss::GetSingletonPtr() : nullptr;
}
