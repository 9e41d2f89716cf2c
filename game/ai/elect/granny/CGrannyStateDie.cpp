/*
 * Plays out her death and ends the level. Entering frees a bound hero, stops her being aimed at
 * and throws her upwards; m_timer then counts up from 0, unlike the countdowns of the other
 * states. Puffs and sounds come in the first stretch, and after the second limit she is taken out
 * of play.
 */
#include "ai/elect/granny/CGrannyStateDie.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <cmath>

namespace {

// Negative is up, as Y grows downwards.
const float RISE_SPEED = -1000.0f;
// Puffs and splashes for this long, out of play after the second.
const float PUFF_TIME = 3000.0f;
const float REMOVE_TIME = 5000.0f;

} // namespace

void CGrannyStateDie::Enter(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->SetWormToEscape();
    granny->m_bSilkHolding = false;
    granny->m_autoAimMask = 0;
    granny->SetV(0.0f, RISE_SPEED);
    // Kept so that the puffs stay where she was beaten while she herself moves on.
    granny->m_deathPos = vuz::core::vector2df(granny->m_pos.X, granny->m_pos.Y);
    granny->m_timer = 0.0f;
}

void CGrannyStateDie::Update(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    const float before = granny->m_timer;
    granny->m_timer += static_cast<float>(FrameIntervalTime());
    const float now = granny->m_timer;
    if (now < PUFF_TIME && now / 100.0f > std::floor(before / 100.0f)) {
        // Without a level, an effect manager or a free effect the puff is left out, but the sound
        // still plays.
        IActorLevel* level = IActorLevel::Current();
        CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
        if (CEffect* puff = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
            puff->Play(granny->m_deathPos.X + static_cast<float>(Math::Rand(-50, 50, 0)),
                       granny->m_deathPos.Y + static_cast<float>(Math::Rand(-100, 20, 0)), 0.0f, 0);
        granny->playSound(CGranny::DEATH_SOUND, false, false, false, 0);
    }
    // Clearing m_visible below makes this run once, so EndLevel is not called again on later
    // frames.
    if (granny->HasEnded() && granny->m_visible && now > REMOVE_TIME) {
        // CheckInActivate returns this flag, so it is what lets her go out of play.
        granny->m_bRemoved = true;
        granny->m_playing = false;
        granny->m_visible = false;
        if (IActorLevel* level = IActorLevel::Current())
            level->EndLevel(level->GetCurLevelId() + 1, 1, true);
    }
    CActorState::Update(machine);
}
