/*
 * Steers the ridden submarine, frame by frame. Update first settles whether it is docked, because
 * that decides between charging and losing time, and whether thrust or drag may act; the chosen
 * acceleration is set before CActorState::Update runs. Collisions come in separately through
 * CheckCollision, which replaces the velocity and may cost hull. The seats, the ticker and the
 * docked valve live on the submarine, since this state is a singleton and keeps nothing of its own
 * between frames.
 */
#include "ai/underwater/submarine/CSubmarineStateMove.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWormBase.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/submarine/CSubmarineStateDead.h"
#include "ai/underwater/submarine/CSubmarineStaticFunc.h"
#include "ai/underwater/valve/CValve.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

// Between sonar pings, ms.
const float SUBMARINE_SONAR_INTERVAL = 4000.0f;
// The camera aims ahead of the submarine by this share of its velocity, and
// this much above it, px.
const float CAMERA_LEAD = 0.05f;
const float CAMERA_RISE = 70.0f;
const float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// Takes v by value, so the caller's velocity keeps its length.
vuz::core::vector2df Normalised(vuz::core::vector2df v)
{
    v.normalize();
    return v;
}

float Length(const vuz::core::vector2df& v)
{
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}

void Ping(CSubmarine* submarine, float ms)
{
    // The pinging frame zeroes the timer without adding its own time. At 16 ms a frame, 250 frames
    // count up to 4000 and the next one pings.
    if (submarine->m_sonarTime >= SUBMARINE_SONAR_INTERVAL) {
        submarine->m_sonarTime = 0.0f;
        submarine->playSound("SFX/SONAR", true, false, false, 0);
    } else {
        submarine->m_sonarTime += ms;
    }
}

// A free valve that offered itself takes the submarine: it stops with its
// attack box centred on the charge point.
void Dock(CSubmarine* submarine)
{
    TQ_MESSAGE_PACK* pack = submarine->GetMsg(0, TQ_MESSAGE_TAG_VALVE, CValve::SUB_OFFER);
    CActor* sender = pack ? static_cast<CActor*>(pack->sender) : nullptr;
    CValve* valve = sender && sender->GetType() == TQ_MESSAGE_TAG_VALVE ? dynamic_cast<CValve*>(sender) : nullptr;
    if (!valve || !valve->IsAvaliable())
        return;
    submarine->m_pValve = valve;
    // The valve binds itself to the sender on this message and is no longer available afterwards,
    // so the check above has to come first.
    submarine->Post(valve, CSubmarine::SUB_DOCK, 0);
    submarine->SetV(0.0f, 0.0f);
    submarine->SetA(0.0f, 0.0f);
    const vuz::core::position2d<int> centre = submarine->GetAttackBox().getCenter();
    const vuz::core::vector2df point = valve->GetChargePoint();
    // The attack box is relative to the submarine, so its centre is subtracted: a charge point at
    // x 500 and a box centre at 20 put the submarine at 480.
    submarine->SetPosition(point.X - static_cast<float>(centre.X), point.Y - static_cast<float>(centre.Y), 0.0f);
}

// The ticker fills up to the valve's limit; full, the valve is let go and
// the submarine pushed off.
void Charge(CSubmarine* submarine, float ms)
{
    CValve* valve = submarine->m_pValve;
    submarine->m_ticker += ms * SUBMARINE_CHARGE_MULTIPLIER;
    // Seconds become ms: 60 gives 60000. An absent record's -1 gives -1000 and a 0 stays 0; both
    // fall below 1000 and take SUBMARINE_MAX_TICKER instead.
    float limit = static_cast<float>(valve->GetMaxChargeCount()) * 1000.0f;
    if (limit < 1000.0f)
        limit = SUBMARINE_MAX_TICKER;
    if (submarine->m_ticker < limit)
        return;
    // This also cuts down a ticker that was above the limit on arrival; such a submarine docks and
    // is let go in the same frame.
    submarine->m_ticker = limit;
    submarine->Post(valve, CSubmarine::SUB_CHARGED, 0);
    submarine->m_pValve = nullptr;
    submarine->SetV(SUBMARINE_CHARGE_END_SPEED_X, 0.0f);
}

