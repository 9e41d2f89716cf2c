/*
 * Sends the cat at m_targetHero in a direction fixed on entry. Update adds speed when the throw
 * animation ends and deals contact damage before handing over to the base state. An attacker ends
 * the flight in the loss of a life, landing ends it in a bounce and a caught hero in a bite.
 */
#include "ai/fire/cat/CSkarnixThrowItself.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixBite.h"
#include "ai/fire/cat/CSkarnixBounce.h"
#include "ai/fire/cat/CSkarnixGotoHeaven.h"

#include <cmath>

bool CSkarnixThrowItself::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToGotoHeaven);
    m_checkFuncs.push_back(ChangeThrowToBounce);
    m_checkFuncs.push_back(ChangeFunctionToBite);
    return true;
}

bool CSkarnixThrowItself::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixThrowItself::Enter(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    const CActor* hero = cat->m_targetHero;
    if (hero) {
        // Too far aside, the cat first closes in to the reach of its throw.
        if (std::fabs(hero->m_pos.X - cat->m_pos.X) > CSkarnix::THROW_REACH) {
            const float x = cat->m_pos.X > hero->m_pos.X ? hero->m_pos.X + CSkarnix::THROW_REACH
                                                         : hero->m_pos.X - CSkarnix::THROW_REACH;
            cat->SetPosition(x, cat->m_pos.Y, 0.0f);
        }
        // Measured again after the move above. With dx 300 and dy 100, dx becomes 100 and the
        // direction about (0.71, 0.71); with dx -300 it becomes -100.
        float dx = hero->m_pos.X - cat->m_pos.X;
        const float dy = hero->m_pos.Y - cat->m_pos.Y;
        // A shallow throw is steepened to 45 degrees.
        if (dy < std::fabs(dx))
            dx = dx > 0.0f ? dy : -dy;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A cat exactly on its hero has no direction to take; the one already in m_throwDir stays,
        // and nothing is divided by zero.
        if (length > 0.0f)
            cat->m_throwDir = vuz::core::vector2df(dx / length, dy / length);
        cat->m_bThrowFromRight = cat->m_pos.X >= hero->m_pos.X;
    }
    cat->SetV(cat->m_throwDir * CSkarnix::THROW_SPEED);
    cat->SetFace2(cat->m_bThrowFromRight);
    cat->SetAnimation(CSkarnix::ANIM_THROW, 1, true);
    cat->m_visible = true;
    cat->m_autoAimMask = 0;
}

void CSkarnixThrowItself::Exit(CStateMachine* machine)
{
    CSkarnix::CastPointer(machine)->SetA(0.0f, 0.0f);
}

void CSkarnixThrowItself::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // Once the throw has played, the heroes may aim at the cat, which
    // speeds up.
    if (cat->HasEnded() && cat->m_autoAimMask == 0) {
        // The mask doubles as the mark that the boost is still due; setting it here keeps the
        // speed from being multiplied on each update.
        cat->m_autoAimMask = -1;
        cat->SetV(cat->GetV() * CSkarnix::THROW_BOOST);
    }
    cat->ContactDamage();
    CActorState::Update(machine);
}

CState* CSkarnixThrowItself::ChangeFunctionToGotoHeaven(CStateMachine* machine)
{
    return CSkarnix::CastPointer(machine)->HasAttacker() ? CSkarnixGotoHeaven::GetSingletonPtr() : nullptr;
}

CState* CSkarnixThrowItself::ChangeThrowToBounce(CStateMachine* machine)
{
    return CSkarnix::CastPointer(machine)->m_bLanded ? CSkarnixBounce::GetSingletonPtr() : nullptr;
}

CState* CSkarnixThrowItself::ChangeFunctionToBite(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // A cat that came here from a bite does not bite again on this flight, even with a hero
    // caught.
    if (cat->GetPreviousState() == CSkarnixBite::GetSingletonPtr() || !cat->m_bHeroCaught)
        return nullptr;
    return CSkarnixBite::GetSingletonPtr();
}
