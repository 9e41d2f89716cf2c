/*
 * Lays the companion down and counts m_fallDownTime to zero. Enter sets the full time and stops
 * the movement; Update waits for the fall-over animation, then runs the clock, before the
 * framework's step.
 */
#include "ai/planet/companion/CWoffelGrovel.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"
#include "common/runtime/Root.h"

#include <algorithm>

bool CWoffelGrovel::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionGrovelToMove, CWoffelStaticFunc::ChangeFunctionGrovelToJump};
    return true;
}

void CWoffelGrovel::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    woffel->SetAnimation(CWoffel::ANIM_FALL_OVER, 1, true);
    woffel->SetFallDownTime(WOFFEL_FALL_DOWN_TIME);
    woffel->SetV(0.0f, 0.0f);
    // Clears the recorded attackers, so the hit that knocked it over is not left to be read again.
    woffel->CleanAttackerInfo();
    woffel->playSound("SFX/FIDO", true, false, false, 0);
}

void CWoffelGrovel::Update(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (woffel->m_curAnim == CWoffel::ANIM_FALL_OVER && woffel->HasEnded())
        woffel->SetAnimation(CWoffel::ANIM_LIE, -1, true);
    // The time runs only once it lies.
    if (woffel->m_curAnim == CWoffel::ANIM_LIE) {
        if (woffel->CheckAttack(WORM_ATTACK_SHOOT))
            woffel->SetFallDownTime(WOFFEL_FALL_DOWN_TIME);
        // Held at zero: with 10 left and a frame of 16 it becomes 0, not -6.
        woffel->SetFallDownTime(std::max(0.0f, woffel->m_fallDownTime - static_cast<float>(FrameIntervalTime())));
    }
    CActorState::Update(machine);
}
