#include "ai/hero/states/CWormStateDead.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"

// Each update counts the death again; the level keeps the statistics.
void CWormStateDead::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bRemoved = true;
    if (IActorLevel* level = IActorLevel::Current())
        level->SetAchievementQelDead(hero->m_playerIndex);
}
