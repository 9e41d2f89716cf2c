/*
 * Moves the wheel along its line and decides when it starts to fall. Each update first handles the
 * hero's message, then makes offers, then reads the line message, whose type selects Roll or Push.
 * Both work out a new speed and a distance, and MoveAlong turns these into a position and velocity
 * on the line. The speed is kept in the wheel between frames, because this state is one object
 * shared by all wheels.
 */
#include "ai/junkyard/wheel/CWheelStateWait.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/junkyard/wheel/CWheel.h"
#include "ai/junkyard/wheel/CWheelStateDrop.h"
#include "ai/junkyard/wheel/CWheelStaticFunc.h"
#include "common/runtime/Root.h"

#include <algorithm>

namespace {

// Slower than this, px/s, the wheel stands still.
const double STILL = 0.1;

} // namespace

bool CWheelStateWait::Init()
{
    m_checkFuncs.push_back(IsDrop);
    return true;
}

void CWheelStateWait::Enter(CStateMachine* machine)
{
    CWheel* wheel = CWheelStaticFunc::CastPointer(machine);
    wheel->m_playing = false;
    wheel->SetA(0.0f, 0.0f);
    wheel->SetV(0.0f, 0.0f);
    wheel->SetAnimation(CWheel::ANIM_ON_LINE, -1, true);
}

void CWheelStateWait::Exit(CStateMachine* machine)
{
    CWheel* wheel = CWheelStaticFunc::CastPointer(machine);
    // The hero must be told before the wheel falls away; SendDropNotify also frees the wheel.
    if (wheel->m_bIsHanded)
        wheel->SendDropNotify();
    // Update may have paused the animation on a standing wheel, so it is switched on again for the
    // next state.
    wheel->m_playing = true;
}

CState* CWheelStateWait::IsDrop(CStateMachine* machine)
{
    const TQ_MESSAGE_PACK* line = CWheelStaticFunc::CastPointer(machine)->GetMsg(TQ_MESSAGE_TAG_LINE, -1);
    return line && line->sub == CWheel::LINE_LEFT ? CWheelStateDrop::GetSingletonPtr() : nullptr;
}

void CWheelStateWait::Update(CStateMachine* machine)
{
    CWheel* wheel = CWheelStaticFunc::CastPointer(machine);
    // Milliseconds to seconds, to match speeds in px/s.
    const double dt = FrameIntervalTime() / 1000.0;
    const TQ_MESSAGE_PACK* hero = wheel->GetMsg(TQ_MESSAGE_TAG_WORM, -1);
    // Must come before the offers: a wheel taken in this frame is already marked as held, so it is
    // offered to nobody else.
    HearHero(wheel, hero);
    wheel->CheckAndSendHandNotify();

    const TQ_MESSAGE_PACK* line = wheel->GetMsg(TQ_MESSAGE_TAG_LINE, -1);
    // Without a message from a line it can move on, the wheel stays where it is.
    if (!line || (line->sub != CWheel::LINE_ROLLING && line->sub != CWheel::LINE_PUSH))
        return;
    // The vertical correction from the line physics is applied before the move along the line.
    wheel->SetPosition(wheel->m_pos.X, wheel->m_pos.Y + static_cast<float>(line->param1), 0.0f);
    if (line->sub == CWheel::LINE_ROLLING)
        Roll(machine, wheel, dt);
    else
        Push(machine, wheel, hero, dt);
}

void CWheelStateWait::HearHero(CWheel* wheel, const TQ_MESSAGE_PACK* hero)
{
    if (!hero)
        return;
    CActor* sender = static_cast<CActor*>(hero->sender);
    // Without a sender there is nobody to carry or to tell.
    if (hero->sub == CWheel::SUB_HANG_START && sender) {
        wheel->m_boundActor = sender;
        wheel->SetIsHanded(true, sender);
    } else if (hero->sub == CWheel::SUB_HANG_STOP && sender && sender == wheel->m_boundActor) {
        wheel->SetIsHanded(false, sender);
        wheel->m_boundActor = nullptr;
    }
}

