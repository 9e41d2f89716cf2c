/*
 * Plays the shot animation once and launches a fire ball from Exit. Two checks end the state: the
 * animation running out leads back to aiming, and a dead pillar leads to the escape. Neither check
 * fires anything itself, so both ways out give one ball per visit.
 */
#include "ai/fire/cat/CSkarnixShooting.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixAiming.h"
#include "ai/fire/cat/CSkarnixEscape.h"

bool CSkarnixShooting::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToAim);
    m_checkFuncs.push_back(ChangeFunctionToEscape);
    return true;
}

bool CSkarnixShooting::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixShooting::Enter(CStateMachine* machine)
{
    CSkarnix::CastPointer(machine)->SetAnimation(CSkarnix::ANIM_SHOT, 1, true);
}

// The shot leaves whichever way the state is left.
void CSkarnixShooting::Exit(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // The ball starts from where the cat stands on leaving, not from where it entered.
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, cat->m_pos.X + CSkarnix::SHOT_OFFSET_X,
              cat->m_pos.Y + CSkarnix::SHOT_OFFSET_Y, CSkarnix::ROLL_FIRE_SPEED, 0, false);
    cat->playSound("SFX/PLASMAGUN", false, false, false, 0);
}

void CSkarnixShooting::Update(CStateMachine* machine)
{
    CActorState::Update(machine);
}

CState* CSkarnixShooting::ChangeFunctionToAim(CStateMachine* machine)
{
    return CSkarnix::CastPointer(machine)->HasEnded() ? CSkarnixAiming::GetSingletonPtr() : nullptr;
}

CState* CSkarnixShooting::ChangeFunctionToEscape(CStateMachine* machine)
{
    return CSkarnix::CastPointer(machine)->IsPillarDead() ? CSkarnixEscape::GetSingletonPtr() : nullptr;
}
