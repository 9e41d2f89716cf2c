/*
 * Decides when the monkey changes state: each function returns the next state, or null to stay.
 * Some also act on the monkey, taking damage or setting m_target, so they are not plain queries.
 */
#include "ai/lab/bottlemonkey/CBottleMonkeyStaticFunc.h"

#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyHurtState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyPursueState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyRunAwayState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyThrowState.h"

#include <cmath>

CState* CBottleMonkeyStaticFunc::ChangeToHurt(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    if (!monkey->HasAttacker())
        return nullptr;
    // Calling this twice for one hit would take the damage twice. Only attacker 0 counts.
    monkey->DecreaseHP(monkey->GetAttackerInfo(0).damage);
    return CBottleMonkeyHurtState::GetSingletonPtr();
}

CState* CBottleMonkeyStaticFunc::ChangeToThrow(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    CActor* hero = monkey->NearestHero();
    // Throwing starts at 150 px and pursuit beyond 400 px, by the initial tuning. At 300 px
    // neither test passes, so a throwing monkey goes on throwing and a running one goes on
    // running, without flickering between the two.
    const bool near = hero && std::fabs(monkey->m_pos.X - hero->m_pos.X) <= CBottleMonkey::ATTACK_DISTANCE;
    if (!near && monkey->m_lineEnd == CBottleMonkey::LINE_END_NONE)
        return nullptr;
    if (hero)
        monkey->m_target = hero;
    return CBottleMonkeyThrowState::GetSingletonPtr();
}

CState* CBottleMonkeyStaticFunc::ChangeToRunAway(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    // A dead monkey leaves at once, a living one only after backing to an end.
    if (!monkey->IsDead() && monkey->m_lineEnd == CBottleMonkey::LINE_END_NONE)
        return nullptr;
    return CBottleMonkeyRunAwayState::GetSingletonPtr();
}

CState* CBottleMonkeyStaticFunc::ChangeToPursue(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    CActor* hero = monkey->NearestHero();
    if (!hero || std::fabs(monkey->m_pos.X - hero->m_pos.X) <= CBottleMonkey::PURSUE_DISTANCE)
        return nullptr;
    // From an end of its line it chases only a hero on the open side.
    if (monkey->m_lineEnd == CBottleMonkey::LINE_END_LEFT && !(monkey->m_pos.X < hero->m_pos.X))
        return nullptr;
    // Otherwise a monkey at the right end with the hero further right would run, hit the end and
    // throw again, over and over.
    if (monkey->m_lineEnd == CBottleMonkey::LINE_END_RIGHT && !(monkey->m_pos.X > hero->m_pos.X))
        return nullptr;
    monkey->m_target = hero;
    return CBottleMonkeyPursueState::GetSingletonPtr();
}
