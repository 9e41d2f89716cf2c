// The hero's answer to its contacts: every shape of the world is a sensor,
// so the hero stands, bounces, slides and stops at walls by itself here.

#include "ai/hero/CWorm.h"

#include "ai/framework/FloorContact.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMovingPlatform.h"
#include "ai/framework/IRoller.h"
#include "ai/framework/Physics.h"
#include "ai/hero/states/CWormState.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

typedef vuz::core::vector2df Vec;

// The body circle, px.
const float BODY_RADIUS = 28.0f;
// The circle's centre sits this far above the hero's position, so the body reaches from 40 px
// above it to 16 px below.
const float BODY_RISE = 12.0f;
// The foot probe's box below the body, px.
const float FOOT_HALF_WIDTH = 25.0f;
const float FOOT_TOP = 12.0f;
// The probe spans 12 to 62 px below the position: it overlaps the body's last 4 px and looks 46 px
// further down.
const float FOOT_BOTTOM = 62.0f;

// Types the foot probe reports.
const int FOOT_TYPES = 0x632;
// Must not exceed 127, since the timer that takes it is an 8-bit signed field.
const int LAYER_SWITCH_MS = 100;
// Slide: steeper than 30 degrees; Slide Down: steeper than 7.5 degrees.
const float SLIDE_STEEP_NY = -0.8660f;
// Overlaps this deep or deeper give OnSlide neither a slope nor a flat floor.
const float SLIDE_DEEP_SEPARATION = -40.0f;
const float SLIDE_DOWN_STEEP_NY = -0.99144f;
const float TYRE_MIN_BOUNCE = -700.0f;
const float SEESAW_STAND_LIFT = 26.0f;
const float ROLLER_LOW_LIFT = 20.0f;
// The safe-stand probe's points on each side: x, then y below the hero, px.
const float SAFE_STAND_SIDE = 30.0f;
const float SAFE_STAND_STEP = 15.0f;
const int GEM_TRANSFER_CLASS_ID = 47;
const int MAGGOT_PLATFORM_CLASS_ID = 69;
const int CARRY_CATEGORY = 1;
const char* const CEILING_SOUND = "SFX/HONKHIT";
const char* const QUIET_CEILING_LEVEL = "lab_03";

float Dot(const Vec& a, const Vec& b) { return a.X * b.X + a.Y * b.Y; }

Vec Normalised(const Vec& v)
{
    // A zero vector stays zero instead of dividing by its length.
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? Vec(v.X / length, v.Y / length) : Vec(0.0f, 0.0f);
}

// What the hero knows of one contact: the normal pointing from the box
// towards the hero, the separation (negative: overlap) and the box's values.
struct Contact
{
    b2Shape* other;
    const b2ContactPoint* point;
    Vec n;
    float s;
    // Holds the box's raw category bits until CheckCollision masks them after FollowOwner.
    int type;
    // May be null, and so may owner; handlers must test them before use.
    ShapeProperties* properties;
    CActor* owner;
};

// The standard correction: sideways only against walls and steep slopes.
Vec Correction(const Contact& c)
{
    // The result is subtracted from the position. A floor with normal (0, -1) and separation -4
    // gives (0, 4), which lifts the hero by 4. On floors flatter than the limit the sideways part
    // is dropped, so standing on a gentle slope does not push the hero along it.
    return Vec(c.n.Y >= FLOOR_NORMAL_Y ? c.s * c.n.X : 0.0f, c.s * c.n.Y);
}

void MoveBy(CWorm& hero, float dx, float dy) { hero.SetPosition(hero.m_pos.X + dx, hero.m_pos.Y + dy, 0.0f); }

void Correct(CWorm& hero, const Contact& c)
{
    const Vec d = Correction(c);
    MoveBy(hero, -d.X, -d.Y);
}

void FullCorrect(CWorm& hero, const Contact& c) { MoveBy(hero, -c.s * c.n.X, -c.s * c.n.Y); }

void StopFalling(CWorm& hero)
{
    // Upward speed survives, so a jump that has just begun is not cut off.
    if (hero.m_v.Y > 0.0f)
        hero.m_v.Y = 0.0f;
}

// Needed after a swept hit: the hero has passed the box, so its normal may point down and
// UpdateStandFlag may not have set the flag.
void Stand(CWorm& hero)
{
    hero.m_bCanStand = true;
    hero.m_noStandFrames = 0;
}

