/*
 * Sorts a hit on the cat into the state it leads to, for use in the states' check lists. Both
 * checks read the attacker list without changing it.
 */
#include "ai/underwater/cat/CHerculesStaticFunc.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/cat/CHerculesStateDead.h"
#include "ai/underwater/cat/CHerculesStateDefend.h"

namespace {

bool IsPlasma(CHercules* cat)
{
    // Reads entry 0, so callers test HasAttacker first. With a whip hit in entry 0 and plasma in
    // entry 1, the cat defends.
    return cat->GetAttackerInfo(0).kind == WORM_ATTACK_PLASMA;
}

} // namespace

CState* CHerculesStaticFunc::IsDead(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    return cat->HasAttacker() && IsPlasma(cat) ? CHerculesStateDead::GetSingletonPtr() : nullptr;
}

CState* CHerculesStaticFunc::IsDefend(CStateMachine* machine)
{
    CHercules* cat = CHercules::CastPointer(machine);
    return cat->HasAttacker() && !IsPlasma(cat) ? CHerculesStateDefend::GetSingletonPtr() : nullptr;
}
