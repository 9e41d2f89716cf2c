/*
 * Parks a blob between throws: IsDead() reads m_bRemoved, so the blob stays here while that is set
 * and starts falling at the first check after it is cleared.
 */
#include "ai/thorn/exudant/CExudantStateInit.h"

#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/exudant/CExudantStateFall.h"

bool CExudantStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CExudantStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

// No motion while it waits.
void CExudantStateInit::Update(CStateMachine*) {}

CState* CExudantStateInit::ChangeFun_NextState(CStateMachine* machine)
{
    return CExudant::CastPointer(machine)->IsDead() ? nullptr : CExudantStateFall::GetSingletonPtr();
}
