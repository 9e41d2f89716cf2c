/*
 * Stands still for one laying animation, drops an egg partway through and then takes off.
 */
#include "ai/lab/cock/CEggCockLayState.h"

#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockFlyState.h"
#include "ai/lab/cock/CEggCockStaticFunc.h"
#include "common/runtime/Root.h"

bool CEggCockLayState::Init()
{
    m_checkFuncs = {ChangeToFly, CEggCockStaticFunc::ChangeToHurt};
    return true;
}

void CEggCockLayState::Enter(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    cock->SetAnimation(CEggCock::ANIM_LAY, 1, true);
    cock->m_clock = 0;
    cock->SetV(0.0f, 0.0f);
}

void CEggCockLayState::Update(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    // The clock stops once it reaches the lay time, so the egg comes once. With 16 ms frames that
    // is the 19th, at 304 ms; later frames skip the block.
    if (cock->m_clock < CEggCock::COCK_LAY_TIME) {
        cock->m_clock += FrameIntervalTime();
        if (cock->m_clock >= CEggCock::COCK_LAY_TIME)
            cock->ShootEgg(CEggCock::EGG_SHOT);
    }
    CActorState::Update(machine);
}

CState* CEggCockLayState::ChangeToFly(CStateMachine* machine)
{
    return CEggCock::CastPointer(machine)->HasEnded() ? CEggCockFlyState::GetSingletonPtr() : nullptr;
}
