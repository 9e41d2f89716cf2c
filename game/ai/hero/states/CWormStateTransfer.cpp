#include "ai/hero/states/CWormStateTransfer.h"

#include "ai/hero/states/CWormStaticFunc.h"

bool CWormStateTransfer::Init()
{
    m_stateId = 7;
    // Least exits: so far the hero arrives at once.
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::InitToWait};
    return true;
}

bool CWormStateTransfer::Release()
{
    m_checkFuncs.clear();
    return true;
}
