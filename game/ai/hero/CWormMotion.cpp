// The hero's movement services: its states call these instead of computing
// motion themselves. Each sets the velocity and acceleration that the
// actor's own integration then applies.

#include "ai/hero/CWorm.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IWindFan.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/draw2d/AnimObject2D.h"

#include <cmath>

namespace {

const int SUB_LINE_LEFT = 2;
const int SUB_LINE_HANG = 4;
const int SUB_PULLEY_TAKE = 1;
const int SUB_PULLEY_LEAVE = 2;
const int SUB_PULLEY_PUSH_LEFT = 4;
const int SUB_PULLEY_PUSH_RIGHT = 8;
// A shot's aim this close to vertical pushes nothing.
const float PULLEY_PUSH_AIM = 0.01f;

// Animations.
const int ANIM_STAND = 4;
const int ANIM_JUMP = 6;
const int ANIM_GLIDE = 67;
const int ANIM_ROLL_UP = 89;
const int ANIM_LAUNCHED = 91;
const int ANIM_BARE_LAUNCH_FALL = 92;
const int CUT_UPPER_ANIM = 0;
const int CUT_LOWER_ANIM = 2;

const int GROUND_SLIDE = 8;
// Combined with GROUND_SLIDE this gives the mask 8 | 32 = 40, and UpdateOnSlideGround asks for
// both bits at once before it picks the slide animation for a moving hero.
const int GROUND_SLIDE_DOWN = 32;

// Below this size a carried speed counts as zero, which keeps float residue from choosing a
// steering direction in JumpSteer.
const float NO_CARRY = 0.001f;
const float FAST_SLIDE_MAX_CARRY = 2000.0f;
const float FAN_SPEED_LIMIT = 1200.0f;
// A fan too weak to tell its own strength blows with these, px/s^2.
const float WEAK_FAN_SIDE = 3000.0f;
const float WEAK_FAN_UP = 4200.0f;
const float WEAK_FAN = 0.1f;
// What the keys add in the wind, px/s^2.
const float WIND_STEER_X = 1500.0f;
const float WIND_STEER_Y = 1000.0f;
// Speed of the cut halves, px/s, and how fast they stop drifting apart, px/s^2.
const float CUT_SPEED_X = 500.0f;
const float CUT_SPEED_Y = -500.0f;
const float CUT_DRAG_X = 600.0f;
// Below the view's bottom by this much, the halves are gone, px.
const float CUT_GONE_BELOW = 600.0f;

const char* const CUT_SPRITE = "data/2d/qel_hurt_05.bsprite";
const char* const ROLL_UP_SOUND = "SFX/FAN";
const char* const GLIDE_SOUND = "SFX/HELICOPTER";
const char* const TUBE_SOUND = "SFX/TUBE";

// A trigger's launch speed when it gives an upward one, else the hero's own.
template <class TRIGGER>
float LaunchSpeed(CWorm& hero, TQ_MESSAGE_TAG tag)
{
    // With ANY_SUB the first message of this tag decides, whatever its sub. No message, or a
    // sender that is not a TRIGGER, leaves launcher null and so falls through to the hero's
    // default.
    TQ_MESSAGE_PACK* pack = hero.GetFirstMsg(tag, ANY_SUB);
    const CTrigger* trigger = pack ? static_cast<const CTrigger*>(pack->sender) : nullptr;
    const TRIGGER* launcher = dynamic_cast<const TRIGGER*>(trigger);
    // Y grows downwards, so an upward speed is negative: m_speed -900 is used as it is, while 0 or
    // 300 gives the default.
    if (launcher && launcher->m_speed < 0)
        return static_cast<float>(launcher->m_speed);
    return static_cast<float>(WORM_SUPER_JUMP_SPEED_Y);
}

// The hero appears as the pack's sender, so the target can tell who took, left or pushed it. Sub
// values are shared with the messages coming the other way; the tag tells the two directions
// apart.
void SendToSender(CWorm& hero, CActor* target, int sub)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_WORM;
    pack.sub = sub;
    pack.sender = static_cast<CActor*>(&hero);
    hero.SendMsg(target, pack);
}

