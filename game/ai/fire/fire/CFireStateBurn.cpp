/*
 * Plays the burn-out animation once, then marks the fire removed, hidden and stopped.
 */
#include "ai/fire/fire/CFireStateBurn.h"

#include "ai/fire/fire/CFireActor.h"
#include "common/sound/CSoundManager.h"

bool CFireStateBurn::Init()
{
    return true;
}

void CFireStateBurn::Enter(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    fire->SetAnimation(CFireActor::ANIM_BURN_OUT, 1, true);
    fire->m_visible = true;
    // Only a fire with child fires makes the sound, so the children burn out silently.
    if (fire->m_fires.size() > 0)
        if (CSoundManager* sound = CSoundManager::GetSingleton())
            sound->PlaySound("SFX/FART4", 0, true);
}

void CFireStateBurn::Update(CStateMachine* machine)
{
    CFireActor* fire = CFireActor::CastPointer(machine);
    if (fire->HasEnded()) {
        fire->m_bRemoved = true;
        fire->m_visible = false;
        fire->m_playing = false;
    }
    CActorState::Update(machine);
}
