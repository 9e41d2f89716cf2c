#include "ai/hero/states/CWormStateWhip.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"

bool CWormStateWhip::Init()
{
    m_stateId = 8;
    // Least exits, so that the hero is never kept here.
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsWaitWhenAnimFinish};
    return true;
}

bool CWormStateWhip::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateWhip::Enter(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->SetAnimation(19, 1, true);
}
