/*
 * Runs the shared lash first, then takes the tongue out of play if attacker entry 0 is set and its
 * kind is plasma.
 */
#include "ai/thorn/longtongue/CLongTongueStateAttack_FlipX.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

void CLongTongueStateAttack_FlipX::Update(CStateMachine* machine)
{
    CLongTongueStateAttack::Update(machine);
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    const AttackerInfo& info = tongue->GetAttackerInfo(0);
    if (info.attacker && info.kind == WORM_ATTACK_PLASMA)
        tongue->m_bRemoved = true;
}
