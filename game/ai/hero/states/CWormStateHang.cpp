/*
 * Holds the hero by the hand to a pulley or a line and moves him with it. On a pulley he follows
 * the bound actor's position; on a line UpdateSlope turns the held keys into speed and pose, and
 * the line physics turns that speed into a position. m_bHanging tells Enter whether the hold is
 * new or resumed, which works because Exit keeps the hand for shooting and being hurt.
 */
#include "ai/hero/states/CWormStateHang.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

const int ANIM_GRAB = 42;
const int ANIM_HANG = 43;
const int ANIM_HAND_OVER_HAND = 54;
const int ANIM_LOOK_UP = 55;

bool IsOnPulley(const CWorm* hero)
{
    return hero->m_boundActor && hero->m_boundActor->GetType() == TQ_MESSAGE_TAG_WHEEL;
}

} // namespace

bool CWormStateHang::Init()
{
    m_stateId = 12;
    m_checkFuncs = {CWormStaticFunc::IsDead,         CWormStaticFunc::IsBindHurt,     CWormStaticFunc::IsHurt,
                    CWormStaticFunc::IsFallWhenHand, CWormStaticFunc::IsJumpWhenHand, CWormStaticFunc::IsBlown,
                    CWormStaticFunc::IsShoot,        CWormStaticFunc::IsExitLevel};
    return true;
}

void CWormStateHang::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (!hero->m_bHanging) {
        hero->StartHand();
        hero->SetAnimation(ANIM_GRAB, 1, true);
        // A key held while taking hold moves the hero only from the next frame.
        if (Keyboard* keys = CWormBase::GetKeyboard())
            keys->ClearAllKeys();
    } else {
        // Back from shooting or being hurt, the hand still holds.
        hero->SetAnimation(ANIM_HANG, -1, true);
    }
    hero->SetA(0.0f, 0.0f);
    hero->SetV(0.0f, 0.0f);
}

void CWormStateHang::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_curAnim == ANIM_GRAB && hero->HasEnded())
        hero->SetAnimation(ANIM_HANG, -1, true);
    if (IsOnPulley(hero)) {
        // The pulley carries the hero: the hand follows it.
        hero->HandInPosition(hero->m_boundActor->m_pos.X, hero->m_boundActor->m_pos.Y);
        if (CWormBase::WasKeyPressed(GAME_KEY_LEFT))
            hero->SetFace2(false);
        else if (CWormBase::WasKeyPressed(GAME_KEY_RIGHT))
            hero->SetFace2(true);
        // Skips the slope keys and the base update, so this state moves him by the pulley alone.
        return;
    }
    UpdateSlope(hero);
}

void CWormStateHang::UpdateSlope(CWorm* hero)
{
    if (!CWormBase::GetKeyboard())
        return;
    const float speed = static_cast<float>(WORM_HANG_SPEED_X);
    // Left wins over right, and either wins over up, when several are held.
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
        hero->SetV(-speed, 0.0f);
        hero->SetAnimation(ANIM_HAND_OVER_HAND, -1, false);
        hero->SetFace2(false);
    } else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
        hero->SetV(speed, 0.0f);
        hero->SetAnimation(ANIM_HAND_OVER_HAND, -1, false);
        hero->SetFace2(true);
    } else if (CWormBase::IsKeyHeld(GAME_KEY_UP)) {
        hero->SetV(0.0f, 0.0f);
        if (hero->m_curAnim != ANIM_LOOK_UP)
            hero->SetAnimation(ANIM_LOOK_UP, 1, false);
    } else {
        hero->SetV(0.0f, 0.0f);
        // Idle hands let the grab play out; its end turns it into the idle loop.
        if (hero->m_curAnim != ANIM_GRAB || hero->HasEnded())
            hero->SetAnimation(ANIM_HANG, -1, false);
    }

    // Without this frame's word from the line physics the hand stays put.
    if (!hero->GetFirstMsg(TQ_MESSAGE_TAG_LINE, SUB_HANG_LINE))
        return;
    // Truncation drops the fraction toward zero, so both directions step alike: at speed 150 and a
    // 33 ms frame, 4.95 becomes 4 and -4.95 becomes -4, where rounding down would give -5.
    const float along = std::trunc(hero->GetV().X * static_cast<float>(FrameIntervalTime()) / 1000.0f);
    IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr;
    vuz::core::position2df at;
    vuz::core::vector2df direction;
    // The line physics gives the new place for this step; with no level, no line physics or no
    // position found, the base update runs instead.
    if (lines && lines->GetPosition(at, direction, hero, along, true, nullptr))
        hero->SetPosition(at.X, at.Y, 0.0f);
    else
        CActorState::Update(hero);
}

// Decides by m_nextState, so the machine must have set it before calling this.
void CWormStateHang::Exit(CStateMachine* machine)
{
    // Shooting and being hurt keep the hand where it is.
    CState* next = machine->m_nextState;
    if (next != CWormStateHurt::GetSingletonPtr() && next != CWormStateShoot::GetSingletonPtr())
        CWorm::CastPointer(machine)->StopHand();
}

// Refused on a pulley, which carries him about, and while the vertical speed is above FALLING; an
// actor that is not a CWorm gets false too.
bool CWormStateHang::CanCreateCheckPoint(CActor* hero)
{
    const CWorm* worm = dynamic_cast<CWorm*>(hero);
    if (!worm || IsOnPulley(worm))
        return false;
    return worm->m_v.Y <= FALLING;
}
