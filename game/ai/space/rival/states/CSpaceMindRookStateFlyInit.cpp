/*
 * Gives the rival its launch speed and acceleration on entry, then hands over to normal flight,
 * whose Enter leaves both values as they are.
 */
#include "ai/space/rival/states/CSpaceMindRookStateFlyInit.h"

#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"
#include "ai/space/track/SpaceTuning.h"

bool CSpaceMindRookStateFlyInit::Init()
{
    m_checkFuncs.push_back(CheckChange2Normal);
    return true;
}

bool CSpaceMindRookStateFlyInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSpaceMindRookStateFlyInit::Enter(CStateMachine* machine)
{
    CSpaceMindRook* rook = CSpaceMindRook::CastPointer(machine);
    rook->m_speed = SPACE_MINDROOK_NORMAL_SPEED / 3.0f;
    rook->m_acceleration = SPACE_MINDROOK_NORMAL_ACCELERATE;
}

CState* CSpaceMindRookStateFlyInit::CheckChange2Normal(CStateMachine*)
{
    // No condition is tested, so the first check already leaves this state.
    return CSpaceMindRookStateFlyNormal::GetSingletonPtr();
}
