/*
 * Takes the figure from the courtship to its exit, one animation after another, and starts the
 * credits when it has left the view. The state then idles until the rock's splash hands over to
 * Steal.
 */
#include "ai/ending/figure/CQelFinalStateReturn.h"

#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateSteal.h"
#include "ai/framework/IActorLevel.h"

bool CQelFinalStateReturn::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CQelFinalStateReturn::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFinalStateReturn::Enter(CStateMachine* machine)
{
    CQelFinal::CastPointer(machine)->SetAnimation(CQelFinal::ANIM_TURN, 1, true);
}

void CQelFinalStateReturn::Update(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    if (qel->m_curAnim == CQelFinal::ANIM_TURN && qel->HasEnded()) {
        qel->SetAnimation(CQelFinal::ANIM_LEAVE, 1, true);
        qel->playSound("SFX/SPLOCH", true, false, false, 0);
    } else if (qel->m_curAnim == CQelFinal::ANIM_LEAVE && qel->HasEnded()) {
        // Neither branch matches the walk, so the speed is set once. Setting it again later would
        // undo the stop made by IsGone and start the credits again.
        qel->SetAnimation(CQelFinal::ANIM_WALK, -1, true);
        qel->SetV(CQelFinal::QEL_FINAL_WALK_SPEED_X, 0.0f);
        qel->SetA(0.0f, 0.0f);
    }
    IActorLevel* level = IActorLevel::Current();
    // IsGone is called in every step, also during the turn, but it needs a leftward speed and so
    // stays false until the walk.
    if (qel->IsGone() && level)
        level->StartCredits();
    CActorState::Update(machine);
}

CState* CQelFinalStateReturn::ChangeToNextState(CStateMachine* machine)
{
    // Only the rock is asked, not whether the figure has gone; without a rock the state lasts.
    return CQelFinal::CastPointer(machine)->IsRockInWater() ? CQelFinalStateSteal::GetSingletonPtr() : nullptr;
}
