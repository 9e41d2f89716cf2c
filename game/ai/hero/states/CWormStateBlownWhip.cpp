/*
 * Whips in the wind by borrowing the jump attack's lash logic: UpdateLashes, the hit test and the
 * flash come from CWormStateJumpAttack, while the movement and the ways back to floating are
 * handled here. The two states can hand a running lash to each other as the wind starts or stops.
 * m_bWhipHit records a hit and is cleared when UpdateLashes returns true.
 */
#include "ai/hero/states/CWormStateBlownWhip.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CWormStateBlown.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStaticFunc.h"

bool CWormStateBlownWhip::Init()
{
    // The jump attack's number: enemies see the same lash.
    m_stateId = 4;
    m_checkFuncs = {CWormStaticFunc::IsDead,
                    CWormStaticFunc::IsHurt,
                    CWormStaticFunc::IsClimbUp,
                    CWormStateBlownWhip::IsBlownToJump,
                    CWormStateBlownWhip::IsBlown,
                    CWormStaticFunc::IsExitLevel};
    return true;
}

bool CWormStateBlownWhip::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateBlownWhip::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->StartBlownByFan();
    // A lash begun in the air goes on in the wind.
    if (machine->GetPreviousState() != CWormStateJumpAttack::GetSingletonPtr()) {
        hero->m_bWhipAgain = false;
        hero->SetAnimation(ANIM_FIRST_LASH, 1, true);
    }
    hero->m_weaponInfo.ClearHitList();
}

void CWormStateBlownWhip::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->UpdateBlownByFan();
    if (CWormStateJumpAttack::UpdateLashes(hero))
        hero->m_bWhipHit = false;
    CActorState::Update(machine);
    // Hits are tested after the base update, and the state itself is passed so that its own
    // CheckAttacked can note them.
    hero->AttackTravel(this, 1, WORM_ATTACK_WHIP);
    CWormStateJumpAttack::PlayWhipFlash(hero, true);
}

void CWormStateBlownWhip::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Dropped on each way out, whereas Enter keeps it for a lash coming from the jump attack.
    hero->m_bWhipAgain = false;
    hero->EndBlownByFan();
}

// Damage factor and weapon are dropped: the two-argument form below applies the whip's own rules.
int CWormStateBlownWhip::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
    return CheckAttacked(hero, target);
}

int CWormStateBlownWhip::CheckAttacked(CActor* hero, CAttackable* target)
{
    const int hit = CWormStateJumpAttack::GetSingletonPtr()->CheckAttacked(hero, target);
    if (hit)
        static_cast<CWorm*>(hero)->m_bWhipHit = true;
    return hit;
}

CState* CWormStateBlownWhip::IsBlownToJump(CStateMachine* machine)
{
    return CWormStaticFunc::IsBlownToJump(machine) ? CWormStateJumpAttack::GetSingletonPtr() : nullptr;
}

CState* CWormStateBlownWhip::IsBlown(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Floating on needs no ground, the resting pose, and that pose played out; a lash in progress
    // keeps the state.
    if (hero->m_bCanStand || hero->m_curAnim != ANIM_WHIP_READY || !hero->HasEnded())
        return nullptr;
    return CWormStateBlown::GetSingletonPtr();
}
