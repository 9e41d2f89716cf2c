/*
 * Plays the appearance once under gravity, then starts the walk, which rolls fresh clocks when it
 * comes from here.
 */
#include "ai/lab/cock/CEggCockInitState.h"

#include "ai/hero/CWorm.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockWalkState.h"

bool CEggCockInitState::Init()
{
    // No hurt check is listed, so a hit does not break off the appearance.
    m_checkFuncs = {ChangeToWalk};
    return true;
}

void CEggCockInitState::Enter(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    cock->SetAnimation(CEggCock::ANIM_APPEAR, 1, true);
    cock->SetA(0.0f, static_cast<float>(WORM_G));
}

CState* CEggCockInitState::ChangeToWalk(CStateMachine* machine)
{
    return CEggCock::CastPointer(machine)->HasEnded() ? CEggCockWalkState::GetSingletonPtr() : nullptr;
}