bool HasNoOwner(const Contact& c) { return !c.owner; }

bool IsQuietCeilingLevel()
{
    IActorLevel* level = IActorLevel::Current();
    return level && level->GetLevelName() == QUIET_CEILING_LEVEL;
}

void BumpHead(CWorm& hero, bool quietHere)
{
    // Turns the rise into a fall at half the speed: -400 becomes 200.
    hero.SetV(hero.m_v.X, -0.5f * hero.m_v.Y);
    if (!quietHere)
        hero.playSound(CEILING_SOUND, false, false, false, 0);
}

// A Ground box's layer, and whether it is one (a range of layers 1 or more
// makes layer 0 a plain floor).
bool IsLayered(const Contact& c, int& layer)
{
    if (c.type != PHY_BOX_TYPE_GROUND || !c.properties)
        return false;
    // On Ground boxes m_damage holds a layer number, not damage.
    layer = c.properties->m_damage;
    return layer > -WORM_GROUND_LAYER_RANGE && layer < WORM_GROUND_LAYER_RANGE;
}

void TakeLayer(CWorm& hero, const Contact& c)
{
    int layer = 0;
    if (!IsLayered(c, layer) || layer == hero.m_groundLayer)
        return;
    hero.m_prevGroundLayer = hero.m_groundLayer;
    hero.m_groundLayer = static_cast<std::int16_t>(layer);
}

// False when the layered ground does not count for the hero's layer; a
// layer switch flips the hero's layer (at most once in 100 ms) and ends the
// contact too.
bool PassesLayers(CWorm& hero, const Contact& c)
{
    if (c.type != PHY_BOX_TYPE_GROUND || !c.properties)
        return true;
    const int layer = c.properties->m_damage;
    const int range = WORM_GROUND_LAYER_RANGE;
    // A value at or below -range marks a switch, not a floor; it turns layer 2 into -2 and the
    // other way round.
    if (layer <= -range) {
        if (hero.m_layerSwitchTimer <= 0) {
            hero.m_prevGroundLayer = hero.m_groundLayer;
            hero.m_groundLayer = static_cast<std::int16_t>(-hero.m_groundLayer);
        }
        // Rearmed on every contact, so a hero that lingers in the switch flips only once and must
        // be clear of it before it can flip again.
        hero.m_layerSwitchTimer = LAYER_SWITCH_MS;
        return false;
    }
    // Neighbouring layers count as well: a hero on layer 1 stands on 0, 1 and 2. Values of range
    // or more are plain ground for everyone.
    if (layer < range)
        return layer >= hero.m_groundLayer - 1 && layer <= hero.m_groundLayer + 1;
    return true;
}

// Runs before the box's own handler, because the tyre and roller tests need the speed the hero
// arrived with. Contacts of one frame share the flag, so their order matters: Slide and Hurt clear
// what an earlier contact set, and a later Ground can set it again.
void UpdateStandFlag(CWorm& hero, const Contact& c)
{
    switch (c.type) {
    case PHY_BOX_TYPE_GROUND:
    case PHY_BOX_TYPE_SLIDE_DOWN:
    case PHY_BOX_TYPE_SLIDE_FAST:
    case PHY_BOX_TYPE_MOVING:
        if (c.n.Y < 0.0f)
            hero.m_bCanStand = true;
        break;
    case PHY_BOX_TYPE_TYRE:
        if (c.n.Y < 0.0f && hero.m_v.Y > 0.0f)
            hero.m_bCanStand = true;
        break;
    case PHY_BOX_TYPE_ROLLER: hero.m_bCanStand = hero.m_v.Y >= 0.0f; break;
    case PHY_BOX_TYPE_SLIDE:
    case PHY_BOX_TYPE_HURT: hero.m_bCanStand = false; return;
    default: break;
    }
    if (hero.m_bCanStand)
        hero.m_noStandFrames = 0;
}