// The carry speed decays at `decay` px/s^2 down to 0 and never past it,
// while the steering bound grows.
void DecayCarry(CWorm& hero, float decay, float dt)
{
    // JumpSteer passes 0 when nothing is carried. Returning here keeps the steering bound from
    // growing on a jump that has no carry to lose.
    if (decay == 0.0f)
        return;
    // The bound has no ceiling here; JumpSteer caps it with the jump's own steering speed when it
    // uses it.
    hero.m_speedOffsetLimit += dt * WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A;
    const float carry = hero.m_carrySpeedX;
    const float next = carry + decay * dt;
    // A product of 0 or less means the step reached or crossed zero. Carry 10 with decay -600 over
    // 0.02 s gives -2, so the carry ends at 0 rather than pulling the hero back, and the bound
    // returns to its default.
    if (next * carry <= 0.0f) {
        hero.m_carrySpeedX = 0.0f;
        hero.m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
    } else {
        hero.m_carrySpeedX = next;
    }
}

// The bounce rules: keys push by a fixed step, letting go slows the fall's
// sideways speed to 0.
float BounceSteer(CWorm& hero, float vx, float vy)
{
    // Both steps apply once per call and are not scaled by the frame time.
    const float inc = static_cast<float>(WORM_BOUNCE_SPEED_INC_X);
    const float dec = static_cast<float>(WORM_BOUNCE_SPEED_DEC_X);
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
        hero.SetFace2(false);
        vx -= inc;
    } else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
        hero.SetFace2(true);
        vx += inc;
    } else if (vy >= 0.0f) {
        // The code counts on dec being negative: it is added to a rightward speed and subtracted
        // from a leftward one. With dec = -30, vx 50 becomes 20 and then 0, held there by fmax; vx
        // -50 becomes -20 and then 0.
        vx = vx > 0.0f ? std::fmax(vx + dec, 0.0f) : std::fmin(vx - dec, 0.0f);
    }
    const float most = static_cast<float>(WORM_BOUNCE_SPEED_X_MAX);
    return vx > most ? most : (vx < -most ? -most : vx);
}

// A normal jump: the carried speed plus the steering, whose bound grows as
// the carry decays. Returns the x acceleration.
float JumpSteer(CWorm& hero, float& vx, float dt)
{
    // Bare outranks the run jump, so a bare hero gets the bare speed even with HERO_FLAG_RUN_JUMP
    // set.
    float s = static_cast<float>(WORM_JUMP_SPEED_X);
    if (hero.m_bBare)
        s = static_cast<float>(WORM_BARE_JUMP_SPEED_X);
    else if (hero.IsFlagSet(HERO_FLAG_RUN_JUMP))
        s = static_cast<float>(WORM_RUN_JUMP_SPEED_X);
    IActorLevel* level = IActorLevel::Current();
    const float steer = s + (level ? level->GetWormJumpSpeedModifier() : 0.0f);
    // Soon after take-off the growing bound is the smaller value and limits the control; later the
    // steering speed takes over.
    const float lim = std::fmin(hero.m_speedOffsetLimit, steer);
    const float c = hero.m_carrySpeedX;
    const float growth = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A;
    float decay = 0.0f;
    float ax = 0.0f;
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
        hero.SetFace2(false);
        // The speed is rebuilt from carry and bound each frame, not added to the old one. With
        // carry 300 and bound 100, holding left gives 200, so the hero still drifts right until
        // the carry has decayed.
        vx = c - lim;
        if (c > NO_CARRY) {
            // Steering against the carry burns it at the fast rate, steering along it at the slow
            // rate, and no key at the normal rate.
            decay = -WORM_JUMP_LINEAR_ADJUST_AX_FAST;
            // Here vx is carry minus bound. The carry falls while the bound grows, so both changes
            // push the speed left and the acceleration is their sum.
            ax = decay - growth;
        } else if (c < -NO_CARRY) {
            decay = WORM_JUMP_LINEAR_ADJUST_AX_SLOW;
            ax = decay + growth;
        }
    } else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
        hero.SetFace2(true);
        vx = c + lim;
        if (c < -NO_CARRY) {
            decay = WORM_JUMP_LINEAR_ADJUST_AX_FAST;
            ax = decay + growth;
        } else if (c > NO_CARRY) {
            decay = -WORM_JUMP_LINEAR_ADJUST_AX_SLOW;
            ax = decay - growth;
        }
    } else {
        vx = c;
        if (c > NO_CARRY)
            decay = ax = -WORM_JUMP_LINEAR_ADJUST_AX_NORMAL;
        else if (c < -NO_CARRY)
            decay = ax = WORM_JUMP_LINEAR_ADJUST_AX_NORMAL;
    }
    // The decay comes after vx was built from the old carry, so the new values first show in the
    // next frame's speed.
    DecayCarry(hero, decay, dt);
    return ax;
}

} // namespace

