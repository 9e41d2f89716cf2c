/*
 * Races under the shield for a limited time, then returns to Normal. Enter shows the shield and
 * starts its sound, Update steers, moves and counts the time, and Exit undoes both effects. The
 * charge has already been spent by Normal's transition test, so entering from elsewhere would cost
 * nothing.
 */
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"

#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/RaceFinish.h"
#include "ai/space/rocket/states/CWormStateFlyNormal.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/Root.h"

namespace {
const char* const SHIELD_SOUND = "SFX/ELECTRICBUZZ";
} // namespace

// Despite its name this is an elapsed time, not a moment. It is static because the static
// transition test reads it.
unsigned CWormStateFlyInvincible::m_startTime = 0;

bool CWormStateFlyInvincible::Init()
{
    m_checkFuncs.push_back(CheckChange2Normal);
    return true;
}

bool CWormStateFlyInvincible::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyInvincible::Enter(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    m_startTime = 0;
    if (AnimObject2D* shield = hero->m_pShield) {
        shield->m_visible = true;
        shield->SetAnimation(CFlyWorm::ANIM_SHIELD, -1, true);
    }
    hero->playSound(SHIELD_SOUND, true, false, false, -1);
    m_steering.Clear();
}

void CWormStateFlyInvincible::Exit(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    if (hero->m_pShield)
        hero->m_pShield->m_visible = false;
    hero->stopSound(SHIELD_SOUND);
}

void CWormStateFlyInvincible::Update(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    // Without a keyboard the whole update is skipped, the clock included, so that time does not
    // use up the shield.
    if (!CFlyWorm::GetKeyboard())
        return;
    m_steering.Step(hero);
    hero->UpdatePosAndSpeed();
    m_startTime += FrameIntervalTime();
    if (hero->m_pShield)
        hero->m_pShield->m_pos = vuz::core::vector3df(hero->m_pos.X, hero->m_pos.Y, 0.0f);
    // Arrival is recorded here, but the win and lose tests belong to Normal, so the finish flight
    // begins only after the shield has run out.
    CheckRaceFinish(hero);
}

CState* CWormStateFlyInvincible::CheckChange2Normal(CStateMachine*)
{
    // The limit itself still counts as shielded: with a duration of 5, a time of 5000 ms stays and
    // 5001 leaves.
    if (m_startTime <= static_cast<unsigned>(WORM_INVINCIBLE_DURATION) * 1000u)
        return nullptr;
    m_startTime = 0;
    return CWormStateFlyNormal::GetSingletonPtr();
}