// Ground, and an ownerless moving box, which has nothing to carry the hero.
void OnGround(CWorm& hero, const Contact& c)
{
    vuz::core::position2df swept;
    // The sweep is tried only when the hero has moved down since the frame's start. Without a
    // sweep hit, a box whose normal does not point up is ignored, so the hero can rise through
    // ground from below.
    const bool wall = hero.m_pos.Y > hero.m_frameStartPos.Y && hero.CheckWallCollide(c.other, c.point, swept);
    if (!(c.n.Y < 0.0f) && !wall)
        return;
    TakeLayer(hero, c);
    if (wall) {
        hero.SetPosition(swept.X, swept.Y, 0.0f);
        hero.SetV(0.0f, 0.0f);
        Stand(hero);
        return;
    }
    // Ground steeper than the floor limit stops the hero completely; on a flatter one only the
    // fall ends and the walking speed is kept.
    if (c.n.Y >= FLOOR_NORMAL_Y) {
        hero.SetV(0.0f, 0.0f);
    } else {
        StopFalling(hero);
        if (HasNoOwner(c) && hero.TestPhysicsSafeForStand(c.other, hero.m_pos.X, hero.m_pos.Y, 1.0f))
            hero.m_bSafeStand = true;
    }
    // A hero still rising is not corrected, which lets a jump leave the floor.
    if (!(hero.m_v.Y < 0.0f))
        Correct(hero, c);
}

void OnMovingGround(CWorm& hero, const Contact& c)
{
    if (!c.owner) {
        OnGround(hero, c);
        return;
    }
    // Read before SetV clears it; the maggot platform test below depends on it.
    const float walkingX = hero.m_v.X;
    vuz::core::position2df swept;
    const bool wall = hero.m_pos.Y > hero.m_frameStartPos.Y && hero.CheckWallCollide(c.other, c.point, swept);
    if (!(c.n.Y < 0.0f) && !wall)
        return;
    TakeLayer(hero, c);
    const float dt = FrameSeconds();
    const Vec ov = c.owner->m_v;
    const Vec d = Correction(c);
    if (wall) {
        hero.SetPosition(swept.X + dt * ov.X - d.X, swept.Y, 0.0f);
        hero.SetV(0.0f, 0.0f);
        Stand(hero);
        return;
    }
    // On a platform rising faster than 0.5 only the fall is stopped; otherwise the hero's own
    // speed is cleared and the platform's movement is added to the position. At 60 px/s and a step
    // of 1/60 s that is 1 px.
    if (ov.Y >= -0.5f)
        hero.SetV(0.0f, 0.0f);
    else
        StopFalling(hero);
    // A maggot platform carries a walking hero only up and down.
    const bool walkingOnMaggot = c.owner->m_classId == MAGGOT_PLATFORM_CLASS_ID && walkingX != 0.0f;
    const float x = walkingOnMaggot ? hero.m_pos.X - d.X : hero.m_pos.X + dt * ov.X - d.X;
    hero.SetPosition(x, hero.m_pos.Y + dt * ov.Y - d.Y, 0.0f);
}

void OnTyre(CWorm& hero, const Contact& c)
{
    if (!(c.n.Y < 0.0f) || !(hero.m_v.Y > 0.0f))
        return;
    const float mod = static_cast<float>(WORM_BOUNCE_SPEED_MOD);
    const float vy = mod * c.n.Y;
    // The upward speed is at least 700. With a modifier of 900, a level tyre (normal y -1) gives
    // -900, while a normal y of -0.6 gives only -540 and is raised to -700.
    hero.SetV(hero.m_v.X + mod * c.n.X, vy < TYRE_MIN_BOUNCE ? vy : TYRE_MIN_BOUNCE);
}

// Only records the slope and leaves position and speed alone. The first Slide contact of the frame
// overwrites the old values and later ones are merged into them, so firstOfFrame has to be worked
// out before the type enters m_groundFlags.
void OnSlide(CWorm& hero, const Contact& c, bool firstOfFrame)
{
    float flat = 0.0f;
    float slope = 0.0f;
    if (c.s > SLIDE_DEEP_SEPARATION) {
        if (c.n.Y >= SLIDE_STEEP_NY && c.n.Y <= 0.0f)
            slope = c.n.X != 0.0f ? c.n.Y / c.n.X : 0.0f;
        else if (c.n.Y < SLIDE_STEEP_NY)
            flat = -1.0f;
    }
    if (firstOfFrame) {
        hero.m_slideFlat = flat;
        hero.m_slideSlope = slope;
        return;
    }
    // The value stays -1 only while every Slide contact of the frame is flat.
    if (flat > hero.m_slideFlat)
        hero.m_slideFlat = flat;
    const float kept = hero.m_slideSlope;
    // Of two slopes to the same side the value nearer zero wins, so -0.75 and -0.5 give -0.5.
    // Opposite sides, or a contact without a slope, cancel to 0.
    if (kept < 0.0f && slope < 0.0f)
        hero.m_slideSlope = kept > slope ? kept : slope;
    else if (kept > 0.0f && slope > 0.0f)
        hero.m_slideSlope = kept < slope ? kept : slope;
    else
        hero.m_slideSlope = 0.0f;
}