// The frame interval is in milliseconds while the jump rates are per second: 20 ms gives 0.02.
float FrameSeconds() { return static_cast<float>(FrameIntervalTime()) / 1000.0f; }

// Works on local copies of the velocity and acceleration and commits them at the end. The vertical
// part picks one case from a chain in which earlier ones win: a roll-up in progress, touching a
// roll-up, a super jump, a chunk launch, a glide in progress, starting a glide. The horizontal
// part then steers by the bounce rules or the carried speed. With vertical false, vy and the y
// acceleration pass through unchanged.
void CWorm::UpdateInTheAir(bool vertical, bool canGlide)
{
    float vx = m_v.X;
    float vy = m_v.Y;
    float ay = m_a.Y;
    bool steer = true;
    bool superJump = false;
    bool launched = false;
    if (vertical) {
        if (vy > 0.0f)
            CleanFlag(static_cast<ACTOR_FLAG>(HERO_FLAG_LAUNCH));
        ay = static_cast<float>(WORM_G);
        // Letting go of jump on the way up makes a short hop.
        if (CWormBase::WasKeyReleased(GAME_KEY_JUMP) && m_bJumpKeyHeld) {
            m_bJumpKeyHeld = false;
            vy *= 0.5f;
        }
        // This test must precede the contact test below. The hero may still touch the trigger
        // while the animation plays, and would otherwise be caught and restarted each frame
        // instead of being launched at its end.
        if (m_curAnim == ANIM_ROLL_UP) {
            if (HasEnded()) {
                SetAnimation(ANIM_LAUNCHED, 1, true);
                vy = LaunchSpeed<CTriggerRollUp>(*this, TQ_MESSAGE_TAG_ROLL_UP);
                launched = true;
            } else {
                ay = 0.0f;
                steer = false;
            }
        } else if (CWormStaticFunc::IsOnRollUp(this)) {
            TQ_MESSAGE_PACK* pack = GetFirstMsg(TQ_MESSAGE_TAG_ROLL_UP, ANY_SUB);
            const CTrigger* trigger = static_cast<const CTrigger*>(pack->sender);
            const vuz::core::rect<int>& box = trigger->m_rect;
            // The hero snaps to the middle of the trigger's box, in whole pixels: edges 101 and
            // 200 give 150.
            SetPosition(static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2),
                        static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2), 0.0f);
            SetAnimation(ANIM_ROLL_UP, 1, true);
            playSound(ROLL_UP_SOUND, false, false, false, 0);
            // Drops the carried speed, so that the launch does not resume the drift the hero
            // arrived with.
            EndJumpSpeedLinearAdjust();
            ay = 0.0f;
            m_bJumpKeyHeld = false;
            steer = false;
        } else if (CWormStaticFunc::IsOnSuperJump(this)) {
            vx = 0.0f;
            vy = LaunchSpeed<CTriggerSuperJump>(*this, TQ_MESSAGE_TAG_SUPER_JUMP);
            EndJumpSpeedLinearAdjust();
            m_bJumpKeyHeld = false;
            if (m_curAnim == ANIM_GLIDE)
                SetAnimation(ANIM_JUMP, 1, true);
            else if (m_curAnim == ANIM_BARE_LAUNCH_FALL)
                SetAnimation(ANIM_LAUNCHED, 1, true);
            superJump = true;
        } else if (TQ_MESSAGE_PACK* chunk = GetFirstMsg(TQ_MESSAGE_TAG_CHUNK, SUB_CHUNK_LAUNCH)) {
            // param1 is the height the launch starts from; X stays as it was.
            SetPosition(m_pos.X, static_cast<float>(chunk->param1), 0.0f);
            SetFlag(HERO_FLAG_LAUNCH);
            m_bJumpKeyHeld = false;
            SetAnimation(ANIM_JUMP, 1, true);
            // Holding jump at the moment of the launch picks the fast speed, otherwise the normal
            // one.
            vy = static_cast<float>(CWormBase::IsKeyHeld(GAME_KEY_JUMP) ? WORM_SUPER_JUMP_SPEED_Y_FAST : WORM_SUPER_JUMP_SPEED_Y_NORMAL);
        } else if (m_curAnim == ANIM_GLIDE) {
            // The glide replaces gravity with a fixed vertical speed, set again each frame, so the
            // hero neither speeds up nor slows down while it lasts.
            ay = 0.0f;
            vy = WORM_HELICOPTER_SPEED_Y;
            // Each pass of the glide needs the key still held at its end.
            if (HasEnded()) {
                if (CWormBase::IsKeyHeld(GAME_KEY_JUMP)) {
                    SetAnimation(ANIM_GLIDE, 1, true);
                } else {
                    SetAnimation(ANIM_JUMP, 1, true);
                    // Gravity returns in the same frame the glide stops; the glide's speed is the
                    // starting point of the fall.
                    ay = static_cast<float>(WORM_G);
                }
            }
            playSound(GLIDE_SOUND, true, false, false, 0);
        } else if (canGlide && !m_bBare && vy > WORM_HELICOPTER_START_SPEED_Y && CWormBase::IsKeyHeld(GAME_KEY_JUMP)) {
            SetAnimation(ANIM_GLIDE, 1, true);
            ay = 0.0f;
            vy = WORM_HELICOPTER_SPEED_Y;
        }
        if (m_bBare
            && ((m_curAnim == ANIM_LAUNCHED && vy > 0.0f) || vy >= -static_cast<float>(WORM_BARE_JUMP_SPEED_Y)
                || vy >= static_cast<float>(WORM_MAX_FALL_SPEED_Y)))
            SetAnimation(ANIM_BARE_LAUNCH_FALL, -1, false);
        // m_bSuperJumpSound holds the previous frame's contact. The super jump sound therefore
        // plays once, in the first frame off the trigger, however many frames the contact lasted;
        // a roll-up launch plays it at once.
        if ((m_bSuperJumpSound && !superJump) || launched)
            playSound(TUBE_SOUND, false, false, false, 0);
        m_bSuperJumpSound = superJump;
    }

    float ax = 0.0f;
    if (std::fabs(m_carrySpeedX) < NO_CARRY) {
        m_carrySpeedX = 0.0f;
        m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
        // JumpSteer sets vx anew anyway, so this stop matters to the paths that keep the old
        // speed, such as the bounce rules.
        if (CWormBase::WasKeyReleased(GAME_KEY_LEFT | GAME_KEY_RIGHT))
            vx = 0.0f;
    }
    if (steer) {
        // On a super jump the keys turn the hero but do not move it: vx stays at the 0 set above
        // and no x acceleration is given.
        if (superJump) {
            if (CWormBase::IsKeyHeld(GAME_KEY_LEFT))
                SetFace2(false);
            else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT))
                SetFace2(true);
        } else if (IsFlagSet(static_cast<ACTOR_FLAG>(HERO_FLAG_BOUNCE))) {
            vx = BounceSteer(*this, vx, vy);
        } else {
            ax = JumpSteer(*this, vx, FrameSeconds());
        }
    }
    SetV(vx, vy);
    SetA(ax, ay);
}

