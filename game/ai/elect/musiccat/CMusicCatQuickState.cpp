/*
 * Runs the faster stage the same way as the opening one: new note limit and rate on entry, a note
 * asked for in each update, then a check on health and phase. Entry also turns on the cat's low
 * smoke.
 */
#include "ai/elect/musiccat/CMusicCatQuickState.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/CMusicCatCrazyState.h"
#include "ai/elect/musiccat/CMusicCatDeadState.h"
#include "ai/framework/AnimationLoops.h"
#include "utility/Math.h"

bool CMusicCatQuickState::Init()
{
    m_checkFuncs = {ChangeToCrazyState};
    return true;
}

void CMusicCatQuickState::Enter(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    cat->SetAnimation(CMusicCat::ANIM_QUICK, LOOP_FOREVER, true);
    cat->m_stateTime = 0.0f;
    cat->m_maxNotes = MUSICCAT_QUICK_SHOOT_NUM;
    cat->m_noteSpeedRate = MUSICCAT_QUICK_SHOOT_V_RATE;
    cat->EnableSmoke(CMusicCat::SMOKE_LOW);
}

void CMusicCatQuickState::Update(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    // The phase is tested first, so no random number is drawn outside phase 2 and those notes
    // bounce.
    const bool either = cat->m_phase == 2 && Math::Rand(1) == 0;
    cat->ShootNoteInTurn(either ? CMusicCat::NOTE_FLOAT : CMusicCat::NOTE_BOUNCE);
    CActorState::Update(machine);
}

CState* CMusicCatQuickState::ChangeToCrazyState(CStateMachine* machine)
{
    CMusicCat* cat = CMusicCat::CastPointer(machine);
    // Health exactly at the threshold still stays here; it has to fall below.
    if (cat->IsFlashing() ||
        static_cast<float>(cat->m_hp) >= static_cast<float>(cat->m_maxHP) * MUSICCAT_CRAZY_STATE_HP)
        return nullptr;
    if (cat->m_phase == 1)
        return CMusicCatDeadState::GetSingletonPtr();
    return CMusicCatCrazyState::GetSingletonPtr();
}
