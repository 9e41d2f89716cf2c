/*
 * Walks the cock toward the nearest hero until its clock calls for an attack or for laying. The
 * times come from StartWalkPhase, rolled on arrival from the flight or the appearance; after an
 * attack the same phase continues. A hit can break off the walk at any check.
 */
#include "ai/lab/cock/CEggCockWalkState.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockAttackState.h"
#include "ai/lab/cock/CEggCockFlyState.h"
#include "ai/lab/cock/CEggCockInitState.h"
#include "ai/lab/cock/CEggCockLayState.h"
#include "ai/lab/cock/CEggCockStaticFunc.h"
#include "common/runtime/Root.h"

bool CEggCockWalkState::Init()
{
    m_checkFuncs = {ChangeToAttack, ChangeToLay, CEggCockStaticFunc::ChangeToHurt};
    return true;
}

void CEggCockWalkState::Enter(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    cock->SetAnimation(CEggCock::ANIM_WALK, 1, true);
    cock->AimAtTarget(CEggCock::COCK_WALK_SPEED, true);
    cock->SetA(0.0f, static_cast<float>(WORM_G));
    const CState* previous = cock->GetPreviousState();
    // Back from an attack the phase goes on with its clocks.
    if (previous == CEggCockFlyState::GetSingletonPtr() || previous == CEggCockInitState::GetSingletonPtr())
        cock->StartWalkPhase();
}

void CEggCockWalkState::Update(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    if (cock->HasEnded()) {
        // The target is chosen anew when the animation ends, not in each frame, so the cock keeps
        // its direction in between.
        cock->AimAtTarget(CEggCock::COCK_WALK_SPEED, true);
        cock->SetAnimation(CEggCock::ANIM_WALK, -1, true);
    }
    // Attack and hurt leave this clock alone, so time spent there does not bring laying closer.
    cock->m_clock += FrameIntervalTime();
    CActorState::Update(machine);
    // Keeps the walk inside the camera's view: with a right edge of 1200, a cock at 1210 goes back
    // to 1200. CEggCock::Update applies the record's ends afterwards, so they win where the two
    // disagree.
    if (IActorLevel* level = IActorLevel::Current()) {
        const vuz::core::rectf view = level->GetCameraRect();
        if (cock->m_pos.X < view.UpperLeftCorner.X)
            cock->SetPosition(view.UpperLeftCorner.X, cock->m_pos.Y, 0.0f);
        else if (cock->m_pos.X > view.LowerRightCorner.X)
            cock->SetPosition(view.LowerRightCorner.X, cock->m_pos.Y, 0.0f);
    }
}

CState* CEggCockWalkState::ChangeToAttack(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    // The armed flag allows one attack in a phase; the clock alone would stay past the attack time
    // and ask again.
    return cock->m_bAttackArmed && cock->m_clock > cock->m_attackTime ? CEggCockAttackState::GetSingletonPtr()
                                                                       : nullptr;
}

CState* CEggCockWalkState::ChangeToLay(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    return cock->m_clock > cock->m_layTime ? CEggCockLayState::GetSingletonPtr() : nullptr;
}