// Sets up the carry that JumpSteer spends during the jump. With useSaved it resumes the pair
// stored by EndJumpSpeedLinearAdjust or EndFastSlide; otherwise it derives one from the current x
// speed, so m_v must already hold the take-off speed.
void CWorm::StartJumpSpeedLinearAdjust(bool useSaved)
{
    if (useSaved) {
        m_carrySpeedX = m_savedCarrySpeedX;
        m_speedOffsetLimit = m_savedSpeedOffsetLimit;
        return;
    }
    m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
    const float vx = m_v.X;
    float carry = 0.0f;
    // The constant is applied in the direction of travel, so left and right mirror each other.
    // Were it -100, a take-off at 250 would carry 150, while one at 60 would give -40 and be
    // dropped below.
    if (vx > 0.0f)
        carry = vx + WORM_JUMP_CENTER_SPEED_CONSTANT;
    else if (vx < 0.0f)
        carry = vx - WORM_JUMP_CENTER_SPEED_CONSTANT;
    // A take-off speed turned round by the constant carries nothing.
    if (carry * vx <= 0.0f)
        carry = 0.0f;
    else
        m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START;
    m_carrySpeedX = carry;
}

// Stores carry and bound before clearing them, so StartJumpSpeedLinearAdjust(true) can resume
// them. Calling this twice in a row stores the cleared values over the useful ones.
void CWorm::EndJumpSpeedLinearAdjust()
{
    m_savedCarrySpeedX = m_carrySpeedX;
    m_savedSpeedOffsetLimit = m_speedOffsetLimit;
    m_carrySpeedX = 0.0f;
    m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
    m_a.X = 0.0f;
}

