/*
 * Gives thrown and dropped actors their reaction to level ground, their hits on heroes and their
 * copying. A contact goes first to the current state; if that does not take it, the ground filter
 * decides, and then smoke, the reaction for m_collideType and the push-out follow in that order.
 * The reaction works on the velocity and acceleration, which the state's update later turns into
 * movement. m_bCollide links the steps: several reactions clear it so that the actor falls through
 * the ground afterwards, and ResetActorState arms it again. Copies take over the source's values
 * but keep their own sound manager and shape definition.
 */
#include "ai/framework/CAttachActor.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/DrawFlags.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/TQMessageTag.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"

#include <algorithm>
#include <cmath>

namespace {

// px/s^2 after a bounce.
const float BOUNCE_GRAVITY = 2000.0f;
// Ground boxes whose value is below this are passed through.
const int PASSABLE_GROUND_VALUE = -99;
// Reflected actors leave to the right at least this fast, before the bounce
// factor, px/s.
const float REFLECT_MIN_VX = 500.0f;
const int STICK_ANIM = 2;
// The message a hero sends to the actor that caught it.
const int SUB_CAUGHT_HERO = 0x8000;
const int PECK_ATTACK_KIND = 1;

// The bouncing ball: its speeds after a bounce, px/s, deep in the level
// (below y 4000) and elsewhere.
const float BALL_DEEP_Y = 4000.0f;
// y grows downwards, so the lower bound is the fastest rise and the upper bound the slowest. The
// VX values below are least speeds to either side, not limits.
const float BALL_DEEP_VY_MIN = -1200.0f;
const float BALL_DEEP_VY_MAX = -1000.0f;
const float BALL_DEEP_VX_LEFT = -200.0f;
const float BALL_DEEP_VX_RIGHT = 250.0f;
const float BALL_VY_MIN = -1400.0f;
const float BALL_VY_MAX = -1100.0f;
const float BALL_VX_LEFT = -300.0f;
const float BALL_VX_RIGHT = 300.0f;
// The ball drops through the ground near this world point.
const float BALL_DROP_X = 305.0f;
const float BALL_DROP_Y = 3776.0f;
const float BALL_DROP_RADIUS = 50.0f;
const int BALL_BOUNCE_FRAME = 1;

// The rolling ball's accelerations, px/s^2: climbing balls are pulled back
// harder.
const double ROLL_CLIMB_X = 10000.0;
const double ROLL_CLIMB_Y = 4000.0;
const double ROLL_X = 2000.0;
const double ROLL_Y = 800.0;
// Kept from the tuning tables: the angle goes to degrees and back.
const double RADIANS_PER_DEGREE = 0.01745329238474369;
const double DEGREES_PER_RADIAN = 57.29577951308232;

// A speed strictly between low and 0 becomes low, strictly between 0 and
// high becomes high; 0 stays.
float AtLeast(float v, float low, float high)
{
    if (v < 0.0f && v > low)
        return low;
    if (v > 0.0f && v < high)
        return high;
    return v;
}

int EnemyAttackDamage(CActor* hero, int attackKind)
{
    // Damage is looked up by the hero itself; an actor that is no main player, or a null one,
    // takes 0.
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    return player ? player->GetDamageFrom(attackKind) : 0;
}

// Each actor deletes its own definition.
b2ShapeDef* CopyShapeDef(const b2ShapeDef* def)
{
    if (!def)
        return nullptr;
    // The copy must be made as the concrete type, or the radius or the vertices would be cut off.
    // Other shape types give null, and the actor then has no definition.
    if (def->type == b2compat::e_circleShape)
        return new b2CircleDef(*static_cast<const b2CircleDef*>(def));
    if (def->type == b2compat::e_polygonShape)
        return new b2PolygonDef(*static_cast<const b2PolygonDef*>(def));
    return nullptr;
}

} // namespace

CAttachActor::CAttachActor(CActor* owner, float bounce)
    : m_owner(owner), m_bCollide(true), m_bounce(bounce), m_collideType(COLLIDE_BOUNCE_UP), m_bOnGround(false),
      m_bInUse(false), m_time(0)
{
    // The qualified call names this class's version: while the constructor runs, a derived class's
    // Init could not be reached anyway.
    CAttachActor::Init();
}

// The virtual base is built by the most derived class: copy its tag here.
CAttachActor::CAttachActor(const CAttachActor& other)
    : Typeable(other), CActor(other), m_owner(other.m_owner), m_bCollide(other.m_bCollide),
      m_bounce(other.m_bounce), m_collideType(other.m_collideType), m_bOnGround(other.m_bOnGround),
      m_bInUse(other.m_bInUse), m_time(other.m_time)
{
    // The definition left by the base class's copy is replaced by one with the source's type and
    // values.
    delete m_shapeDef;
    m_shapeDef = CopyShapeDef(other.m_shapeDef);
}

