/*
 * Drives the squirrel while it is free. Each update takes a rat's rider, grabs the heroes who
 * touch it and steps the idle animations; a grab alone does not start the attack, which needs the
 * hero's answer in the mailbox. The checks lead to death, to the flinch or to the attack, by the
 * frame's attacker and the mailbox.
 */
#include "ai/underwater/squirrel/CSquirrelWait.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelAttack.h"
#include "ai/underwater/squirrel/CSquirrelDead.h"
#include "ai/underwater/squirrel/CSquirrelHurt.h"

namespace {

// Its own gravity, px/s^2: it only ever falls onto its spot.
const float SQUIRREL_GRAVITY = 2000.0f;

// The kind of the frame's attack, or -1 when it was not attacked.
int AttackKind(CSquirrel* squirrel)
{
    return squirrel->HasAttacker() ? squirrel->GetAttackerInfo(0).kind : -1;
}

} // namespace

bool CSquirrelWait::Init()
{
    // Assigned as a whole, so a second Init still leaves three checks rather than six.
    m_checkFuncs = {ChangeState2Dead, ChangeState2Hurt, ChangeState2Attack};
    return true;
}

void CSquirrelWait::Enter(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    squirrel->SetA(0.0f, SQUIRREL_GRAVITY);
    squirrel->SetAnimation(CSquirrel::ANIM_IDLE_A, 1, true);
    squirrel->SetFace2(true);
}

void CSquirrelWait::Update(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    // The rider comes first, so a hero grabbed by touch in the same update replaces him in
    // m_boundActor.
    squirrel->TakeRatRider();
    squirrel->IsAttackHero();
    if (squirrel->HasEnded()) {
        // The turn comes only after both idles: A and B facing right, then A and B facing left,
        // and so on.
        if (squirrel->m_curAnim == CSquirrel::ANIM_IDLE_A) {
            squirrel->SetAnimation(CSquirrel::ANIM_IDLE_B, 1, true);
        } else if (squirrel->m_curAnim == CSquirrel::ANIM_IDLE_B) {
            squirrel->SetAnimation(CSquirrel::ANIM_IDLE_A, 1, true);
            squirrel->SetFace2(!squirrel->IsFace2Right());
        }
    }
    CActorState::Update(machine);
}

CState* CSquirrelWait::ChangeState2Dead(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    // The bite counts even when nobody attacked the squirrel in this frame.
    if (AttackKind(squirrel) >= WORM_ATTACK_PLASMA || squirrel->IsBittenByRat())
        return CSquirrelDead::GetSingletonPtr();
    return nullptr;
}

CState* CSquirrelWait::ChangeState2Hurt(CStateMachine* machine)
{
    const int kind = AttackKind(CSquirrel::CastPointer(machine));
    // An attack that is neither of these two and ranks below plasma changes nothing.
    return kind == WORM_ATTACK_WHIP || kind == WORM_ATTACK_SHOOT ? CSquirrelHurt::GetSingletonPtr() : nullptr;
}

CState* CSquirrelWait::ChangeState2Attack(CStateMachine* machine)
{
    return CSquirrel::CastPointer(machine)->HasHeroAccepted() ? CSquirrelAttack::GetSingletonPtr() : nullptr;
}
