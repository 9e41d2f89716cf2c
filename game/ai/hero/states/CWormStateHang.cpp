#include "ai/hero/states/CWormStateHang.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"

bool CWormStateHang::Init()
{
    m_stateId = 12;
    // Least exits, so that the hero is never kept here.
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsFallWhenHand};
    return true;
}

void CWormStateHang::Enter(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->StartHand();
}

void CWormStateHang::Exit(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->StopHand();
}
