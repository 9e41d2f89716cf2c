/*
 * Walks her to and fro about her spawn point and picks the attack or the answer to a hit. A turn
 * is where things reset: it allows the silk again, drops a pending run attack, makes her a target
 * and turns a pending needle attack into a ready one. The checks read those flags.
 */
#include "ai/elect/granny/CGrannyStateMove.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateAttack.h"
#include "ai/elect/granny/CGrannyStateDefence.h"
#include "ai/elect/granny/CGrannyStateHurt.h"
#include "ai/elect/granny/CGrannyStateNeedleAttack.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/IActorLevel.h"

#include <cmath>

bool CGrannyStateMove::Init()
{
    m_checkFuncs = {CanFastNeedleAttack, CanAttack, IsHurt};
    return true;
}

void CGrannyStateMove::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    const GrannyTuning& t = GRANNY_TUNING;
    IActorLevel* level = IActorLevel::Current();
    const CActor* hero = level ? level->GetMainPlayer(0) : nullptr;
    const float x = granny->m_pos.X;
    const float spawnX = granny->m_spawnPos.X;
    // Standing still counts as a reason to turn, which sets her walking again after states that
    // stopped her.
    bool turn = std::fabs(granny->m_v.X) < 0.001f;
    if (!turn && granny->IsFace2Right())
        turn = (hero && hero->m_pos.X + t.moveTurnbackOffset < x) || spawnX + t.moveRange < x;
    else if (!turn)
        turn = (hero && hero->m_pos.X - t.moveTurnbackOffset > x) || spawnX - t.moveRange > x;
    if (turn) {
        granny->m_bSilkUsed = false;
        granny->m_bRunAttackPending = false;
        granny->TurnAt(t.moveSpeed);
        granny->SetAnimation(CGranny::ANIM_WALK, LOOP_FOREVER, true);
        granny->m_autoAimMask = -1;
        if (granny->m_bNeedlePending) {
            granny->m_bNeedleReady = true;
            granny->m_bNeedlePending = false;
        }
    }
    CActorState::Update(machine);
}

CState* CGrannyStateMove::CanFastNeedleAttack(CStateMachine* machine)
{
    return CGranny::CastPointer(machine)->m_bNeedleReady ? CGrannyStateNeedleAttack::GetSingletonPtr() : nullptr;
}

CState* CGrannyStateMove::CanAttack(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    const CActor* hero = granny->TargetHero();
    if (granny->m_bSilkUsed || !hero)
        return nullptr;
    // Distance along her facing: at 1000 facing left, a hero at 800 is 200 ahead and one at 1200
    // is -200, behind her and not shot at.
    const float ahead = (hero->m_pos.X - granny->m_pos.X) * granny->FacingSign();
    return ahead > 0.0f && ahead < GRANNY_TUNING.runAttackSpeed ? CGrannyStateAttack::GetSingletonPtr() : nullptr;
}

CState* CGrannyStateMove::IsHurt(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    // With the aim mask at 0 she cannot be hit, so the attacker is ignored.
    if (!granny->HasAttacker() || granny->m_autoAimMask == 0)
        return nullptr;
    if (granny->IsAttackerBehind())
        return CGrannyStateHurt::GetSingletonPtr();
    return CGrannyStateDefence::GetSingletonPtr();
}