void OnSolid(CWorm& hero, const Contact& c)
{
    // No direction, or 0, means solid from all sides, which is 255 here.
    const int mask = c.properties && c.properties->m_direction != 0 ? c.properties->m_direction : 255;
    const Vec adjusted = ShapeProperties::GetAdjustedDir(c.n, mask);
    vuz::core::position2df swept;
    const bool hit = mask == 255 && hero.CheckWallCollide(c.other, c.point, swept);
    // Ends the contact when the normal fits none of the box's directions, or when the box is
    // one-sided and the hero is already moving away from it. The flag is taken back because
    // CheckCollision has set it beforehand.
    if ((Dot(adjusted, adjusted) <= 0.1f && !hit) || (mask != 255 && Dot(c.n, hero.m_v) > 0.0f)) {
        hero.m_groundFlags &= ~PHY_BOX_TYPE_SOLID;
        return;
    }
    if (hit) {
        if (swept.Y > hero.m_pos.Y && hero.m_pos.X <= swept.X) {
            if (hero.m_v.Y < 0.0f)
                BumpHead(hero, false);
        } else if (swept.Y < hero.m_pos.Y) {
            // The hero fell past the surface in one step; without this it would go on falling from
            // the corrected place.
            hero.m_v.Y = 0.0f;
        }
        hero.SetPosition(swept.X, swept.Y, 0.0f);
        return;
    }
    // A ceiling: the normal points mainly down while the hero is rising.
    if (c.n.Y > 0.0f && std::fabs(c.n.Y) >= std::fabs(c.n.X) && hero.m_v.Y < 0.0f)
        BumpHead(hero, IsQuietCeilingLevel());
    if (c.n.Y < -0.8f)
        hero.m_v.Y = 0.0f;
    FullCorrect(hero, c);
}

// Projects the speed onto the slope, brakes it by friction and then pushes the hero out. With
// normal (0.6, -0.8) and a fall of (0, 100), t is -60, the tangent (0.8, 0.6) and the projected
// speed (48, 36).
void OnSlideDown(CWorm& hero, const Contact& c)
{
    const float nx = c.n.X;
    const float ny = c.n.Y;
    if (!(ny < 0.0f))
        return;
    if (ny < FLOOR_NORMAL_Y && hero.TestPhysicsSafeForStand(c.other, hero.m_pos.X, hero.m_pos.Y, 2.0f))
        hero.m_bSafeStand = true;
    const float vx = hero.m_v.X;
    const float vy = hero.m_v.Y;
    const float t = ny * vx - nx * vy;
    // Points the way the hero is moving along the slope, whatever the sign of t.
    const Vec tangent = t >= 0.0f ? Vec(ny, -nx) : Vec(-ny, nx);
    // Of all slopes touched, the flattest is kept, turned to point downhill.
    if (std::fabs(tangent.Y) < std::fabs(hero.m_slopeDir.Y))
        hero.m_slopeDir = tangent.Y < 0.0f ? Vec(-tangent.X, -tangent.Y) : tangent;

    const bool steep = ny >= SLIDE_DOWN_STEEP_NY;
    Vec correction = steep ? Vec(c.s * nx, c.s * ny) : Correction(c);
    Vec v = hero.m_v;
    // True while the hero moves into the slope or along it. One that is leaving the surface keeps
    // its speed untouched.
    if (!(vy < -nx * t)) {
        const float speed = std::fabs(t);
        // The flatter the slope, the stronger the friction, up to the maximum: a tangent of (0.8,
        // 0.6) gives 1.33 times the base. Level or uphill movement takes the maximum, which also
        // avoids dividing by a y near 0.
        const float mu = tangent.Y <= 0.001f ? WORM_SLIDE_FRICTION_COEFFICIENT_MAX
                                             : std::fmin(std::fabs(WORM_SLIDE_FRICTION_COEFFICIENT_BASE * tangent.X
                                                                   / tangent.Y),
                                                         WORM_SLIDE_FRICTION_COEFFICIENT_MAX);
        const float a = WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A;
        // Friction weakens as the speed grows; the first branch avoids a divisor near zero.
        const float k = speed + a <= 0.1f ? WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX
                                          : std::fmin(WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B / (speed + a),
                                                      WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX);
        const float f = -std::fabs(tangent.X * hero.m_a.Y * mu * k);
        const float dt = FrameSeconds();
        const float along = ny * t;
        const float newVx = along + dt * f * tangent.X;
        // Friction may stop the hero but not send it back: 48 along the slope with a change of -50
        // would give -2, so both speeds become 0.
        if (newVx == 0.0f || (newVx > 0.0f) != (along > 0.0f)) {
            v = Vec(0.0f, 0.0f);
        } else {
            float newVy = -nx * t + dt * f * tangent.Y;
            if (newVy < 0.0f)
                newVy = 0.0f;
            v = Vec(newVx, newVy);
            // Held by friction, the hero is pushed straight up, not down the slope.
            if (steep) {
                // Cancels the sideways part. With normal (0.6, -0.8) and separation -4 the
                // correction goes from (-2.4, 3.2) to (0, 5), a plain lift of 5.
                const float shift = c.s * nx / ny;
                correction.X += shift * -ny;
                correction.Y += shift * nx;
            }
        }
    }
    MoveBy(hero, -correction.X, -correction.Y);
    hero.SetV(v);
}

