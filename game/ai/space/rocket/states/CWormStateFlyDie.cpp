/*
 * Takes a rocket without hit points out of the race: it stops dead, plays the die animation once
 * and is marked as removed and not won.
 */
#include "ai/space/rocket/states/CWormStateFlyDie.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/objects/CSpaceObjectManager.h"
#include "ai/space/rocket/CFlyWorm.h"

// No transition test is registered, so this state names no successor of its own.
bool CWormStateFlyDie::Init() { return true; }

bool CWormStateFlyDie::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyDie::Enter(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    hero->ResetEffectAndSpeed();
    hero->SetV(0.0f, 0.0f);
    hero->SetA(0.0f, 0.0f);
    hero->SetAnimation(CFlyWorm::ANIM_DIE, 1, true);
    hero->m_bRemoved = true;
    hero->m_bWon = false;
    IActorLevel* level = IActorLevel::Current();
    // The player's rings disappear only when no lives are left; with a life remaining they stay as
    // they are.
    if (hero->m_lives <= 0 && level)
        if (CSpaceObjectManager* manager = level->GetSpaceObjectManager())
            manager->SetRingsInvisible(hero->m_playerIndex);
}
