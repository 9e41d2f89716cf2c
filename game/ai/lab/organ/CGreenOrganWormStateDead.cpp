#include "ai/lab/organ/CGreenOrganWormStateDead.h"

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/lab/organ/CGreenOrganWorm.h"

bool CGreenOrganWormStateDead::Init()
{
    return true;
}

bool CGreenOrganWormStateDead::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CGreenOrganWormStateDead::Enter(CStateMachine* machine)
{
    CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    organ->SetAnimation(CGreenOrganWorm::ANIM_DEAD, 1, true);
    // A body attack can kill it while its blinking hides it; hidden, its death
    // would never finish and it would stay in play unseen for good.
    organ->m_visible = true;
}

void CGreenOrganWormStateDead::Exit(CStateMachine* machine)
{
    CGreenOrganWorm::CastPointer(machine)->CleanAttackerInfo();
}

// It keeps the speed it had: hit during a lunge it drifts on while dying.
void CGreenOrganWormStateDead::Update(CStateMachine* machine)
{
    CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    if (organ->m_visible && organ->m_curAnim == CGreenOrganWorm::ANIM_DEAD && organ->HasEnded()) {
        if (organ->m_bBodyKill) {
            organ->m_bRemoved = true;
            IActorLevel* level = IActorLevel::Current();
            CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
            if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
                die->Play(organ->m_pos.X, organ->m_pos.Y, 0.0f, 0);
        } else {
            organ->m_autoAimMask = 0;
            organ->m_playing = false;
            organ->m_visible = false;
            organ->ActiveWorms();
        }
    }
    CActorState::Update(machine);
}
