/*
 * Decides when the companion changes state: a function tests a message, an attack, an animation or
 * a field and returns the next state's singleton, or null when its condition does not hold. The
 * functions keep nothing themselves; what they prepare is written to the CWoffel behind the
 * machine. Some act before they return, setting a speed, a position or a flag that the next state
 * finds on entry, so calling one is not a mere query.
 */
#include "ai/planet/companion/CWoffelStaticFunc.h"

#include "ai/framework/TQMessagePack.h"
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelBind.h"
#include "ai/planet/companion/CWoffelBye.h"
#include "ai/planet/companion/CWoffelChange.h"
#include "ai/planet/companion/CWoffelGrab.h"
#include "ai/planet/companion/CWoffelGrovel.h"
#include "ai/planet/companion/CWoffelHang.h"
#include "ai/planet/companion/CWoffelInit.h"
#include "ai/planet/companion/CWoffelJump.h"
#include "ai/planet/companion/CWoffelMove.h"

#include <cmath>

namespace {

const double DEG_TO_RAD = 0.017453292;
// A throw weaker than this upward is no throw.
const float MIN_THROW_VY = -200.0f;
// Where a burst plant lets it out, above the plant.
const float PLANT_EXIT_UP = 50.0f;

// Y grows downward, so a negative vy throws it up. Both seesaw transitions end here, and
// m_bLaunched tells their flight from a whip jump, which leaves speed and flags as they are.
CState* Launch(CWoffel* woffel, float vx, float vy)
{
    woffel->SetV(vx, vy);
    woffel->m_bGroundCheck = false;
    woffel->m_bLaunched = true;
    return CWoffelJump::GetSingletonPtr();
}

} // namespace

CState* CWoffelStaticFunc::ChangeFunctionToBye(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->GetMsg(TQ_MESSAGE_TAG_WOFFEL_DOOR, ANY_SUB) ? CWoffelBye::GetSingletonPtr()
                                                                                     : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionToHang(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->GetMsg(TQ_MESSAGE_TAG_MOVE_HOOK, CWoffel::SUB_HOOK_OFFER)
               ? CWoffelHang::GetSingletonPtr()
               : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionToBind(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->GetMsg(TQ_MESSAGE_TAG_PLANT, ANY_SUB) ? CWoffelBind::GetSingletonPtr()
                                                                               : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionToChange(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->CheckOutCamera() ? CWoffelChange::GetSingletonPtr() : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionToJump(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    // The whip is tested first: if a whip hit and a seesaw message come together, the whip jump
    // wins.
    if (woffel->CheckAttack(WORM_ATTACK_WHIP)) {
        woffel->playSound("SFX/YIPP", true, false, false, 0);
        return CWoffelJump::GetSingletonPtr();
    }
    // The angle and position read below belong to CSeesaw, so a sender of another type becomes
    // null and causes no jump.
    CSeesaw* seesaw = dynamic_cast<CSeesaw*>(CWoffel::SenderOf(woffel->GetMsg(TQ_MESSAGE_TAG_SEESAW, ANY_SUB)));
    if (!seesaw)
        return nullptr;
    const float angle = seesaw->m_woffelAngle;
    // An angle of 0 has a sine of 0 and would count as no throw below, so it gets a fixed spring
    // upward instead.
    if (angle == 0.0f)
        return Launch(woffel, WOFFEL_MOVE_SPEED_X, -WOFFEL_SPRING_SPEED_Y);
    // Only whole units count, on either side: -2.7 gives 2. Closer than 1 to position 0 the
    // strength is 0, and so is vy, which means no throw.
    const float strength = std::fabs(std::trunc(seesaw->m_woffelPos));
    const double radians = angle * DEG_TO_RAD;
    // With strength 2 at 30 degrees the sine is 0.5, so vy is minus one WOFFEL_SEESAW_SPEED_Y. It
    // throws if that is -200 or further below 0.
    const float vy = -(strength * WOFFEL_SEESAW_SPEED_Y) * static_cast<float>(std::sin(radians));
    if (vy > MIN_THROW_VY)
        return nullptr;
    // The walking speed is added to the sideways part, so even a steep throw, whose cosine is near
    // 0, carries it along.
    return Launch(woffel, strength * WOFFEL_SEESAW_SPEED_X * static_cast<float>(std::cos(radians)) + WOFFEL_MOVE_SPEED_X,
                  vy);
}

CState* CWoffelStaticFunc::ChangeFunctionToGrovel(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->CheckAttack(WORM_ATTACK_SHOOT) ? CWoffelGrovel::GetSingletonPtr() : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionInitToMove(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->m_bOnGround ? CWoffelMove::GetSingletonPtr() : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionJumpToMove(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    // HasEnded alone would also be true at the end of another animation, so the landing must be
    // the current one.
    return woffel->m_curAnim == CWoffel::ANIM_LAND && woffel->HasEnded() ? CWoffelMove::GetSingletonPtr() : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionGrovelToMove(CStateMachine* machine)
{
    return CWoffel::CastPointer(machine)->m_fallDownTime <= 0.0f ? CWoffelMove::GetSingletonPtr() : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionGrovelToJump(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (!woffel->GetMsg(TQ_MESSAGE_TAG_SEESAW, ANY_SUB))
        return nullptr;
    return Launch(woffel, WOFFEL_MOVE_SPEED_X, -WOFFEL_SPRING_SPEED_Y);
}

CState* CWoffelStaticFunc::ChangeFunctionHangToInit(CStateMachine* machine)
{
    // Without a holder, or with one that is not a CMoveHook, the cast gives null and it goes on
    // hanging.
    CMoveHook* hook = dynamic_cast<CMoveHook*>(CWoffel::CastPointer(machine)->m_pHolder);
    return hook && hook->m_phase == CMoveHook::PHASE_LEFT ? CWoffelInit::GetSingletonPtr() : nullptr;
}

CState* CWoffelStaticFunc::ChangeFunctionBindToChange(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    CActor* plant = woffel->m_pHolder;
    // The plant's burst animations.
    if (!plant || (plant->m_curAnim != 5 && plant->m_curAnim != 8))
        return nullptr;
    // Moved before the state changes, so CWoffelChange starts at the exit: a plant at Y 400 lets
    // it out at Y 350.
    woffel->SetPosition(plant->m_pos.X, plant->m_pos.Y - PLANT_EXIT_UP, 0.0f);
    return CWoffelChange::GetSingletonPtr();
}

CState* CWoffelStaticFunc::ChangeFunctionToGrab(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (!woffel->m_bGrabbed)
        return nullptr;
    // Stopped first, so the grab does not start with speed left from the state before.
    woffel->SetV(0.0f, 0.0f);
    return CWoffelGrab::GetSingletonPtr();
}

CState* CWoffelStaticFunc::ChangeFunctionGrabToInit(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    return woffel->m_curAnim == CWoffel::ANIM_DROP && woffel->HasEnded() ? CWoffelInit::GetSingletonPtr() : nullptr;
}
