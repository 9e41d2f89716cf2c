/*
 * Takes the companion through take-off, rise, fall and landing, or straight into the fall after a
 * seesaw launch. Update picks the animation from the vertical speed and the ground flag, and a
 * whip hit starts the rise again.
 */
#include "ai/planet/companion/CWoffelJump.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"

bool CWoffelJump::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionToBye, CWoffelStaticFunc::ChangeFunctionToHang,
                    CWoffelStaticFunc::ChangeFunctionToBind, CWoffelStaticFunc::ChangeFunctionToChange,
                    CWoffelStaticFunc::ChangeFunctionJumpToMove};
    return true;
}

void CWoffelJump::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (woffel->m_bLaunched)
        woffel->SetAnimation(CWoffel::ANIM_FALL, -1, true);
    else
        woffel->SetAnimation(CWoffel::ANIM_TAKE_OFF, 1, true);
    // Leaves the speed alone after a seesaw launch.
    woffel->ResetJumpSpeed();
    woffel->SetA(0.0f, WOFFEL_GRAVITY);
}

void CWoffelJump::Update(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (woffel->m_curAnim == CWoffel::ANIM_TAKE_OFF && woffel->HasEnded())
        woffel->SetAnimation(CWoffel::ANIM_RISE, -1, true);
    // Ground counts only from the top of the arc on, so the ground it leaves cannot end the jump.
    if (woffel->m_v.Y >= 0.0f) {
        woffel->m_bGroundCheck = true;
        if (woffel->m_curAnim == CWoffel::ANIM_RISE)
            woffel->SetAnimation(CWoffel::ANIM_FALL, -1, true);
    }
    if (woffel->m_bOnGround && woffel->m_curAnim == CWoffel::ANIM_FALL) {
        woffel->playSound("SFX/FALL", true, false, false, 0);
        woffel->SetAnimation(CWoffel::ANIM_LAND, 1, true);
        woffel->SetV(0.0f, 0.0f);
    }
    // Tested after the landing, so a hit in the landing frame replaces the landing animation with
    // a new rise.
    if (woffel->CheckAttack(WORM_ATTACK_WHIP)) {
        woffel->playSound("SFX/YIPP", true, false, false, 0);
        woffel->SetAnimation(CWoffel::ANIM_RISE, -1, true);
        woffel->ResetJumpSpeed();
    }
    CActorState::Update(machine);
}