// One axis of the collision box kept between the camera's edges; the speed
// out of the view turns back in.
void KeepWithin(float& pos, float& speed, float boxMin, float boxMax, float viewMin, float viewMax)
{
    // The box edges are relative to pos. With boxMin -30, pos 10 and viewMin 0 the edge lies at
    // -20, so pos becomes 30 and a speed of -50 becomes 50. A speed already pointing back into the
    // view is kept. If the box sticks out on both sides, the lower edge wins.
    if (boxMin + pos < viewMin) {
        pos += viewMin - (boxMin + pos);
        if (speed < 0.0f)
            speed = -speed;
    } else if (boxMax + pos > viewMax) {
        pos += viewMax - (boxMax + pos);
        if (speed > 0.0f)
            speed = -speed;
    }
}

void KeepInView(CSubmarine* submarine)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level || level->IsCameraFree())
        return;
    const vuz::core::rectf view = level->GetCameraRect();
    const vuz::core::rect<int> box = submarine->GetActorColBox();
    float x = submarine->m_pos.X;
    float y = submarine->m_pos.Y;
    vuz::core::vector2df v = submarine->GetV();
    KeepWithin(x, v.X, static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.LowerRightCorner.X),
               view.UpperLeftCorner.X, view.LowerRightCorner.X);
    KeepWithin(y, v.Y, static_cast<float>(box.UpperLeftCorner.Y), static_cast<float>(box.LowerRightCorner.Y),
               view.UpperLeftCorner.Y, view.LowerRightCorner.Y);
    submarine->SetPosition(x, y, 0.0f);
    submarine->SetV(v);
}

void Turn(CSubmarine* submarine, const Keyboard* keys, float angle, float ms)
{
    // At 90 degrees/s a frame of 20 ms turns the engine by 1.8 degrees. With both keys down, left
    // wins.
    const float turn = ms * SUBMARINE_ENGINE_ANGLE_INC / 1000.0f;
    if (keys->IsKeyDown(CSubmarine::KEY_TURN_LEFT))
        submarine->SetEngineAngle(angle - turn);
    else if (keys->IsKeyDown(CSubmarine::KEY_TURN_RIGHT))
        submarine->SetEngineAngle(angle + turn);
}

void Thrust(CSubmarine* submarine)
{
    const float a = submarine->GetEngineAngle() * DEG_TO_RAD;
    // y grows downwards, so angle 0 gives (0, -1), up, and 90 gives (1, 0), right. Drag is taken
    // off along the present velocity, not along the thrust.
    const vuz::core::vector2df direction = Normalised(vuz::core::vector2df(std::sin(a), -std::cos(a)));
    submarine->SetA(direction * SUBMARINE_ENGINE_ACC - Normalised(submarine->GetV()) * SUBMARINE_WATER_ACC);
}

// The water slows it: true when the drag of the frame would take more than
// the speed it has, and it stops.
bool StopsInTheWater(CSubmarine* submarine, float speed, float ms)
{
    const vuz::core::vector2df drag = Normalised(submarine->GetV()) * -SUBMARINE_WATER_ACC;
    // Without this stop the constant drag would push the submarine backwards. At a drag of 100
    // px/s^2 and a 20 ms frame it takes 2 px/s: a speed of 1.5 is set to zero, one of 3 goes on
    // braking.
    if (Length(drag) * ms / 1000.0f > speed) {
        submarine->SetV(0.0f, 0.0f);
        submarine->SetA(0.0f, 0.0f);
        return true;
    }
    submarine->SetA(drag);
    return false;
}

IActorLevel* Level()
{
    return IActorLevel::Current();
}

} // namespace

bool CSubmarineStateMove::Init()
{
    m_checkFuncs.push_back(CSubmarineStaticFunc::IsDead);
    m_checkFuncs.push_back(CSubmarineStaticFunc::IsWait);
    return true;
}

void CSubmarineStateMove::Enter(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    submarine->m_bUsed = true;
    // The limits hold for each axis by itself, so a diagonal speed can reach about 1.41 times
    // SUBMARINE_SPEED_MAX.
    submarine->m_vLimit =
        vuz::core::rect<float>(-SUBMARINE_SPEED_MAX, -SUBMARINE_SPEED_MAX, SUBMARINE_SPEED_MAX, SUBMARINE_SPEED_MAX);
    submarine->m_pValve = nullptr;
    // The first update pings.
    submarine->m_sonarTime = SUBMARINE_SONAR_INTERVAL;
    submarine->SetAnimation(CSubmarine::ANIM_HULL, 1, true);
    submarine->m_playing = false;
    if (IActorLevel* level = Level()) {
        level->SetCameraSightOffsetX(0.0f);
        level->StartSubmarineTicker(submarine);
        level->SetPadButtonMode(CSubmarine::PAD_MODE_RIDE);
    }
}

