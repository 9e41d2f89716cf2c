#include "ai/hero/states/CWormStateShoot.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"

bool CWormStateShoot::Init()
{
    m_stateId = 9;
    // Least exits, so that the hero is never kept here.
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsWaitWhenAnimFinish};
    return true;
}

bool CWormStateShoot::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateShoot::Enter(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->SetAnimation(35, 1, true);
}