void OnHurt(CWorm& hero, const Contact& c)
{
    const int mask = c.properties && c.properties->m_direction != 0 ? c.properties->m_direction : 64;
    const Vec adjusted = ShapeProperties::GetAdjustedDir(c.n, mask);
    // A side that is not among the box's directions neither throws the hero back nor hurts it.
    if (!(Dot(adjusted, adjusted) > 0.1f))
        return;
    const float speed = static_cast<float>(WORM_BOUNCE_HURT_SPEED);
    hero.SetV(speed * adjusted.X, speed * adjusted.Y);
    IActorLevel* level = IActorLevel::Current();
    int damage = CWeaponInfo::GetDamage(ACTOR_ATTACK_GROUND_HURTBOX, &hero);
    // A box with its own damage replaces the default, scaled by the hit point multiple and the
    // difficulty.
    if (c.properties && c.properties->m_damage > 0) {
        const float difficulty = CWeaponInfo::GetDifficulty(level ? level->GetDifficulty() : 0);
        damage = static_cast<int>(static_cast<float>(WORM_MAX_HP_MULTIPLE) * difficulty
                                  * static_cast<float>(c.properties->m_damage));
    }
    const int percent = level ? level->GetHurtBoxDamagePercent() : 100;
    // An invincible hero is still thrown back and the hit is still posted, but with 0 damage. The
    // percentage is cut to a whole number: 25 at 50 percent gives 12.
    const int dealt = hero.m_invincibleTime > 0.0f ? 0 : damage * percent / 100;
    hero.AddAttacker(nullptr, dealt, ACTOR_ATTACK_GROUND_HURTBOX);
    Correct(hero, c);
}

// A belt carries the hero by its box's speed; a fan's box is only where it
// catches the hero. A box without an owner is no fan.
void OnTransfer(CWorm& hero, const Contact& c)
{
    if (c.owner && c.owner->GetType() == TQ_MESSAGE_TAG_FAN)
        return;
    // m_damage is the belt's speed here, negative to the left: 120 moves the hero 2 px in a step
    // of 1/60 s. The hero's own speed is not changed.
    const float speed = c.properties ? static_cast<float>(c.properties->m_damage) : 0.0f;
    MoveBy(hero, FrameSeconds() * speed, 0.0f);
}

void StartFastSlideContact(CWorm& hero, const Contact& c, float accel, float scale)
{
    if (hero.TestPhysicsSafeForStand(c.other, hero.m_pos.X, hero.m_pos.Y, scale))
        hero.m_bSafeStand = true;
    // With an upward normal this always points right: (0.6, -0.8) gives (0.8, 0.6) and (-0.6,
    // -0.8) gives (0.8, -0.6). The sign of accel therefore decides between right and left.
    hero.m_fastSlideDir = Normalised(Vec(-c.n.Y, c.n.X));
    hero.m_fastSlideAccel = accel;
}

