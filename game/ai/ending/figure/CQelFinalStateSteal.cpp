/*
 * Plays the last scene: a wait, the move back to the spawn point, the crown, the jump and the end
 * of the level. One Update drives it all, with the pending flag, the current animation and the
 * visibility marking how far it has come.
 */
#include "ai/ending/figure/CQelFinalStateSteal.h"

#include "ai/ending/figure/CQelFinal.h"
#include "ai/framework/IActorLevel.h"
#include "common/runtime/Root.h"

bool CQelFinalStateSteal::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CQelFinalStateSteal::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFinalStateSteal::Enter(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    qel->m_bStealPending = true;
    // The counter still holds the time from Run, already past the wait.
    qel->m_stateTime = 0;
}

void CQelFinalStateSteal::Update(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    qel->m_stateTime += static_cast<int>(FrameIntervalTime());
    // The time keeps growing past the limit, so without the flag the figure would be placed again
    // and 109 restarted in each step.
    if (qel->m_bStealPending && qel->m_stateTime > CQelFinal::QEL_FINAL_WAIT_TIME) {
        qel->m_bStealPending = false;
        qel->SetPosition(qel->m_spawnPos.X + CQelFinal::QEL_FINAL_STAND_OFFSET_X, qel->m_spawnPos.Y, qel->m_pos.Z);
        qel->SetAnimation(CQelFinal::ANIM_TAKE_CROWN, 1, true);
    }
    // Starting 110 makes this test false again, so the jump and its sound start once.
    if (qel->HasGotCrown()) {
        qel->SetAnimation(CQelFinal::ANIM_JUMP, 1, true);
        qel->playSound("SFX/WORMHOP", true, false, false, 0);
    }
    // Hidden in the same step: the level is ended once.
    if (qel->m_curAnim == CQelFinal::ANIM_JUMP && qel->m_visible && qel->HasEnded()) {
        qel->Show(false);
        if (IActorLevel* level = IActorLevel::Current())
            level->EndLevel(-1, -1, false);
    }
    CActorState::Update(machine);
}

CState* CQelFinalStateSteal::ChangeToNextState(CStateMachine*)
{
    // No state follows; the level's end finishes the scene.
    return nullptr;
}
