/*
 * Releases a bee on entry and leaves at the first check, since ChangeToNextState always names a
 * state: dead or hurt after a hit, otherwise idle.
 */
#include "ai/elect/honeycomb/CElectHoneycombStateHatch.h"

#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "ai/elect/honeycomb/CElectHoneycombStateDead.h"
#include "ai/elect/honeycomb/CElectHoneycombStateHurt.h"
#include "ai/elect/honeycomb/CElectHoneycombStateIdle.h"
#include "common/base/GameAssert.h"

bool CElectHoneycombStateHatch::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectHoneycombStateHatch::Enter(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    // Relies on idle having just had a yes from CanHatch, which also restarted the hatch clock;
    // Hatch itself checks neither HP nor time.
    CElectHoneycomb::CastPointer(machine)->Hatch();
}

CState* CElectHoneycombStateHatch::ChangeToNextState(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    CElectHoneycomb* comb = CElectHoneycomb::CastPointer(machine);
    if (comb->IsAttacked()) {
        if (comb->GetHP() < 1)
            return CElectHoneycombStateDead::GetSingletonPtr();
        return CElectHoneycombStateHurt::GetSingletonPtr();
    }
    return CElectHoneycombStateIdle::GetSingletonPtr();
}