void OnSlideFast(CWorm& hero, const Contact& c)
{
    const int mask = c.properties && c.properties->m_direction != 0 ? c.properties->m_direction : 64;
    const float a = c.properties && c.properties->m_damage != 0 ? static_cast<float>(c.properties->m_damage)
                                                                 : static_cast<float>(WORM_SLIDE_FAST_DEFAULT_ACCELERATE);
    // A hero leaving the surface still takes over the slide's values but is not pushed or stopped.
    const bool away = Dot(c.n, hero.m_v) >= 0.1f;
    if (mask == 2 || mask == 8) {
        // Down to the right (2) or to the left (8).
        const bool right = mask == 2;
        if (!((right ? c.n.X > 0.0f : c.n.X < 0.0f) && c.n.Y < 0.0f))
            return;
        StartFastSlideContact(hero, c, right ? a : -a, 3.0f);
        if (away)
            return;
        // Speed carried from before against the slope's direction is dropped, so that it does not
        // work against the slide.
        if (right ? hero.m_carrySpeedX < 0.0f : hero.m_carrySpeedX > 0.0f)
            hero.m_carrySpeedX = 0.0f;
        FullCorrect(hero, c);
        StopFalling(hero);
        return;
    }
    if (!(c.n.Y < FLOOR_NORMAL_Y))
        return;
    const float carry = hero.m_carrySpeedX;
    // On the flat kind the acceleration opposes the carried speed and so slows it down.
    if (carry < -0.01f)
        StartFastSlideContact(hero, c, a, 1.5f);
    else if (carry > 0.01f)
        StartFastSlideContact(hero, c, -a, 1.5f);
    else if (std::fabs(hero.m_fastSlideAccel) <= 0.01f)
        StartFastSlideContact(hero, c, 0.0f, 1.5f);
    else if (hero.TestPhysicsSafeForStand(c.other, hero.m_pos.X, hero.m_pos.Y, 1.5f))
        hero.m_bSafeStand = true;
    if (away)
        return;
    Correct(hero, c);
    StopFalling(hero);
}

void OnStopX(CWorm& hero, const Contact& c)
{
    // A hero with no sideways speed is not pushed out either.
    if (hero.m_v.X == 0.0f)
        return;
    Correct(hero, c);
    hero.m_v.X = 0.0f;
}

void OnRoller(CWorm& hero, const IRoller& roller, const CActor& owner)
{
    if (!(hero.m_v.Y >= 0.0f) || !(roller.GetRadio() > 0.0f))
        return;
    const float dt = FrameSeconds();
    // Takes this frame's movement back to get the height it started from; the drum's own sinking
    // speed is then applied instead of the fall.
    const float y0 = hero.m_pos.Y - dt * hero.m_v.Y + 0.5f * hero.m_a.Y * dt * dt;
    float h = y0 - owner.m_spawnPos.Y;
    if (h <= 0.0f) {
        h = hero.m_pos.Y - owner.m_spawnPos.Y;
        if (h <= 0.0f)
            h += ROLLER_LOW_LIFT;
    }
    // The sinking follows the drum's curve. With a radius of 100, h = 20 gives r = 0.8 and 0.6 of
    // the fall speed, and h = 100 gives all of it. The radius was checked above 0 on entry.
    const float r = 1.0f - h / roller.GetRadio();
    // Off the drum's side the hero sinks no more.
    const float rise = 1.0f - r * r;
    hero.SetPosition(hero.m_pos.X, y0 + dt * roller.GetFallSpeed() * std::sqrt(rise > 0.0f ? rise : 0.0f), 0.0f);
}

