/*
 * Covers the stretch from the cow's launch to the rock's fall. Enter launches the cow and zeroes
 * the moo clock; Update then polls her animation and the rock to go through the hit, the crown's
 * drop and the shaking, and runs the base update last. The transition check asks about the rock
 * alone.
 */
#include "ai/ending/princess/CBeautyStateHurt.h"

#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateFallDown.h"
#include "common/runtime/Root.h"

bool CBeautyStateHurt::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CBeautyStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CBeautyStateHurt::Enter(CStateMachine* machine)
{
    CBeauty* girl = CBeauty::CastPointer(machine);
    girl->LaunchCow();
    girl->m_mooTime = 0;
}

void CBeautyStateHurt::Update(CStateMachine* machine)
{
    CBeauty* girl = CBeauty::CastPointer(machine);
    // The cow counts as on top before it lands: she is hit while it falls.
    if (girl->m_curAnim != CBeauty::ANIM_HIT && girl->IsCowOnTop())
        girl->SetAnimation(CBeauty::ANIM_HIT, 1, true);
    if (girl->m_curAnim == CBeauty::ANIM_HIT && girl->HasEnded())
        girl->DropCrown();
    if (girl->IsRockShaking())
        girl->StartShaking();
    girl->CheckCowOnLand();
    girl->m_mooTime += static_cast<int>(FrameIntervalTime());
    // The test is strict and the clock restarts at 0, so time beyond the interval is not carried
    // over.
    if (static_cast<float>(girl->m_mooTime) > CBeauty::COW_MOO_INTERVAL_TIME) {
        girl->m_mooTime = 0;
        girl->playSound("SFX/MOO3", true, false, false, 0);
    }
    CActorState::Update(machine);
}

CState* CBeautyStateHurt::ChangeToNextState(CStateMachine* machine)
{
    return CBeauty::CastPointer(machine)->IsRockFalling() ? CBeautyStateFallDown::GetSingletonPtr() : nullptr;
}
