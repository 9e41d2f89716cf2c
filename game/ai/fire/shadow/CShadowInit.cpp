/*
 * Holds the shadow still and turned to the nearest hero until one is in reach and the pause is
 * over. ChangeToBite stores that hero in m_boundActor before it returns the biting state, which
 * starts its lunge from it.
 */
#include "ai/fire/shadow/CShadowInit.h"

#include "ai/fire/shadow/CShadow.h"
#include "ai/fire/shadow/CShadowBite.h"

#include <cstdlib>

bool CShadowInit::Init()
{
    m_checkFuncs.push_back(ChangeToBite);
    return true;
}

void CShadowInit::Enter(CStateMachine* machine)
{
    CShadow* shadow = CShadow::CastPointer(machine);
    shadow->SetAnimation(CShadow::ANIM_LURK, -1, true);
    shadow->FaceNearestHero();
    shadow->SetV(0.0f, 0.0f);
    shadow->SetA(0.0f, 0.0f);
    shadow->ResetTime();
}

void CShadowInit::Update(CStateMachine* machine)
{
    CShadow::CastPointer(machine)->FaceNearestHero();
    CActorState::Update(machine);
}

CState* CShadowInit::ChangeToBite(CStateMachine* machine)
{
    CShadow* shadow = CShadow::CastPointer(machine);
    CActor* hero = shadow->NearestHero();
    if (!hero)
        return nullptr;
    // The differences are truncated before they are compared.
    const int dx = static_cast<int>(shadow->m_pos.X - hero->m_pos.X);
    const int dy = static_cast<int>(shadow->m_pos.Y - hero->m_pos.Y);
    // Reach is a square, not a circle: 299 px off on both axes wakes it, though the straight
    // distance is about 423.
    if (std::abs(dx) >= CShadow::REACH || std::abs(dy) >= CShadow::REACH || !shadow->IsTimeOut())
        return nullptr;
    shadow->m_boundActor = hero;
    return CShadowBite::GetSingletonPtr();
}
