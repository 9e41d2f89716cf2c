/*
 * Watches for hits and for a near hero, and names the next state. A hit comes first, so a hive
 * struck in the same frame as a hatch falls due goes to hurt or dead and keeps its hatch clock.
 */
#include "ai/elect/honeycomb/CElectHoneycombStateIdle.h"

#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "ai/elect/honeycomb/CElectHoneycombStateDead.h"
#include "ai/elect/honeycomb/CElectHoneycombStateHatch.h"
#include "ai/elect/honeycomb/CElectHoneycombStateHurt.h"
#include "ai/framework/IActorLevel.h"
#include "common/base/GameAssert.h"

#include <cstdlib>

bool CElectHoneycombStateIdle::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

CState* CElectHoneycombStateIdle::ChangeToNextState(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    CElectHoneycomb* comb = CElectHoneycomb::CastPointer(machine);
    if (comb->IsAttacked()) {
        if (comb->IsDead())
            return CElectHoneycombStateDead::GetSingletonPtr();
        return CElectHoneycombStateHurt::GetSingletonPtr();
    }
    const IActorLevel* level = IActorLevel::Current();
    const CActor* hero = level ? level->GetNearestMainPlayer(comb, NEAR_ORIENTATION_XY) : nullptr;
    if (!hero)
        return nullptr;
    const int dx = static_cast<int>(hero->m_pos.X - comb->m_pos.X);
    const int dy = static_cast<int>(hero->m_pos.Y - comb->m_pos.Y);
    // CanHatch must stay last, as it restarts the clock when it agrees; asked earlier, it would
    // waste hatches on a distant hero. Both limits are exclusive: 479 px across wakes the hive,
    // 480 does not.
    if (std::abs(dx) < CElectHoneycomb::ELECT_HONEYCOMB_RANGE_X &&
        std::abs(dy) < CElectHoneycomb::ELECT_HONEYCOMB_RANGE_Y && comb->CanHatch())
        return CElectHoneycombStateHatch::GetSingletonPtr();
    return nullptr;
}