// Turns the saved slide speed into a jump. It reads m_fastSlideAccel, which UpdateFastSlide clears
// at its end, so the slope's value must have been set again by then for the boost to apply.
void CWorm::JumpOnFastSlideGround()
{
    if (!IsFlagSet(static_cast<ACTOR_FLAG>(HERO_FLAG_FALL))) {
        const bool fromStill = std::fabs(m_savedCarrySpeedX) < 0.01f && std::fabs(m_fastSlideAccel) >= 0.01f;
        // The boost needs a hero at rest on a slope, or a saved speed in the slope's direction.
        // Saved -50 with acceleration -300 gives a positive product, so the hero leaves leftwards
        // at the fast speed; opposite signs keep the saved carry as it is.
        if (fromStill || m_savedCarrySpeedX * m_fastSlideAccel > 0.1f) {
            m_savedCarrySpeedX = m_fastSlideAccel < 0.0f ? -WORM_JUMP_SLIDE_FAST_SPEED_X : WORM_JUMP_SLIDE_FAST_SPEED_X;
            m_savedSpeedOffsetLimit = WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT;
            SetV(m_savedCarrySpeedX, WORM_JUMP_SLIDE_FAST_SPEED_Y);
        }
    }
    StartJumpSpeedLinearAdjust(true);
}

// Writes the carry directly along with the velocity. JumpSteer rebuilds vx from the carry, so
// setting the velocity alone would lose the leaving speed on the next steered frame.
void CWorm::StartSwingEnd(bool fast, bool right)
{
    const float x = right ? WORM_SWING_LEAVING_SPEED_X : -WORM_SWING_LEAVING_SPEED_X;
    m_carrySpeedX = x;
    m_speedOffsetLimit = WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT;
    SetV(x, fast ? WORM_SWING_LEAVING_SPEED_Y_FAST : WORM_SWING_LEAVING_SPEED_Y_NORMAL);
}

void CWorm::StartFastSlide(bool keepSaved)
{
    m_carrySpeedX = keepSaved ? m_savedCarrySpeedX : 0.0f;
    m_speedOffsetLimit = WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
    m_bFastSlide = true;
}

// Moves the hero along m_fastSlideDir at the carried speed plus or minus the keys' share.
// Direction and acceleration serve one call: both are cleared at the end, so they must be set
// again before the next. If both keys are given, left wins.
void CWorm::UpdateFastSlide(bool left, bool right, float dt)
{
    const float a = m_fastSlideAccel;
    const float run = static_cast<float>(m_bBare ? WORM_BARE_MOVE_SPEED : WORM_RUN_SPEED);
    const float runA = m_bBare ? WORM_BARE_SLIDE_FAST_RUN_A : WORM_SLIDE_FAST_RUN_A;
    const float lim = std::fmin(m_speedOffsetLimit, run);
    const bool sloped = std::fabs(a) > 0.01f;
    float acc = a;
    float speed = m_carrySpeedX;
    if (left) {
        acc = sloped ? a - runA : a;
        speed = m_carrySpeedX - lim;
        SetFace2(false);
    } else if (right) {
        acc = sloped ? a + runA : a;
        speed = m_carrySpeedX + lim;
        SetFace2(true);
    }
    const vuz::core::vector2df dir = m_fastSlideDir;
    // A cleared direction means no slide surface this frame; velocity, acceleration and carry then
    // stay untouched.
    if (dir.X * dir.X + dir.Y * dir.Y > 0.1f) {
        m_speedOffsetLimit += dt * WORM_SLIDE_FAST_OFFSET_LIMIT_A;
        const float next = m_carrySpeedX + acc * dt;
        // The test is strict, unlike the one in DecayCarry, so a carry of 0 can build up from
        // rest. A real change of sign stops at 0 for one frame and resets the bound.
        if (next * m_carrySpeedX < 0.0f) {
            m_carrySpeedX = 0.0f;
            m_speedOffsetLimit = WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
        } else {
            m_carrySpeedX = std::fmax(-FAST_SLIDE_MAX_CARRY, std::fmin(next, FAST_SLIDE_MAX_CARRY));
        }
        SetV(speed * dir.X, speed * dir.Y);
        SetA(acc * dir.X, static_cast<float>(WORM_G) + acc * dir.Y);
    }
    m_fastSlideAccel = 0.0f;
    m_fastSlideDir = vuz::core::vector2df(0.0f, 0.0f);
}

