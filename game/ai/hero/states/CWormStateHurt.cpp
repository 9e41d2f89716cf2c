#include "ai/hero/states/CWormStateHurt.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"

bool CWormStateHurt::Init()
{
    m_stateId = 13;
    // Least exits, so that the hero is never kept here.
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsWaitWhenAnimFinish};
    return true;
}

bool CWormStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateHurt::Enter(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->SetAnimation(10, 1, true);
}