void CSubmarineStateMove::Update(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    const float ms = static_cast<float>(FrameIntervalTime());
    submarine->UpdateBubbleEffect();
    const Keyboard* keys = CWormBase::GetKeyboard();
    const float angle = submarine->GetEngineAngle();
    submarine->ShowDamage();
    Ping(submarine, ms);

    if (!submarine->m_pValve)
        Dock(submarine);
    // Read after Dock, so charging starts in the docking frame, and before Charge, which may let
    // the valve go. The frame that completes the charge therefore still counts as docked, and
    // neither thrust nor drag touches the push-off speed until the next update.
    const bool docked = submarine->m_pValve != nullptr;
    if (docked) {
        Charge(submarine, ms);
    } else {
        // Time is lost at rest too, because this comes before the early return further down.
        submarine->m_ticker -= ms;
        KeepInView(submarine);
    }

    if (keys)
        Turn(submarine, keys, angle, ms);
    if (keys && keys->IsKeyDown(CSubmarine::KEYS_THRUST)) {
        submarine->SetEngineFlame(true);
        // At a valve the key lights the flame and nothing more: neither Thrust nor the base update
        // runs.
        if (!docked) {
            Thrust(submarine);
            CActorState::Update(machine);
        }
    } else {
        if (!docked) {
            const float speed = Length(submarine->GetV());
            // At rest the riders and the camera stay as they are.
            if (speed == 0.0f)
                return;
            if (!StopsInTheWater(submarine, speed, ms))
                CActorState::Update(machine);
        }
        submarine->SetEngineFlame(false);
    }

    submarine->AdjustWormPostion();
    if (IActorLevel* level = Level())
        level->SetCameraTargetOffset(CAMERA_LEAD * submarine->GetV().X,
                                     CAMERA_LEAD * submarine->GetV().Y - CAMERA_RISE);
}

void CSubmarineStateMove::Exit(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    IActorLevel* level = Level();
    // On the way to Dead the riders stay seated and the camera keeps its offsets: Dead's Enter
    // still messages the seats, and its Exit resets the offsets.
    if (machine->m_nextState != CSubmarineStateDead::GetSingletonPtr()) {
        submarine->ReleaseAllWorms(CSubmarine::RIDE_END_ALIVE);
        if (level)
            level->ResetCameraOffsets();
    }
    submarine->SetEngineFlame(false);
    if (level) {
        level->EndSubmarineTicker(submarine);
        level->SetPadButtonMode(CSubmarine::PAD_MODE_NORMAL);
    }
}

bool CSubmarineStateMove::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return false;
    // Other actors neither bounce nor hurt it.
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    if (properties && properties->m_owner)
        return true;
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    const vuz::core::vector2df v = submarine->GetV();
    const vuz::core::vector2df u = Normalised(-v);
    const vuz::core::vector2df n = Normalised(vuz::core::vector2df(point->normal.x, point->normal.y));
    // d is the part of the reversed direction along the normal, c the part across it. With v (3,
    // 4) and n (0, -1), u is (-0.6, -0.8), d is 0.8 and c is 0.6; the result (0.6, -0.8) times the
    // speed 5 is (3, -4).
    const float d = u.X * n.X + u.Y * n.Y;
    const float c = n.Y * u.X - n.X * u.Y;
    // Mirrored at the surface: the normal part reversed, the speed kept.
    const vuz::core::vector2df bounced = vuz::core::vector2df(d * n.X - c * n.Y, d * n.Y + c * n.X) * Length(v);
    submarine->SetV(bounced);
    submarine->SetA(0.0f, 0.0f);
    // Box2D gives a negative separation while shapes overlap, so subtracting n * s moves the hull
    // out along the normal: n (0, -1) and s -2 take 2 off y.
    const float s = point->separation;
    submarine->SetPosition(submarine->m_pos.X - n.X * s, submarine->m_pos.Y - n.Y * s, 0.0f);
    submarine->AdjustWormPostion();

    const float change = Length(bounced - v);
    const float minimum = SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE;
    if (change > minimum) {
        submarine->SetHP(submarine->GetHP() - SUBMARINE_COLLISION_DAMAGE);
        // A head-on bounce changes the velocity by twice the speed, hence the factor 2. With a
        // maximum of 200 and a minimum of 50, changes above 200 sound hard, that is head-on hits
        // above 100 px/s. The damage is the same for both sounds.
        const bool hard = (change - minimum) / (2.0f * (SUBMARINE_SPEED_MAX - minimum)) > 0.5f;
        submarine->playSound(hard ? "SFX/GLASS2" : "SFX/GLASS1", true, false, false, 0);
    }
    return true;
}
