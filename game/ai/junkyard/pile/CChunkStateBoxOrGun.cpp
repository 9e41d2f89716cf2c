/*
 * Plays one flinch animation and its sound on entry, then moves on to the shooting state, whose
 * entry clears the hit flags left standing here.
 */
#include "ai/junkyard/pile/CChunkStateBoxOrGun.h"

#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/pile/CChunkStateShoot.h"

namespace {

// A gun hit shakes the pile this many times.
const int GUN_HIT_LOOPS = 10;

} // namespace

bool CChunkStateBoxOrGun::Init()
{
    m_checkFuncs.push_back(ChangeState2Shoot);
    return true;
}

void CChunkStateBoxOrGun::Enter(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    // A whip or box hit wins over a gun hit arriving together with it; only one animation is
    // chosen.
    if (pile->m_bWhipHit || pile->m_bBoxHit)
        pile->SetAnimation(CChunkManager::ANIM_HIT, 1, true);
    else if (pile->m_bGunHit)
        pile->SetAnimation(CChunkManager::ANIM_GUN_HIT, GUN_HIT_LOOPS, true);
    CChunkManager::PlaySfx("SFX/FAT1");
}

CState* CChunkStateBoxOrGun::ChangeState2Shoot(CStateMachine* machine)
{
    return CChunkManager::CastPointer(machine)->HasEnded() ? CChunkStateShoot::GetSingletonPtr() : nullptr;
}