void CWheelStateWait::Roll(CStateMachine* machine, CWheel* wheel, double dt)
{
    CLinePhysics* lines = CWheel::GetLines();
    const vuz::core::vector2df d = lines ? lines->GetCurLineDirection(wheel) : vuz::core::vector2df(0.0f, 0.0f);
    wheel->SetFace2(d.X < 0.0f);

    float s = wheel->m_speed;
    float accelerate = CWheel::WHEEL_AUTO_DECELERATE;
    if (wheel->m_bIsHanded) {
        // Taking hold starts the wheel at the minimum speed at once, which also lifts it over the
        // standing test below.
        s = std::max(s, CWheel::WHEEL_AUTO_SPEED_MIN);
        accelerate = CWheel::WHEEL_AUTO_ACCELERATE;
    }
    if (s <= STILL) {
        wheel->m_playing = false;
        wheel->SetV(0.0f, 0.0f);
        wheel->m_speed = s;
        return;
    }
    wheel->m_playing = true;
    // Held from rest with dt 0.02, minimum 60 and acceleration 200: s = 60, next = 64, and the
    // distance is the average speed times dt, 1.24 px. A wheel let go slows down, but the clamp
    // holds it at the minimum, so it rolls on.
    float next = static_cast<float>(s + accelerate * dt);
    if (next < CWheel::WHEEL_AUTO_SPEED_MIN)
        next = CWheel::WHEEL_AUTO_SPEED_MIN;
    else if (next > CWheel::WHEEL_AUTO_SPEED_MAX)
        next = CWheel::WHEEL_AUTO_SPEED_MAX;
    MoveAlong(machine, wheel, static_cast<float>((s + next) * 0.5 * dt), next);
    wheel->m_speed = next;
}

void CWheelStateWait::Push(CStateMachine* machine, CWheel* wheel, const TQ_MESSAGE_PACK* hero, double dt)
{
    const int sub = hero ? hero->sub : 0;
    float next;
    float distance;
    if (sub == CWheel::SUB_PUSH_LEFT || sub == CWheel::SUB_PUSH_RIGHT) {
        // Each push sets the speed outright.
        const bool right = sub == CWheel::SUB_PUSH_RIGHT;
        next = right ? CWheel::WHEEL_SPEED_X : -CWheel::WHEEL_SPEED_X;
        wheel->SetFace2(right);
        // A push has no ramp: 250 px/s over 0.02 s gives 5 px.
        distance = static_cast<float>(next * dt);
    } else {
        // Braking against the motion, to exactly 0 and never beyond.
        float s = wheel->m_speed;
        float accelerate = 0.0f;
        if (s < -STILL)
            accelerate = CWheel::WHEEL_ACCELERATE;
        else if (s > STILL)
            accelerate = -CWheel::WHEEL_ACCELERATE;
        else
            s = 0.0f;
        next = static_cast<float>(s + accelerate * dt);
        // Speed and braking have opposite signs until the speed passes zero. With dt 0.02 and
        // braking 300, 100 becomes 94 and stays; 4 would become -2, the product turns positive,
        // and the wheel stops. Zero braking lands here too.
        if (next * accelerate >= 0.0f)
            next = 0.0f;
        distance = static_cast<float>((next + wheel->m_speed) * dt * 0.5);
    }
    if (next > STILL || next < -STILL) {
        wheel->m_playing = true;
        MoveAlong(machine, wheel, distance, next);
    } else {
        wheel->m_playing = false;
        wheel->SetV(0.0f, 0.0f);
    }
    wheel->m_speed = next;
}

void CWheelStateWait::MoveAlong(CStateMachine* machine, CWheel* wheel, float distance, float speed)
{
    CLinePhysics* lines = CWheel::GetLines();
    vuz::core::position2df pos;
    vuz::core::vector2df dir;
    // Fails once the distance leads past the line's end, or when there is no line physics.
    if (lines && lines->GetPosition(pos, dir, wheel, distance, true, nullptr)) {
        wheel->SetPosition(pos.X, pos.Y, 0.0f);
        wheel->SetV(dir * speed);
        return;
    }
    const vuz::core::vector2df d = lines ? lines->GetCurLineDirection(wheel) : vuz::core::vector2df(0.0f, 0.0f);
    wheel->SetV(d * speed);
    // The qualified call runs the base update, which moves the wheel by its velocity; a plain
    // Update would enter this state's override again and recurse.
    GetSingletonPtr()->CActorState::Update(machine);
}
