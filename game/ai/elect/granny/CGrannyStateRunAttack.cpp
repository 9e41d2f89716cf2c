/*
 * Runs her to and fro around her spawn point, counting turns in m_turns until the second one
 * raises m_bNeedleReady, which ChangeState2Init reads to leave the state. A hit from behind leads
 * to the hurt state instead. Exit clears the count because the singleton outlives each run.
 */
#include "ai/elect/granny/CGrannyStateRunAttack.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateHurt.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"

#include <cmath>

bool CGrannyStateRunAttack::Init()
{
    m_checkFuncs = {ChangeState2Hurt, ChangeState2Init};
    return true;
}

void CGrannyStateRunAttack::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    const float x = granny->m_pos.X;
    const float spawnX = granny->m_spawnPos.X;
    const float range = GRANNY_TUNING.moveRange;
    // The facing test keeps her from turning again while she is still outside the range on her way
    // back. With the spawn at 1000 and a range of 200 she turns past 1200 facing right and below
    // 800 facing left. Standing still also counts as a turn, so a run begun at rest uses up its
    // first one at once.
    const bool turn = std::fabs(granny->m_v.X) < 0.001f || (granny->IsFace2Right() && x > spawnX + range) ||
                      (!granny->IsFace2Right() && x < spawnX - range);
    if (turn) {
        granny->TurnAt(GRANNY_TUNING.runAttackSpeedHardMode);
        if (++m_turns == 2) {
            granny->m_autoAimMask = -1;
            granny->m_bNeedleReady = true;
        }
    }
    const int frame = granny->m_curAFrame;
    if (frame == 1 || frame == 4) {
        // Levels without the run's dust show none.
        IActorLevel* level = IActorLevel::Current();
        CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
        if (CEffect* dust = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DUST_2) : nullptr)
            dust->Play(granny->m_pos.X, granny->m_pos.Y, granny->m_pos.Z, granny->IsFace2Right() ? 1 : 0);
    }
    CActorState::Update(machine);
}

void CGrannyStateRunAttack::Exit(CStateMachine*)
{
    m_turns = 0;
}

CState* CGrannyStateRunAttack::ChangeState2Hurt(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    return granny->HasAttacker() && granny->IsAttackerBehind() ? CGrannyStateHurt::GetSingletonPtr() : nullptr;
}

CState* CGrannyStateRunAttack::ChangeState2Init(CStateMachine* machine)
{
    return CGranny::CastPointer(machine)->m_bNeedleReady ? CGrannyStateInit::GetSingletonPtr() : nullptr;
}
