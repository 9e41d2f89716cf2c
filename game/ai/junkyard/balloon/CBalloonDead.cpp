#include "ai/junkyard/balloon/CBalloonDead.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/balloon/CBalloon.h"

bool CBalloonDead::Init()
{
    return true;
}

void CBalloonDead::Enter(CStateMachine* machine)
{
    CBalloon* balloon = CBalloon::CastPointer(machine);
    const int kind = balloon->GetAttackerInfo(0).kind;
    // Any other kind bursts it, so that no hit leaves it hanging in the air.
    if (kind == WORM_ATTACK_WHIP || kind == WORM_ATTACK_SHOOT)
        balloon->StartDrop();
    else
        balloon->Burst(false);
}

void CBalloonDead::Update(CStateMachine* machine)
{
    CBalloon* balloon = CBalloon::CastPointer(machine);
    if (balloon->m_bLanded && balloon->m_curAnim != CBalloon::ANIM_BURST)
        balloon->Burst(true);
    CActorState::Update(machine);
}