bool CAttachActor::Init()
{
    m_visible = true;
    m_type = TQ_MESSAGE_TAG_ATTACH_ACTOR;
    return true;
}

void CAttachActor::CopyFrom(const CAttachActor& other)
{
    // Copying onto itself would delete the shape definition and then read from it.
    if (&other == this)
        return;
    // Both pointers must be saved before the assignment, which overwrites them with the source's.
    CMySoundManager* ownSounds = m_soundManager;
    b2ShapeDef* ownShapeDef = m_shapeDef;
    // Every member at once, so that none is forgotten; the pointers this
    // actor owns or must not share are put right below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
    CActor::operator=(other);
#pragma GCC diagnostic pop
    m_soundManager = ownSounds;
    delete ownShapeDef;
    m_shapeDef = CopyShapeDef(other.m_shapeDef);
    // The body is the source's: the copy's would be destroyed twice.
    m_body = nullptr;
    m_shape = nullptr;
    // The assignment copied the source as owner too; contacts with this actor's shape would then
    // be credited to the source.
    m_shapeProperties.m_owner = this;

    m_owner = other.m_owner;
    m_bCollide = other.m_bCollide;
    m_bounce = other.m_bounce;
    m_collideType = other.m_collideType;
    m_bOnGround = other.m_bOnGround;
    m_bInUse = other.m_bInUse;
    m_time = other.m_time;
}

void CAttachActor::ResetActorState()
{
    // An in-use mark set before this call is lost.
    m_bInUse = false;
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_bCollide = true;
    m_autoAimMask = -1;
    m_bOnGround = false;
    m_bounce = DEFAULT_BOUNCE;
    m_collideType = COLLIDE_BOUNCE_UP;
}

bool CAttachActor::IsCollisionWithHero(CActor* other)
{
    if (!other)
        return false;
    const vuz::core::rect<int> a = GetActorColBoxInWorld();
    const vuz::core::rect<int> b = other->GetActorColBoxInWorld();
    // Strict on both axes. A box of no size strictly inside the other still overlaps: a point at
    // 5,5 lies within 0,0 to 10,10.
    return a.UpperLeftCorner.X < b.LowerRightCorner.X && b.UpperLeftCorner.X < a.LowerRightCorner.X
           && a.UpperLeftCorner.Y < b.LowerRightCorner.Y && b.UpperLeftCorner.Y < a.LowerRightCorner.Y;
}

CActor* CAttachActor::GetHero()
{
    const IActorLevel* level = IActorLevel::Current();
    return level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
}

bool CAttachActor::IsShown(const CAttachActor* actor)
{
    return actor && actor->m_bActive && actor->m_visible;
}

bool CAttachActor::TryToAttack(int attackKind)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    bool hit = false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // Inactive heroes are passed over here, unlike in the version without a parameter.
        if (!hero || !hero->m_bActive || !IsCollisionWithHero(hero))
            continue;
        hero->AddAttacker(this, EnemyAttackDamage(hero, attackKind), attackKind);
        hit = true;
    }
    return hit;
}

void CAttachActor::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level || (m_drawFlags & FLIP_VERTICAL))
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // IsCollisionWithHero answers false for null, so a hero that passes it can be used without
        // a further check.
        if (IsCollisionWithHero(hero))
            hero->AddAttacker(this, EnemyAttackDamage(hero, PECK_ATTACK_KIND), PECK_ATTACK_KIND);
    }
}

void CAttachActor::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    // The static cast checks nothing at run time, so whoever sends this message must be a CActor.
    // The pointer is only kept, not owned.
    if (pack.tag == TQ_MESSAGE_TAG_WORM && pack.sub == SUB_CAUGHT_HERO)
        m_boundActor = static_cast<CActor*>(pack.sender);
}

CAttachActor* CAttachActor::Clone()
{
    CAttachActor* copy = CAttachActorManager::GetSingleton()->Clone(this);
    // Sets a circle definition, or a newly made one, to the default size; a polygon copied from
    // the source stays as it is. If the pool gives no copy, null is passed on.
    if (copy)
        copy->InitActorColBox();
    return copy;
}

// ---- Ground reaction --------------------------------------------------------