// The owners that move the hero before its ground rules: false when the
// contact ends there.
bool FollowOwner(CWorm& hero, const Contact& c)
{
    if (!c.owner)
        return true;
    if (c.owner->m_classId == GEM_TRANSFER_CLASS_ID || c.owner->GetType() == TQ_MESSAGE_TAG_SOFTWARE_DISK_PLATFORM) {
        const IMovingPlatform* platform = dynamic_cast<const IMovingPlatform*>(c.owner);
        if (platform && (c.type & CARRY_CATEGORY)) {
            // The platform's movement is added to the position and the contact goes on to the
            // ordinary rules.
            const Vec moved = platform->GetFrameMovement();
            MoveBy(hero, moved.X, moved.Y);
        }
        return true;
    }
    if (c.owner->GetType() == TQ_MESSAGE_TAG_SEESAW) {
        const CSeesaw* seesaw = dynamic_cast<const CSeesaw*>(c.owner);
        if (!seesaw || !seesaw->IsNeedleShape(c.other, hero.m_playerIndex))
            return true;
        const vuz::core::rect<int> box = c.owner->GetActorColBoxInWorld();
        const float plate = static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2) - SEESAW_STAND_LIFT;
        // Only lowers the hero, as y grows downwards: a box from 300 to 340 gives 294, so a hero
        // at 280 is set to 294 and one at 300 stays.
        if (plate > hero.m_pos.Y)
            hero.SetPosition(hero.m_pos.X, plate, 0.0f);
        return false;
    }
    return true;
}

} // namespace

void CWorm::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    if (!m_shapeDef || m_shapeDef->type != b2compat::e_circleShape)
        InitActorColBox();
    // The shape definition must be adjusted before CActor::CreatePhysics, which is handed nothing
    // but the world.
    if (m_shapeDef && m_shapeDef->type == b2compat::e_circleShape) {
        b2CircleDef* circle = static_cast<b2CircleDef*>(m_shapeDef);
        circle->radius = BODY_RADIUS;
        circle->localPosition.Set(0.0f, -BODY_RISE);
    }
    CActor::CreatePhysics(world);
    if (!m_body)
        return;
    b2PolygonDef foot;
    foot.friction = 0.2f;
    foot.restitution = 0.0f;
    foot.density = 1.0f;
    foot.isSensor = true;
    foot.filter.categoryBits = 1;
    foot.filter.maskBits = 0xFFFF;
    foot.filter.groupIndex = 0;
    foot.vertexCount = 4;
    // Box2D wants polygon corners in counter-clockwise order by its own axes, which this order
    // gives with y pointing down.
    foot.vertices[0].Set(-FOOT_HALF_WIDTH, FOOT_TOP);
    foot.vertices[1].Set(FOOT_HALF_WIDTH, FOOT_TOP);
    foot.vertices[2].Set(FOOT_HALF_WIDTH, FOOT_BOTTOM);
    foot.vertices[3].Set(-FOOT_HALF_WIDTH, FOOT_BOTTOM);
    m_footShapeProperties.m_owner = this;
    m_footShapeProperties.m_direction = 0;
    m_footShapeProperties.m_damage = 0;
    // The shape keeps the address of this member, so the hero must outlive the shape.
    foot.userData = &m_footShapeProperties;
    m_footShape = m_body->CreateShape(&foot);
    // Recomputed because the probe, which has a density, was added after the body was made.
    m_body->SetMassFromShapes();
}

