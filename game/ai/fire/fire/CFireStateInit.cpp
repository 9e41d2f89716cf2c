/*
 * Starts a fire according to its type and keeps it going until its animation has ended. Bursts
 * attack while visible, whereas a line fire has its clock advanced first, so that PlayLineFire
 * works with the current time. When the show is over, a rolling fire moves on to the rolling state
 * and the other types go to sleep, which leads back here.
 */
#include "ai/fire/fire/CFireStateInit.h"

#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/fire/CFireStateRoll.h"
#include "ai/fire/fire/CFireStateSleep.h"
#include "common/runtime/Root.h"

namespace {

const char* const BURST_SOUND = "SFX/FART4";

} // namespace

bool CFireStateInit::Init()
{
    m_checkFuncs.push_back(ChangeStateToSleepOrRoll);
    return true;
}

void CFireStateInit::Enter(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    switch (fire->m_fireType) {
    case CFireActor::FIRE_SPOUT:
        fire->SetAnimation(CFireActor::ANIM_SPOUT_BURST, 1, true);
        fire->playSound(BURST_SOUND, true, false, false, 0);
        break;
    case CFireActor::FIRE_RANDOM:
        fire->SetAnimation(CFireActor::ANIM_BURST, 1, true);
        fire->playSound(BURST_SOUND, true, false, false, 0);
        break;
    case CFireActor::FIRE_LINE:
        // Leaving sleep turns visibility on, so a line fire has to hide itself again.
        fire->m_visible = false;
        fire->LockToLine();
        break;
    case CFireActor::FIRE_ROLL:
        fire->SetAnimation(CFireActor::ANIM_WAKE, 1, true);
        // A child fire is silent.
        if (fire->m_fires.size() > 0)
            fire->playSound(BURST_SOUND, true, false, false, 0);
        break;
    default:
        break;
    }
}

void CFireStateInit::Update(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    if (fire->m_fireType == CFireActor::FIRE_LINE) {
        fire->m_time += FrameIntervalTime();
        fire->PlayLineFire();
    }
    // Waking up does not burn.
    if (fire->m_visible && fire->m_curAnim != CFireActor::ANIM_WAKE)
        fire->TryToAttack();
    CActorState::Update(machine);
}

CState* CFireStateInit::ChangeStateToSleepOrRoll(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    if (!fire->HasEnded())
        return nullptr;
    if (fire->m_fireType == CFireActor::FIRE_ROLL) {
        // Hidden means emitter to the rolling state; left visible, the fire would be treated as a
        // lit flame and deactivated when that ends.
        fire->m_visible = false;
        return CFireStateRoll::GetSingletonPtr();
    }
    return CFireStateSleep::GetSingletonPtr();
}