bool CAttachActor::AcceptsGroundContact(b2Shape* other, const b2ContactPoint* point) const
{
    // The push-out is a multiple of the separation, so a contact at 0 would move nothing.
    // m_bCollide is false after a reaction that lets the actor fall through.
    if (!other || !point || point->separation == 0.0f || !m_bCollide)
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    // A shape that names an owner belongs to an actor, not to the level.
    if (properties && properties->m_owner)
        return false;
    if ((other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND) == 0)
        return false;
    // Ground without properties is solid. A value of -99 is still accepted; -100 is passed
    // through.
    return !properties || properties->m_damage >= PASSABLE_GROUND_VALUE;
}

void CAttachActor::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    CState* current = GetCurrentState();
    if (!current)
        return;
    CActorState* state = dynamic_cast<CActorState*>(current);
    // A state that returns true has dealt with the contact: neither the reaction nor the push-out
    // follows.
    if (state && state->CheckCollision(this, other, point))
        return;
    if (!AcceptsGroundContact(other, point))
        return;

    // The normal points from the ground to this actor; y grows downwards.
    const b2Vec2 n = point->normal;
    const float s = point->separation;
    // Must be set before React, where the bouncing ball reads it.
    m_bOnGround = n.y < 0.0f;
    // Flatter floors push straight up only, so that the actor does not creep sideways; other
    // surfaces push along their normal. Box2D gives a negative separation for an overlap: with
    // normal (0, -1) and separation -3 this is (0, 3), and subtracting it below raises the actor
    // by 3.
    const b2Vec2 pushOut = n.y >= FLOOR_NORMAL_Y ? b2Vec2(s * n.x, s * n.y) : b2Vec2(0.0f, s * n.y);
    // Smoke depends on the speed of the fall, so it has to come before React changes that speed.
    PuffSmoke(pushOut);
    React(n);
    SetPosition(m_pos.X - pushOut.x, m_pos.Y - pushOut.y, 0.0f);
}

void CAttachActor::PuffSmoke(const b2Vec2& pushOut)
{
    if (m_collideType == COLLIDE_BOUNCE_ON || m_collideType == COLLIDE_REFLECT_RIGHT || m_collideType == COLLIDE_STICK
        || m_collideType == COLLIDE_BALL_ROLL)
        return;
    const float dt = static_cast<float>(FrameIntervalTime());
    // The fall must be at least twice the speed gained in one frame. At 16 ms and 2000 px/s^2 that
    // is 64 px/s, while an actor resting on the ground gains only 32 per frame and so makes no
    // smoke.
    if (!(m_v.Y >= 2.0f * dt * m_a.Y / 1000.0f))
        return;
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* smoke = effects ? effects->GetEffect(CEffect::TQ_EFFECT_SMOKE) : nullptr)
        smoke->Play(m_pos.X - pushOut.x, m_pos.Y, m_pos.Y - pushOut.y, 0);
}

void CAttachActor::React(const b2Vec2& n)
{
    vuz::core::vector2df& v = m_v;
    switch (m_collideType) {
    case COLLIDE_BOUNCE_UP_BONK:
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound("SFX/BONK8", 0, true);
        // fall through
    case COLLIDE_BOUNCE_UP:
        // A fall at 800 with a factor of 0.5 leaves upwards at 400, and under the new gravity
        // rises 40 px before it falls again.
        SetV(0.0f, -v.Y * m_bounce);
        SetA(0.0f, BOUNCE_GRAVITY);
        m_bCollide = false;
        break;
    case COLLIDE_BOUNCE_ON:
        SetV(v.X, -v.Y * m_bounce);
        SetA(0.0f, BOUNCE_GRAVITY);
        m_bCollide = false;
        break;
    case COLLIDE_STICK:
        if (n.y < 0.0f) {
            SetV(0.0f, 0.0f);
            SetA(0.0f, 0.0f);
            SetAnimation(STICK_ANIM, 1, true);
            m_bCollide = false;
        }
        break;
    case COLLIDE_LAND:
        if (n.y < 0.0f) {
            if (n.y >= FLOOR_NORMAL_Y)
                v.X = 0.0f;
            // Written straight through the reference to m_v, so SetV is not called in this case.
            v.Y = 0.0f;
        }
        break;
    case COLLIDE_SLIDE:
        if (n.y < 0.0f) {
            const float length = std::sqrt(n.x * n.x + n.y * n.y);
            const float nx = n.x / length;
            const float ny = n.y / length;
            // Takes away the part of the velocity along the normal and keeps the part along the
            // surface. With normal (0.6, -0.8) and velocity (0, 100), along is -80 and the result
            // is (48, 36). The test for n.y above also rules out a length of 0.
            const float along = v.X * nx + v.Y * ny;
            SetV(v.X - along * nx, v.Y - along * ny);
        }
        break;
    case COLLIDE_REFLECT_RIGHT: {
        // Mirrors the velocity at the surface, which needs a normal of length 1. With normal (0,
        // -1) and velocity (100, 300), d is 600 and the mirrored velocity (100, -300). The x speed
        // is then raised to 500, and a factor of 0.5 leaves (250, -150). m_bCollide stays set, so
        // it can reflect again.
        const float d = -2.0f * (v.X * n.x + v.Y * n.y);
        SetV(std::max(v.X + d * n.x, REFLECT_MIN_VX) * m_bounce, (v.Y + d * n.y) * m_bounce);
        break;
    }
    case COLLIDE_BALL_BOUNCE:
        if (m_bOnGround)
            BounceBall(n);
        break;
    case COLLIDE_BALL_ROLL:
        RollBall(n);
        break;
    default:
        break;
    }
}

