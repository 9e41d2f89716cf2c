/*
 * Pins the cat to m_targetHero for the length of the bite animation, then hands over to the
 * bounce.
 */
#include "ai/fire/cat/CSkarnixBite.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixBounce.h"

bool CSkarnixBite::Init()
{
    m_checkFuncs.push_back(ChangeBiteToBounce);
    return true;
}

bool CSkarnixBite::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixBite::Enter(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    cat->SetV(0.0f, 0.0f);
    cat->SetAnimation(CSkarnix::ANIM_BITE, 1, true);
    cat->m_autoAimMask = 0;
}

void CSkarnixBite::Exit(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // The bounce that follows has a bite check of its own, so it starts with the catch cleared.
    cat->m_bHeroCaught = false;
    cat->m_autoAimMask = -1;
}

void CSkarnixBite::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // Copied at every update so that the cat follows a moving hero; without a target it stays
    // where it is.
    if (const CActor* hero = cat->m_targetHero)
        cat->SetPosition(hero->m_pos.X, hero->m_pos.Y, 0.0f);
    CActorState::Update(machine);
}

CState* CSkarnixBite::ChangeBiteToBounce(CStateMachine* machine)
{
    return CSkarnix::CastPointer(machine)->HasEnded() ? CSkarnixBounce::GetSingletonPtr() : nullptr;
}