// Sorts one contact in a fixed order: the foot probe, the current state, the owner's carrying, the
// layers, and then the handler of the box's type. An early return keeps the later stages from
// seeing the contact.
void CWorm::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!m_bCollide || m_bOutOfPlay || !other || !point)
        return;
    Contact c;
    c.other = other;
    c.point = point;
    // The listener's normal points from shape1 to shape2; here it points at the hero.
    const float toHero = point->shape1 == other ? 1.0f : -1.0f;
    c.n = Vec(toHero * point->normal.x, toHero * point->normal.y);
    c.s = point->separation;
    c.type = other->GetFilterData().categoryBits;
    c.properties = static_cast<ShapeProperties*>(other->GetUserData());
    c.owner = c.properties ? c.properties->m_owner : nullptr;

    if (m_footShape && (point->shape1 == m_footShape || point->shape2 == m_footShape)) {
        // The probe only announces ground ahead of a falling hero; it does not move or stop it.
        if (m_v.Y > 0.0f && (c.type & FOOT_TYPES)) {
            m_bPreCanStand = true;
            m_preGroundFlags |= c.type;
        }
        return;
    }
    // A state that returns true has taken over the contact, and no ground rule runs.
    if (CWormState* state = dynamic_cast<CWormState*>(m_currentState))
        if (state->CheckCollision(this, other, point))
            return;
    if (!FollowOwner(*this, c))
        return;
    // The carrying bit has done its work; the rest is the box's type.
    c.type &= HERO_REACTING_BOX_TYPES;
    if (!c.type || c.s == 0.0f)
        return;
    if (!PassesLayers(*this, c))
        return;
    const IRoller* roller = c.type == PHY_BOX_TYPE_ROLLER ? dynamic_cast<const IRoller*>(c.owner) : nullptr;
    // A Roller box without its drum has nothing to roll on.
    if (c.type == PHY_BOX_TYPE_ROLLER && !roller)
        return;

    UpdateStandFlag(*this, c);
    // Must be read before the next line adds the type.
    const bool firstSlide = (m_groundFlags & PHY_BOX_TYPE_SLIDE) == 0;
    m_groundFlags |= c.type;
    // Compares the whole masked value, so a combination of bits that matches no case only leaves
    // its flags behind.
    switch (c.type) {
    case PHY_BOX_TYPE_GROUND: OnGround(*this, c); break;
    case PHY_BOX_TYPE_MOVING: OnMovingGround(*this, c); break;
    case PHY_BOX_TYPE_TYRE: OnTyre(*this, c); break;
    case PHY_BOX_TYPE_SLIDE: OnSlide(*this, c, firstSlide); break;
    case PHY_BOX_TYPE_SOLID: OnSolid(*this, c); break;
    case PHY_BOX_TYPE_SLIDE_DOWN: OnSlideDown(*this, c); break;
    case PHY_BOX_TYPE_HURT: OnHurt(*this, c); break;
    case PHY_BOX_TYPE_TRANSFER: OnTransfer(*this, c); break;
    case PHY_BOX_TYPE_SLIDE_FAST: OnSlideFast(*this, c); break;
    case PHY_BOX_TYPE_STOP_X: OnStopX(*this, c); break;
    case PHY_BOX_TYPE_ROLLER: OnRoller(*this, *roller, *c.owner); break;
    default: break;
    }
}

// Catches a hero so fast that it crossed the box between two frames, when the contact normal
// already points the way it is going.
bool CWorm::CheckWallCollide(b2Shape* other, const b2ContactPoint* contact, vuz::core::position2df& out)
{
    if (!other || !contact)
        return false;
    const Vec d(m_pos.X - m_frameStartPos.X, m_pos.Y - m_frameStartPos.Y);
    const int radius = static_cast<int>(BODY_RADIUS);
    const float toHero = contact->shape1 == other ? 1.0f : -1.0f;
    const Vec n(toHero * contact->normal.x, toHero * contact->normal.y);
    // Moves shorter than the body radius are left to the ordinary correction. This also keeps
    // length above zero for the divisions below.
    if (Dot(d, d) < static_cast<float>(radius * radius) || Dot(d, n) <= 0.0f)
        return false;
    float lambda = 0.0f;
    b2Vec2 normal;
    const b2Vec2 from(m_frameStartPos.X, m_frameStartPos.Y);
    const b2Vec2 to(m_pos.X, m_pos.Y);
    if (!other->TestSegment(&lambda, &normal, from, to, 1.0f))
        return false;
    if (normal.x * normal.x + normal.y * normal.y < 0.1f)
        return false;
    const float length = std::sqrt(Dot(d, d));
    const float r = static_cast<float>(radius);
    // lambda is the hit's fraction of the way. From (0, 0) to (0, 100) with lambda 0.6 the hit is
    // at y 60 and the result at 32, 28 px short of it.
    out.X = from.x + lambda * d.X - d.X / length * r;
    out.Y = from.y + lambda * d.Y - d.Y / length * r;
    return true;
}

// Tests three points on each side, and one inside the shape is enough for that side. With k = 1
// they lie 30 px out at 0, 15 and 30 px below y; k = 2 doubles these distances, for steeper
// ground.
bool CWorm::TestPhysicsSafeForStand(b2Shape* shape, float x, float y, float k)
{
    if (!shape)
        return false;
    bool left = false;
    bool right = false;
    for (int i = 0; i < 3; ++i) {
        const float below = y + SAFE_STAND_STEP * k * static_cast<float>(i);
        left = left || shape->TestPoint(b2Vec2(x - SAFE_STAND_SIDE * k, below));
        right = right || shape->TestPoint(b2Vec2(x + SAFE_STAND_SIDE * k, below));
    }
    return left && right;
}
