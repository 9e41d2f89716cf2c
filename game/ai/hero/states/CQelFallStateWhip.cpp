/*
 * Lashes the whip while the hero falls on under the shared steering. UpdateLashes moves the
 * animation between the first lash, the following lash and the ready pose, with m_bWhipAgain
 * carrying a press over to the next strike; AttackTravel then sweeps for targets. When the ready
 * pose runs out, IsWait leads back to flying. UpdateAnimation is not called here, so hits take no
 * health through it during this state.
 */
#include "ai/hero/states/CQelFallStateWhip.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CQelFallStaticFunc.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/sound/CSoundManager.h"

bool CQelFallStateWhip::Init()
{
    m_checkFuncs = {CWormStaticFunc::IsDead, CQelFallStateWhip::IsWait};
    return true;
}

bool CQelFallStateWhip::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFallStateWhip::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->SetAnimation(ANIM_FIRST_LASH, 1, true);
    hero->m_weaponInfo.ClearHitList();
}

void CQelFallStateWhip::Exit(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->m_bWhipAgain = false;
}

void CQelFallStateWhip::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    CQelFallStaticFunc::UpdatePosition(machine);
    // Goes before the sweep, so that a strike begun in this frame has already emptied the hit
    // list.
    UpdateLashes(hero);
    CActorState::Update(machine);
    hero->AttackTravel(this, 1, WORM_ATTACK_WHIP);
    // The whip sounds on while the state lasts, never twice at once.
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/WHIP2", 0, false);
    CWormStateJumpAttack::PlayWhipFlash(hero, true);
}

// Presses during the first lash are dropped; one press queued during a
// strike strikes again as soon as it ends, at once in any other pose.
void CQelFallStateWhip::UpdateLashes(CWorm* hero)
{
    const bool pressed = CWormBase::WasKeyPressed(GAME_KEY_WHIP);
    const bool queued = hero->m_bWhipAgain;
    hero->m_bWhipAgain = queued || pressed;
    const int anim = hero->m_curAnim;
    bool strike = false;
    if (anim == ANIM_FIRST_LASH) {
        hero->m_bWhipAgain = false;
        // The first lash runs on into a second without another press: 14 ends, Strike plays 23,
        // and 18 follows.
        strike = hero->HasEnded();
    } else if (anim == ANIM_WHIP_READY) {
        strike = hero->m_bWhipAgain;
        hero->m_bWhipAgain = false;
    } else if (hero->HasEnded()) {
        strike = hero->m_bWhipAgain;
        hero->m_bWhipAgain = false;
        if (!strike)
            hero->SetAnimation(ANIM_WHIP_READY, 1, true);
    } else if (hero->m_bWhipAgain && anim != ANIM_LASH) {
        hero->m_bWhipAgain = false;
        strike = true;
    }
    if (strike)
        Strike(hero);
    // A lash that ended earlier was dealt with above, so this catches only one that counts as
    // ended as soon as it is started.
    if (hero->m_curAnim == ANIM_LASH && hero->HasEnded())
        hero->SetAnimation(ANIM_WHIP_READY, 1, true);
}

// Silent: the state plays the whip's sound itself.
void CQelFallStateWhip::Strike(CWorm* hero)
{
    hero->m_bWhipHit = false;
    // Without this a target hit by the last lash would still be listed and take no damage from the
    // new one.
    hero->m_weaponInfo.ClearHitList();
    hero->SetAnimation(ANIM_LASH, 1, true);
}

int CQelFallStateWhip::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
    const int hit = CWormStateJumpAttack::GetSingletonPtr()->CheckAttacked(hero, target);
    if (hit)
        static_cast<CWorm*>(hero)->m_bWhipHit = true;
    return hit;
}

CState* CQelFallStateWhip::IsWait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    return hero->m_curAnim == ANIM_WHIP_READY && hero->HasEnded() ? CQelFallStateFly::GetSingletonPtr() : nullptr;
}
