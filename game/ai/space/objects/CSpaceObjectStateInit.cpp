/*
 * A waiting state whose only check asks for the fly state unconditionally, so an object leaves at
 * its first check.
 */
#include "ai/space/objects/CSpaceObjectStateInit.h"

#include "ai/space/objects/CSpaceObjectStateFly.h"

bool CSpaceObjectStateInit::Init()
{
    m_checkFuncs.push_back(CheckChange2Fly);
    return true;
}

bool CSpaceObjectStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

CState* CSpaceObjectStateInit::CheckChange2Fly(CStateMachine*)
{
    return CSpaceObjectStateFly::GetSingletonPtr();
}
