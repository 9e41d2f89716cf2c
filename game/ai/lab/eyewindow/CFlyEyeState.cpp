/*
 * Moves a flying eye from its window to its end. The state object is shared, so all that changes
 * is kept on the eye. Enter places and aims it; Update then swings between full speed and standing
 * still on the one clock m_time, calling Aim after a rest. Death clears m_owner, which frees the
 * eye for another window.
 */
#include "ai/lab/eyewindow/CFlyEyeState.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "common/runtime/Root.h"

namespace {

// px/s below which an eye counts as resting.
const float RESTING_SPEED = 0.001f;

CAttachActor* Eye(CStateMachine* machine)
{
    return static_cast<CAttachActor*>(static_cast<CActor*>(machine));
}

} // namespace

void CFlyEyeState::Aim(CAttachActor* eye)
{
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(eye, NEAR_ORIENTATION_XY) : nullptr;
    // With no hero to aim at it keeps its course.
    if (!hero)
        return;
    // Only the side the hero is on counts, not the distance. An eye at (100, 50) and a hero at
    // (160, 50) give +EYEBALL_V_X and, since equal is not less, -EYEBALL_V_Y.
    const float vx = eye->m_pos.X < hero->m_pos.X ? CEyeWindow::EYEBALL_V_X : -CEyeWindow::EYEBALL_V_X;
    const float vy = eye->m_pos.Y < hero->m_pos.Y ? CEyeWindow::EYEBALL_V_Y : -CEyeWindow::EYEBALL_V_Y;
    eye->SetV(vx, vy);
}

void CFlyEyeState::Enter(CStateMachine* machine)
{
    CAttachActor* eye = Eye(machine);
    eye->SetAnimation(CEyeWindow::ANIM_EYE, LOOP_FOREVER, true);
    if (eye->m_owner)
        eye->SetPosition(eye->m_owner->m_pos.X, eye->m_owner->m_pos.Y, 0.0f);
    // Aim compares positions, so it has to follow the move to the window.
    Aim(eye);
    eye->m_time = 0;
    eye->m_visible = true;
    eye->m_autoAimMask = -1;
}

void CFlyEyeState::Update(CStateMachine* machine)
{
    CAttachActor* eye = Eye(machine);
    eye->m_time += FrameIntervalTime();
    // This test also runs at rest, on the same clock, so the rest time must stay below the fly
    // time; otherwise the clock is zeroed before the rest can end.
    if (static_cast<float>(eye->m_time) > CEyeWindow::EYEBALL_FLY_TIME) {
        eye->SetV(0.0f, 0.0f);
        eye->m_time = 0;
    }
    if (eye->GetV().getLength() < RESTING_SPEED && static_cast<float>(eye->m_time) > CEyeWindow::EYEBALL_WAIT_TIME) {
        Aim(eye);
        eye->m_time = 0;
    }
    if (eye->HasAttacker())
        eye->DecreaseHP(eye->GetAttackerInfo(0).damage);
    if (eye->IsDead()) {
        eye->InActivate();
        eye->m_owner = nullptr;
        eye->m_autoAimMask = 0;
        IActorLevel* level = IActorLevel::Current();
        CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
        if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
            die->Play(eye->m_pos.X, eye->m_pos.Y, 0.0f, 0);
        // Back in the pool it neither hurts nor moves.
        return;
    }
    if (eye->m_visible)
        eye->TryToAttack();
    CActorState::Update(machine);
}
