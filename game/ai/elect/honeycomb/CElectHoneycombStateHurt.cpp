/*
 * Holds the hive for a while after a hit, adding up frame times in the hive's m_fHurtTime, then
 * returns it to idle.
 */
#include "ai/elect/honeycomb/CElectHoneycombStateHurt.h"

#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "ai/elect/honeycomb/CElectHoneycombStateIdle.h"
#include "common/base/GameAssert.h"
#include "common/runtime/Root.h"

bool CElectHoneycombStateHurt::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectHoneycombStateHurt::Update(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    // Added before the framework's update; at 16 ms a frame the 200 ms are reached on the 13th
    // frame, with 208.
    CElectHoneycomb::CastPointer(machine)->m_fHurtTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

void CElectHoneycombStateHurt::Exit(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    // Without this, idle would find the same attacker again and take its damage a second time.
    CElectHoneycomb::CastPointer(machine)->CleanAttackerInfo();
}

CState* CElectHoneycombStateHurt::ChangeToNextState(CStateMachine* machine)
{
    GAME_ASSERT_TEXT_AT(machine, "comb != __null", __LINE__);
    CElectHoneycomb* comb = CElectHoneycomb::CastPointer(machine);
    if (comb->m_fHurtTime >= CElectHoneycomb::ELECT_HONEYCOMB_HURT_TIME)
        return CElectHoneycombStateIdle::GetSingletonPtr();
    return nullptr;
}
