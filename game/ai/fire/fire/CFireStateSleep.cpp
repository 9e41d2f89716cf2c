/*
 * Times the pause between a fire's shows. Enter resets the clock and sets the wait for spouts and
 * vents, Update adds up frame time, and the check moves to the init state once the clock has
 * passed the wait. A spout keeps its idle animation meanwhile, while the other types are hidden
 * and stopped until Exit turns them back on.
 */
#include "ai/fire/fire/CFireStateSleep.h"

#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/fire/CFireStateInit.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

bool CFireStateSleep::Init()
{
    m_checkFuncs.push_back(ChangeStateToInit);
    return true;
}

void CFireStateSleep::Enter(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    fire->m_time = 0;
    if (fire->m_fireType == CFireActor::FIRE_SPOUT) {
        fire->m_waitTime = static_cast<std::uint32_t>(CFireActor::SPOUT_FIRE_INTERVAL_TIME);
        fire->SetAnimation(CFireActor::ANIM_SPOUT_IDLE, -1, true);
        return;
    }
    if (fire->m_fireType == CFireActor::FIRE_RANDOM) {
        // A range of 0 or less from the tuning means no pause, not a division by zero.
        const int range = CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE;
        // The remainder is negative if Rand is, hence the sign flip below: with a range of 500,
        // -1234 gives -234 and a wait of 234.
        const int pause = range > 0 ? Math::Rand() % range : 0;
        fire->m_waitTime = static_cast<std::uint32_t>(pause < 0 ? -pause : pause);
    }
    fire->m_visible = false;
    fire->m_playing = false;
}

void CFireStateSleep::Update(CStateMachine* machine)
{
    CFireActor::CastPointer(machine)->m_time += FrameIntervalTime();
    CActorState::Update(machine);
}

void CFireStateSleep::Exit(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    fire->m_visible = true;
    fire->m_playing = true;
}

CState* CFireStateSleep::ChangeStateToInit(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    // A line fire ignores the clock; the others need strictly more than the wait, so even a wait
    // of 0 takes some elapsed time.
    if (fire->m_fireType == CFireActor::FIRE_LINE || fire->m_time > fire->m_waitTime)
        return CFireStateInit::GetSingletonPtr();
    return nullptr;
}