void CWorm::EndFastSlide(bool keep)
{
    // The save must come before the reset below, or the slide's speed would be lost to the jump
    // that follows.
    m_savedCarrySpeedX = m_carrySpeedX;
    m_savedSpeedOffsetLimit = m_speedOffsetLimit;
    if (m_bFastSlide) {
        m_bFastSlide = false;
        m_carrySpeedX = 0.0f;
        m_speedOffsetLimit = WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT;
        SetA(0.0f, static_cast<float>(WORM_G));
    }
    if (keep) {
        m_savedCarrySpeedX = m_carrySpeedX;
        m_savedSpeedOffsetLimit = m_speedOffsetLimit;
    }
}

bool CWorm::CanLoadFastSlideBuffer()
{
    return std::fabs(m_savedCarrySpeedX) > 0.01f;
}

// Here dt is in seconds and m_slideTime in milliseconds, hence the factor 1000. Moving drains that
// timer and standing fills it; the timer decides when an idle hero begins to slide. If both keys
// are given, right wins.
void CWorm::UpdateOnSlideGround(bool left, bool right, float dt, bool setAnim)
{
    const float run = static_cast<float>(WORM_RUN_SPEED);
    const float accel = WORM_SLIDE_GROUND_RUN_ACCELERATE;
    const float tx = m_slopeDir.X;
    const float ty = m_slopeDir.Y;
    // Seen a slope this frame: (0, 1) is none.
    const bool sloped = ty < 0.99f;
    const bool slideAndSlope = (m_groundFlags & (GROUND_SLIDE | GROUND_SLIDE_DOWN)) == (GROUND_SLIDE | GROUND_SLIDE_DOWN);
    float vx = m_v.X;
    float vy = m_v.Y;
    int anim = ANIM_RUN;
    if (left || right) {
        AddSlideTime(-1000.0f * dt);
        const float sign = right ? 1.0f : -1.0f;
        // Up the slope's way, or down it, on a Slide box too.
        const bool diagonal = (vy < 0.0f && vx * sign < 0.0f) || (vy > 0.0f && vx * sign > 0.0f);
        anim = slideAndSlope && diagonal ? ANIM_SLIDE : ANIM_RUN;
        SetFace2(right);
        if (sloped) {
            if (tx * sign > 0.0f) {
                // Downhill: along the slope at the running speed.
                vx = sign * run;
                // The x speed is the full running speed and vy follows from the slope's ratio.
                // With slope (0.8, 0.6) and run 400 the hero moves at (400, 300), which keeps it
                // on the surface instead of stepping off it.
                vy = ty * run / std::fabs(tx);
            } else if (vx * sign < 0.0f) {
                // Turning round: brake first, then run.
                vx += sign * dt * accel;
                if (vx * sign <= 0.0f) {
                    vy = 0.0f;
                } else {
                    vx = sign * run;
                    vy = 0.0f;
                }
            } else {
                vx = sign * run;
                vy = 0.0f;
            }
        } else if (vx * sign < run) {
            // On the flat the hero speeds up gradually and is capped at the running speed. A hero
            // already faster than that keeps its speed, since the outer test skips it.
            vx += sign * dt * accel;
            if (vx * sign > run)
                vx = sign * run;
        }
    } else {
        AddSlideTime(1000.0f * dt);
        if (!(m_groundFlags & GROUND_SLIDE)) {
            anim = ANIM_STAND;
        } else {
            anim = ANIM_SLIDE;
            // The sign of vx * vy tells which way the slope falls, whether the hero moves up or
            // down it, so it faces downhill. This must run before the speeds are zeroed below.
            if (vx * vy < 0.0f)
                SetFace2(false);
            else if (vx * vy > 0.0f)
                SetFace2(true);
        }
        if (vy < 0.0f)
            vx = vy = 0.0f;
        // A hero that stops on the slope stands a while before it slides.
        if (m_slideTime < WORM_SLIDE_PAUSE_SLIDE_TIME && vy < WORM_SLIDE_PAUSE_MAX_SPEED_Y)
            vx = vy = 0.0f;
        else
            AddSlideTime(WORM_SLIDE_PAUSE_SLIDE_TIME);
    }
    SetV(vx, vy);
    if (setAnim)
        SetAnimation(anim, -1, false);
}