void CAttachActor::BounceBall(const b2Vec2& n)
{
    // The first landing in another animation only stops the ball and starts animation 0; the
    // bounce comes from a later contact during that animation.
    if (m_curAnim != 0) {
        SetV(0.0f, 0.0f);
        SetAnimation(0, 1, true);
        return;
    }
    // It bounces only on the frame that shows it squashed.
    const int steps = m_pSprite && m_pSprite->GetNumberOfAnims() > 0 ? m_pSprite->GetNumberOfAFrames(0) : 0;
    // The range test comes first for a reason: without a sprite steps is 0, so the sprite is not
    // used on the right.
    if (m_curAFrame < 0 || m_curAFrame >= steps || m_pSprite->GetFrameFromAFrame(0, m_curAFrame) != BALL_BOUNCE_FRAME)
        return;
    const float d = -2.0f * (m_v.X * n.x + m_v.Y * n.y);
    float vx = (m_v.X + d * n.x) * m_bounce;
    // The bounce factor applies to x only. The rise is forced into a fixed range below, so the
    // height hardly depends on the fall: deep in the level, -300 becomes -1000 and -1500 becomes
    // -1200.
    float vy = m_v.Y + d * n.y;
    if (m_pos.Y > BALL_DEEP_Y) {
        vy = std::min(std::max(vy, BALL_DEEP_VY_MIN), BALL_DEEP_VY_MAX);
        // A slow ball is sped up sideways: -50 becomes -200 and 100 becomes 250, while 400 stays.
        // A ball with no x speed goes on bouncing on the spot.
        vx = AtLeast(vx, BALL_DEEP_VX_LEFT, BALL_DEEP_VX_RIGHT);
    } else {
        vy = std::min(std::max(vy, BALL_VY_MIN), BALL_VY_MAX);
        vx = AtLeast(vx, BALL_VX_LEFT, BALL_VX_RIGHT);
    }
    SetV(vx, vy);
    const float dx = m_pos.X - BALL_DROP_X;
    const float dy = m_pos.Y - BALL_DROP_Y;
    // Squared distances are compared, which saves the root. With m_bCollide cleared, later
    // contacts are ignored and the ball falls on through.
    if (dx * dx + dy * dy < BALL_DROP_RADIUS * BALL_DROP_RADIUS)
        m_bCollide = false;
}

void CAttachActor::RollBall(const b2Vec2& n)
{
    // The slope's direction, taken pointing right.
    const double mx = n.x < 0.0f ? -n.x : n.x;
    const double my = n.x < 0.0f ? n.y : -n.y;
    // Kept for flat ground, where mx is 0: the cosine is then practically 0, and so is the
    // acceleration.
    double degrees = 90.0;
    if (mx != 0.0) {
        const double c = std::fabs(mx) / std::sqrt(mx * mx + my * my);
        // This is the arc cosine of c, so cosTheta below comes back to c. The steeper the slope,
        // the larger it is.
        degrees = std::atan(std::sqrt(1.0 - c * c) / c) * DEGREES_PER_RADIAN;
    }
    const double cosTheta = std::cos(degrees * RADIANS_PER_DEGREE);
    // The sign of my tells which way is downhill: positive to the right, negative to the left. A
    // ball at rest counts as climbing only on a slope that falls to the right.
    const bool climbing = (my < 0.0 && m_v.X > 0.0f) || (my > 0.0 && m_v.X <= 0.0f);
    const double kx = climbing ? ROLL_CLIMB_X : ROLL_X;
    const double ky = climbing ? ROLL_CLIMB_Y : ROLL_Y;
    // The acceleration points downhill. With normal (0.6, -0.8), mx is 0.6, my 0.8 and cosTheta
    // 0.6, which gives (960, 288) when rolling down and (4800, 1440) when climbing.
    SetA(static_cast<float>(kx * cosTheta * my), static_cast<float>(ky * cosTheta * mx));
}
