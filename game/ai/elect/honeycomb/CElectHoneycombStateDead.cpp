/*
 * Ends the hive's life: its check never names a next state, and the blast and the removal both
 * hang on HasEnded.
 */
#include "ai/elect/honeycomb/CElectHoneycombStateDead.h"

#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "common/base/GameAssert.h"

bool CElectHoneycombStateDead::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectHoneycombStateDead::Exit(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    CElectHoneycomb::CastPointer(machine)->CleanAttackerInfo();
}

CState* CElectHoneycombStateDead::ChangeToNextState(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    CElectHoneycomb* comb = CElectHoneycomb::CastPointer(machine);
    if (comb->HasEnded()) {
        comb->Explode();
        // Marked as removed together with the blast, which has no other guard against being
        // repeated on a later check.
        comb->m_bRemoved = true;
    }
    return nullptr;
}