void CWorm::AddSlideTime(float ms)
{
    // The cap sits just above the pause time, so a full timer reliably fails the "less than" test
    // in UpdateOnSlideGround.
    const float most = WORM_SLIDE_PAUSE_SLIDE_TIME + 0.1f;
    const float time = m_slideTime + ms;
    m_slideTime = time > most ? most : (time < 0.0f ? 0.0f : time);
}

void CWorm::StartBlownByFan()
{
    SetA(0.0f, static_cast<float>(WORM_G));
    m_vLimit = vuz::core::rect<float>(-FAN_SPEED_LIMIT, -FAN_SPEED_LIMIT, FAN_SPEED_LIMIT, FAN_SPEED_LIMIT);
}

// Adds the fan's push and the held keys to gravity. Without a fan message this frame the method
// returns early and the last acceleration stays in force.
void CWorm::UpdateBlownByFan()
{
    const bool left = CWormBase::IsKeyHeld(GAME_KEY_LEFT);
    const bool right = !left && CWormBase::IsKeyHeld(GAME_KEY_RIGHT);
    if (left)
        SetFace2(false);
    else if (right)
        SetFace2(true);
    TQ_MESSAGE_PACK* wind = GetFirstMsg(TQ_MESSAGE_TAG_ELECT_FAN, ANY_SUB);
    const IWindFan* fan = wind ? dynamic_cast<const IWindFan*>(static_cast<CActor*>(wind->sender)) : nullptr;
    if (!fan)
        return;
    const float strength = fan->GetWindStrength();
    const float angle = fan->GetWindAngle();
    // Angle 0 blows straight up and a quarter turn blows right, as Y grows downwards. Strength
    // 2000 at angle 0 gives a push of (0, -2000); holding left then makes the x acceleration
    // -1500.
    float pushX = strength * std::sin(angle);
    float pushY = -strength * std::cos(angle);
    if (strength < WEAK_FAN) {
        pushX = WEAK_FAN_SIDE * std::sin(angle);
        pushY = -WEAK_FAN_UP * std::cos(angle);
    }
    float ax = pushX;
    if (left)
        ax -= WIND_STEER_X;
    else if (right)
        ax += WIND_STEER_X;
    float ay = static_cast<float>(WORM_G) + pushY;
    if (CWormBase::IsKeyHeld(GAME_KEY_UP))
        ay -= WIND_STEER_Y;
    else if (CWormBase::IsKeyHeld(GAME_KEY_DOWN))
        ay += WIND_STEER_Y;
    SetA(ax, ay);
}

void CWorm::EndBlownByFan()
{
    SetA(0.0f, static_cast<float>(WORM_G));
    ResetVLimit();
    // Written after the reset so that the hero's own fall limit is the one that stands.
    m_vLimit.LowerRightCorner.Y = static_cast<float>(WORM_MAX_FALL_SPEED_Y);
}

// Stops the hero and takes off gravity for as long as it hangs. A line and a pulley are looked up
// separately; a pulley that offers itself becomes m_boundActor and is told it was taken, which
// PushPulley and StopHand rely on.
void CWorm::StartHand()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    m_bHanging = true;
    if (TQ_MESSAGE_PACK* line = GetFirstMsg(TQ_MESSAGE_TAG_LINE, ANY_SUB)) {
        m_hangLineType = line->sub;
        if (line->sub == SUB_LINE_HANG)
            SetPosition(m_pos.X, m_pos.Y + static_cast<float>(line->param1), 0.0f);
    }
    TQ_MESSAGE_PACK* pulley = GetFirstMsg(TQ_MESSAGE_TAG_WHEEL, ANY_SUB);
    if (pulley && pulley->sub == SUB_PULLEY_TAKE && pulley->sender) {
        m_boundActor = static_cast<CActor*>(pulley->sender);
        SendToSender(*this, m_boundActor, SUB_PULLEY_TAKE);
    }
}

// Leaving a pulley tells it so and unbinds it. Leaving anything else clears m_bCanHang, so the
// hero cannot grab again until EnableLockToLineAfterLeaveLine allows it.
void CWorm::StopHand()
{
    if (m_boundActor && m_boundActor->GetType() == TQ_MESSAGE_TAG_WHEEL) {
        SendToSender(*this, m_boundActor, SUB_PULLEY_LEAVE);
        m_boundActor = nullptr;
    } else {
        m_bCanHang = false;
    }
    m_bHanging = false;
    SetA(0.0f, static_cast<float>(WORM_G));
}

