/*
 * Paces the cat's opening stage. Enter writes the note limit and speed rate onto the cat, where
 * they stay until another state overwrites them, and Update asks for a floating note before the
 * base update. Where the cat goes next depends on its phase as well as its health.
 */
#include "ai/elect/musiccat/CMusicCatInitState.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/CMusicCatDeadState.h"
#include "ai/elect/musiccat/CMusicCatQuickState.h"
#include "ai/framework/AnimationLoops.h"

bool CMusicCatInitState::Init()
{
    m_checkFuncs = {ChangeToQuickState};
    return true;
}

void CMusicCatInitState::Enter(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    cat->SetAnimation(CMusicCat::ANIM_INIT, LOOP_FOREVER, true);
    cat->m_stateTime = 0.0f;
    cat->m_maxNotes = MUSICCAT_NORMAL_SHOOT_NUM;
    cat->m_noteSpeedRate = MUSICCAT_NORMAL_SHOOT_V_RATE;
}

void CMusicCatInitState::Update(CStateMachine* machine)
{
    CMusicCat::CastPointer(machine)->ShootNoteInTurn(CMusicCat::NOTE_FLOAT);
    CActorState::Update(machine);
}

CState* CMusicCatInitState::ChangeToQuickState(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    if (cat->IsFlashing())
        return nullptr;
    // Phase 1 moves on whatever the health, so this test must stand before the threshold.
    if (cat->m_phase == 1)
        return CMusicCatQuickState::GetSingletonPtr();
    if (static_cast<float>(cat->m_hp) >= static_cast<float>(cat->m_maxHP) * MUSICCAT_QUICK_STATE_HP)
        return nullptr;
    // Phase 0 has no later stage: below the threshold it ends here.
    if (cat->m_phase == 0)
        return CMusicCatDeadState::GetSingletonPtr();
    return CMusicCatQuickState::GetSingletonPtr();
}
