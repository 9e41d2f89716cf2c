/*
 * Plays death puffs on the beaten swarm until its state time passes DEAD_TIME, then marks it
 * removed and asks the level to end. The clock is the swarm's own, reset on entry.
 */
#include "ai/elect/locust/CLocustStateDead.h"

#include "ai/elect/locust/CLocustManager.h"
#include "ai/framework/IActorLevel.h"
#include "common/runtime/Root.h"

void CLocustStateDead::Enter(CStateMachine* machine)
{
    CLocustManager::CastPointer(machine)->m_fStateTime = 0.0f;
}

void CLocustStateDead::Update(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->m_fStateTime += static_cast<float>(FrameIntervalTime());
    if (swarm->m_fStateTime > CLocustManager::DEAD_TIME) {
        // Once: the level takes it out of play at its next pass.
        if (!swarm->m_bRemoved) {
            // Set before the level is looked up, so the swarm is removed even when no level is
            // current.
            swarm->m_bRemoved = true;
            if (IActorLevel* level = IActorLevel::Current())
                level->EndLevel(level->GetCurLevelId() + 1, 1, true);
        }
    } else {
        swarm->PlayDieEffect();
    }
    CActorState::Update(machine);
}

void CLocustStateDead::Exit(CStateMachine* machine)
{
    CLocustManager::CastPointer(machine)->CleanAttackerInfo();
}