void CWorm::PushPulley(float aimX)
{
    if (!m_bHanging || !m_boundActor || m_boundActor->GetType() != TQ_MESSAGE_TAG_WHEEL)
        return;
    // The pulley is pushed away from the shot: aiming left pushes it right, and the other way
    // round.
    if (aimX < -PULLEY_PUSH_AIM)
        SendToSender(*this, m_boundActor, SUB_PULLEY_PUSH_RIGHT);
    else if (aimX > PULLEY_PUSH_AIM)
        SendToSender(*this, m_boundActor, SUB_PULLEY_PUSH_LEFT);
}

void CWorm::HandInPosition(float x, float y)
{
    SetPosition(x, y + static_cast<float>(WORM_KEY_POINT_Y_OFFSET_SLOPE), 0.0f);
}

// Gives back the right to hang once the hero is clear of the line. No line message, or one saying
// the line was left, allows it at once. A hanging line does not allow it yet, though with param2
// equal to 1 it is unlocked; other subs unlock the line and allow hanging in the same call.
void CWorm::EnableLockToLineAfterLeaveLine()
{
    if (TQ_MESSAGE_PACK* line = GetFirstMsg(TQ_MESSAGE_TAG_LINE, ANY_SUB)) {
        if (line->sub != SUB_LINE_LEFT) {
            if (line->sub == SUB_LINE_HANG && line->param2 != 1)
                return;
            IActorLevel* level = IActorLevel::Current();
            if (CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr)
                lines->UnlockActorToLine(this);
            if (line->sub == SUB_LINE_HANG)
                return;
        }
    }
    m_bCanHang = true;
}

void CWorm::LoadQelBodyAnim()
{
    // The speeds are reset before the early return, so a second cut starts at full speed even when
    // both halves already exist.
    m_cutSpeed[0] = CUT_SPEED_X;
    m_cutSpeed[1] = CUT_SPEED_Y;
    if (m_cutUpper && m_cutLower)
        return;
    m_bCutGone = true;
    AnimObject2D** halves[2] = {&m_cutUpper, &m_cutLower};
    const int anims[2] = {CUT_UPPER_ANIM, CUT_LOWER_ANIM};
    for (int i = 0; i < 2; ++i) {
        AnimObject2D*& half = *halves[i];
        if (!half)
            half = new AnimObject2D();
        half->Load(CUT_SPRITE, true);
        half->SetAnimation(anims[i], 1, true);
        half->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
    }
}

// Here dt is in milliseconds, unlike in the slide methods, and is converted for the movement.
// Upper and lower half drift left and right by the same amount and share one vertical speed, so
// they rise and fall together.
void CWorm::UpdateCutByCentipede(float dt)
{
    if (!m_cutUpper || !m_cutLower)
        return;
    const float s = dt / 1000.0f;
    const float sx = m_cutSpeed[0];
    const float sy = m_cutSpeed[1];
    m_cutUpper->m_pos = vuz::core::vector3df(m_cutUpper->m_pos.X - s * sx, m_cutUpper->m_pos.Y + s * sy, 0.0f);
    m_cutLower->m_pos = vuz::core::vector3df(m_cutLower->m_pos.X + s * sx, m_cutLower->m_pos.Y + s * sy, 0.0f);
    m_cutUpper->Update(dt);
    m_cutLower->Update(dt);
    IActorLevel* level = IActorLevel::Current();
    // Testing the upper half is enough because both get the same vertical step. Without a level
    // there is no view to compare with, and the halves keep moving.
    if (level && m_cutUpper->m_pos.Y > level->GetCameraRect().LowerRightCorner.Y + CUT_GONE_BELOW) {
        m_bCut = false;
        m_bRemoved = true;
        m_bCutGone = true;
    }
    // The speeds change after the move, so this frame used the old ones. At 20 ms each half moves
    // 10 px sideways from 500 px/s, then slows to 488; fmax stops the drift at 0 before it can
    // reverse.
    m_cutSpeed[0] = std::fmax(sx - CUT_DRAG_X * s, 0.0f);
    m_cutSpeed[1] = sy + dt * m_a.Y / 1000.0f;
}
