/*
 * Takes the damage of a hit and plays her reaction to it. The first reaction, or the second one if
 * another hit lands, runs to its end and is followed by the closing animation, after which she
 * returns to the init state. Running out of hit points leads to the death state at any point of
 * this.
 */
#include "ai/elect/granny/CGrannyStateHurt.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateDie.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/Root.h"

bool CGrannyStateHurt::Init()
{
    m_checkFuncs = {ChangeState2Die, ChangeState2Init};
    return true;
}

void CGrannyStateHurt::Enter(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    if (granny->HasAttacker())
        granny->SetHP(granny->GetHP() - granny->m_attacker.damage);
    granny->SetV(0.0f, 0.0f);
    granny->SetAnimation(CGranny::ANIM_HURT, ONCE, true);
}

void CGrannyStateHurt::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->m_timer -= static_cast<float>(FrameIntervalTime());
    // Only the first reaction can be hit again: the switch to ANIM_HURT_AGAIN makes this test
    // fail, so one stay costs at most two hits.
    if (granny->HasAttacker() && granny->m_timer < 0.0f && granny->m_attacker.kind == WORM_ATTACK_WHIP &&
        granny->m_curAnim == CGranny::ANIM_HURT) {
        granny->SetAnimation(CGranny::ANIM_HURT_AGAIN, ONCE, true);
        granny->SetHP(granny->GetHP() - granny->m_attacker.damage);
    }
    const bool reacting = granny->m_curAnim == CGranny::ANIM_HURT || granny->m_curAnim == CGranny::ANIM_HURT_AGAIN;
    if (reacting && granny->HasEnded())
        granny->SetAnimation(CGranny::ANIM_HURT_END, ONCE, true);
    CActorState::Update(machine);
}

CState* CGrannyStateHurt::ChangeState2Die(CStateMachine* machine)
{
    // Tested with <= because damage can overshoot: 100 hit points less 60 twice would be -20.
    return CGranny::CastPointer(machine)->GetHP() <= 0 ? CGrannyStateDie::GetSingletonPtr() : nullptr;
}

CState* CGrannyStateHurt::ChangeState2Init(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    // The closing animation must be the current one, or the end of the first reaction would
    // already let her go.
    return granny->m_curAnim == CGranny::ANIM_HURT_END && granny->HasEnded() ? CGrannyStateInit::GetSingletonPtr()
                                                                            : nullptr;
}
