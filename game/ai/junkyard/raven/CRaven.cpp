/*
 * Gives a raven its tuning, its tests and reactions, and its feathers, while the state classes
 * decide what it does next. The tests for swooping, pecking and touching all measure against the
 * first main player, and CheckAttack turns a hit into the state to go to. Feathers live in
 * parallel arrays sized once in Init: ShedFeathers launches them, Update moves them and Draw shows
 * them apart from the raven's own sprite. Tuning must be read before the arrays are sized, and the
 * arrays sized before LoadRes fills their sprites.
 */
#include "ai/junkyard/raven/CRaven.h"

#include "ai/framework/CActorState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/junkyard/raven/CRavenStateDead.h"
#include "ai/junkyard/raven/CRavenStateHurt.h"
#include "ai/junkyard/raven/CRavenStateInit.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/quaternion.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

// Defaults shared by all ravens, in force until ReadRavenTuning replaces them from the script
// table.
float RAVEN_TARGET_OFFSET_X = 0.0f;
float RAVEN_TARGET_OFFSET_Y = 100.0f;
float RAVEN_FLY_SPEED_X = 300.0f;
float RAVEN_FLY_SPEED_Y = 300.0f;
float RAVEN_FLY_UP_Y_DISTANCE = 70.0f;
float RAVEN_TURN_DISTANCE = 35.0f;
float RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE = 50.0f;
float RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE = 240.0f;
float RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE = 50.0f;
float RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE = 15.0f;
float RAVEN_PREPARE_SWOOP_DOWN_SPEED_X = 300.0f;
float RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y = 300.0f;
float RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X = 1000.0f;
float RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y = 1000.0f;
float RAVEN_SWOOP_DOWN_SPEED_X = 200.0f;
float RAVEN_SWOOP_DOWN_SPEED_Y = 200.0f;
float RAVEN_SWOOP_DOWN_ACCELERATE_X = 250.0f;
float RAVEN_SWOOP_DOWN_ACCELERATE_Y = 250.0f;
float RAVEN_STOP_SWOOP_DOWN_MIN_TIME = 200.0f;
float RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE = 25.0f;
float RAVEN_PECK_RANGE = 40.0f;
float RAVEN_PECK_OFFSET_X = 0.0f;
float RAVEN_PECK_OFFSET_Y = 70.0f;
float RAVEN_FLY_AWAY_SPEED_X = 300.0f;
float RAVEN_FLY_AWAY_SPEED_Y = 300.0f;
float RAVEN_HURT_SPEED = 100.0f;
float RAVEN_HURT_TIME = 700.0f;
float RAVEN_PECK_TIME = 3001.0f;
float RAVEN_PECK_INTERVAL = 300.0f;
int FEATHER_REDIRECTION_TIME_1 = 100;
int FEATHER_REDIRECTION_TIME_2 = 500;
float FEATHER_FLY_SPEED_1 = 0.8f;
float FEATHER_FLY_SPEED_2 = 0.3f;
// Fixes the number of feather slots when a raven is initialised; a value read later does not
// resize the arrays of one already built.
int FEATHER_NUM = 20;
int FEATHER_HURT_NUM = 5;

const char* const CRaven::SPRITE = "data/2d/lv_scrapvale/bird.bsprite";

namespace {

const char* const RAVEN_TUNING_TABLE = "raven_property";
const char* const MAX_HP_KEY = "CROW";
const char* const HIT_SOUND = "SFX/BUZZARD2";

const int ANIM_FEATHER = 10;

// A dead raven's one bounce: it leaves the ground at half its falling speed
// and falls back under this gravity, px/s^2.
const float BOUNCE_DAMPING = -0.5f;
const float BOUNCE_GRAVITY = 2000.0f;

// Multiples of the fixed box around the camera beyond which a raven goes.
const float OUT_LEFT_RIGHT = 3.0f;
const float OUT_BELOW = 10.0f;
const float OUT_ABOVE = 5.0f;

// A feather falls 0.0001 px/ms^2 times its time squared besides its drift.
const float FEATHER_FALL = 0.0001f;

const float DEG_TO_RAD = 0.01745329238474369f;

template <typename T>
void Read(T& value, const char* key)
{
    // The default is no fallback here: whatever the lookup returns replaces it.
    value = getConfigValue<T>(key, RAVEN_TUNING_TABLE);
}

// Turns the variable's own name into its script key, so renaming a variable also changes the key
// looked up.
#define RAVEN_READ(name) Read(name, #name)

void ReadRavenTuning()
{
    RAVEN_READ(RAVEN_TARGET_OFFSET_X);
    RAVEN_READ(RAVEN_TARGET_OFFSET_Y);
    RAVEN_READ(RAVEN_FLY_SPEED_X);
    RAVEN_READ(RAVEN_FLY_SPEED_Y);
    RAVEN_READ(RAVEN_FLY_UP_Y_DISTANCE);
    RAVEN_READ(RAVEN_TURN_DISTANCE);
    RAVEN_READ(RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE);
    RAVEN_READ(RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE);
    RAVEN_READ(RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE);
    RAVEN_READ(RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE);
    RAVEN_READ(RAVEN_PREPARE_SWOOP_DOWN_SPEED_X);
    RAVEN_READ(RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y);
    RAVEN_READ(RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X);
    RAVEN_READ(RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y);
    RAVEN_READ(RAVEN_SWOOP_DOWN_SPEED_X);
    RAVEN_READ(RAVEN_SWOOP_DOWN_SPEED_Y);
    RAVEN_READ(RAVEN_SWOOP_DOWN_ACCELERATE_X);
    RAVEN_READ(RAVEN_SWOOP_DOWN_ACCELERATE_Y);
    RAVEN_READ(RAVEN_STOP_SWOOP_DOWN_MIN_TIME);
    RAVEN_READ(RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE);
    RAVEN_READ(RAVEN_PECK_RANGE);
    RAVEN_READ(RAVEN_PECK_OFFSET_X);
    RAVEN_READ(RAVEN_PECK_OFFSET_Y);
    RAVEN_READ(RAVEN_FLY_AWAY_SPEED_X);
    RAVEN_READ(RAVEN_FLY_AWAY_SPEED_Y);
    RAVEN_READ(RAVEN_HURT_SPEED);
    RAVEN_READ(RAVEN_HURT_TIME);
    RAVEN_READ(RAVEN_PECK_TIME);
    RAVEN_READ(RAVEN_PECK_INTERVAL);
    RAVEN_READ(FEATHER_REDIRECTION_TIME_1);
    RAVEN_READ(FEATHER_REDIRECTION_TIME_2);
    RAVEN_READ(FEATHER_FLY_SPEED_1);
    RAVEN_READ(FEATHER_FLY_SPEED_2);
    RAVEN_READ(FEATHER_NUM);
    RAVEN_READ(FEATHER_HURT_NUM);
}

#undef RAVEN_READ

// Gives 0 to n - 1 as long as Rand is not negative; n must not be 0.
int RandMod(int n)
{
    return Math::Rand() % n;
}

} // namespace

CRaven::CRaven()
    : m_featherCount(0), m_timer(nullptr), m_stateTime(0.0f), m_bCanPeck(false), m_bDead(false), m_bCanBounce(true),
      m_bHurtFeathersLaunched(false)
{
    m_featherDir.set_granularity(1);
    m_featherOrigin.set_granularity(1);
    m_featherTime.set_granularity(1);
    m_featherRedirectTime.set_granularity(1);
    m_featherSpeed.set_granularity(1);
    m_featherAngle.set_granularity(1);
    m_featherSpin.set_granularity(1);
    m_type = TQ_MESSAGE_TAG_RAVEN;
    m_classId = CLASS_ID;
    // A virtual call in a constructor stops at this class anyway, and the explicit scope shows it.
    // This overload takes no record, so pecking stays allowed until a record says otherwise.
    CRaven::Init();
}

CRaven::~CRaven()
{
    CRaven::Release();
}

CRaven* CRaven::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CRaven>(machine, TQ_MESSAGE_TAG_RAVEN, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CRaven::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    // First, so that the first raven already has the script's feather count.
    RefreshLua();
    m_timer = Root::GetSingleton()->m_timer;
    m_playing = true;
    m_bCanPeck = true;
    m_featherCount = 0;
    SizeFeathers(FEATHER_NUM);
    return true;
}

// One index names the same feather in every array, so all must be resized together. A negative
// count gives no feathers.
void CRaven::SizeFeathers(int count)
{
    const vuz::u32 n = static_cast<vuz::u32>(std::max(count, 0));
    m_feathers.resize(n, AnimObject2D());
    m_featherDir.set_used(n);
    m_featherOrigin.set_used(n);
    m_featherTime.set_used(n);
    m_featherRedirectTime.set_used(n);
    m_featherSpeed.set_used(n);
    m_featherAngle.set_used(n);
    m_featherSpin.set_used(n);
}

bool CRaven::Init(const short* record)
{
    // Overrides the permission the plain Init gave; without a record the raven does not peck.
    m_bCanPeck = record && record[RECORD_RAVEN_PECK] != 0;
    return CActor::Init(record);
}

bool CRaven::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // A sprite without the feather's animation fails as a missing one does.
    for (AnimObject2D& feather : m_feathers) {
        // Animation 10 is valid only if the sprite has at least 11.
        if (!feather.TryLoad(SPRITE, true) || feather.GetNumAnimations() <= ANIM_FEATHER)
            return false;
        feather.SetAnimation(ANIM_FEATHER, -1, true);
        feather.m_playing = true;
    }
    return true;
}

void CRaven::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>(MAX_HP_KEY);
    // Each refresh also refills the HP, even of a raven already hurt.
    SetHP(m_maxHP);
    // Static because the tuning it guards is global too: one flag serves all ravens.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadRavenTuning);
}

bool CRaven::Release()
{
    return true;
}

void CRaven::Activate()
{
    CActor::Activate();
    ChangeState(CRavenStateInit::GetSingletonPtr());
}

void CRaven::ResetActorState()
{
    ChangeState(CRavenStateInit::GetSingletonPtr());
}

void CRaven::Reset()
{
    CActor::Reset();
    // Dropping the count hides the feathers but keeps their slots and loaded sprites for the next
    // shedding.
    m_featherCount = 0;
    m_stateTime = 0.0f;
    // A reset raven is the one its record made: it may peck again, and it is
    // alive with its bounce to come.
    m_bCanPeck = m_params[RECORD_RAVEN_PECK] != 0;
    m_bDead = false;
    m_bCanBounce = true;
}

void CRaven::Update()
{
    MoveFeathers(FrameTime());
    CActor::Update();
}

void CRaven::Draw()
{
    DrawFeathers();
    CActor::Draw();
}

unsigned CRaven::FrameTime() const
{
    return m_timer ? m_timer->GetIntervalTime() : FrameIntervalTime();
}

CActor* CRaven::GetHero()
{
    const IActorLevel* level = IActorLevel::Current();
    // Only player 0 is considered. The result is null without a level or players, so callers have
    // to check it.
    return level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
}

vuz::core::vector2df CRaven::GetTarget(CActor* hero)
{
    // With y down, subtracting puts the point above the hero: 100 px by default. The hero must not
    // be null.
    return vuz::core::vector2df(hero->m_pos.X, hero->m_pos.Y - RAVEN_TARGET_OFFSET_Y);
}

bool CRaven::IsCollisionWithHero()
{
    CActor* hero = GetHero();
    if (!hero)
        return false;
    const vuz::core::rect<int> a = GetActorColBoxInWorld();
    const vuz::core::rect<int> b = hero->GetActorColBoxInWorld();
    // Strict comparisons, so boxes that merely share an edge do not collide: a right edge at 100
    // misses a left edge at 100.
    return a.UpperLeftCorner.X < b.LowerRightCorner.X && a.LowerRightCorner.X > b.UpperLeftCorner.X &&
           a.UpperLeftCorner.Y < b.LowerRightCorner.Y && a.LowerRightCorner.Y > b.UpperLeftCorner.Y;
}

bool CRaven::TryToAttack()
{
    if (!IsCollisionWithHero())
        return false;
    // Cannot be null here, as the collision test has just found a hero.
    CActor* hero = GetHero();
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    // A hero that is no IMainPlayer is still registered as attacked, with damage 0.
    const int damage = player ? player->GetDamageFrom(ACTOR_ATTACK_CROWATTACK) : 0;
    hero->AddAttacker(this, damage, ACTOR_ATTACK_CROWATTACK);
    return true;
}

void CRaven::DealPeck(CWorm* hero)
{
    // An interval of 0 (a missing key) would divide by zero.
    const float interval = std::max(RAVEN_PECK_INTERVAL, 1.0f);
    // Charges the whole peck at once, as damage per interval times the number of intervals. With
    // 3001 and 300, a damage of 2 gives about 20.01 before the conversion to int.
    const float damage = static_cast<float>(hero->GetDamageFrom(ACTOR_ATTACK_CROWPECK)) * RAVEN_PECK_TIME / interval;
    hero->AddAttacker(this, vuz::core::truncateSaturated<int>(damage), ACTOR_ATTACK_CROWPECK);
}

CState* CRaven::CheckAttack()
{
    // Only the first record is charged. As it is not cleared here, a second call in the same frame
    // would take the damage again.
    if (!HasAttacker())
        return nullptr;
    // The record stays for the states' Exit and the actor's update to clear:
    // a kill is scored from it.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    playSound(HIT_SOUND, false, false, false, 0);
    if (GetHP() > 0)
        return CRavenStateHurt::GetSingletonPtr();
    return CRavenStateDead::GetSingletonPtr();
}

bool CRaven::CanPeck()
{
    if (!m_bCanPeck)
        return false;
    // Only the walking hero can be pecked: its hurt keeps the pecked flag.
    CWorm* hero = dynamic_cast<CWorm*>(GetHero());
    // Casting a null hero gives null as well, so this one test covers both no hero and a hero of
    // another class.
    if (!hero)
        return false;
    const vuz::core::vector2df target = GetTarget(hero);
    const float dx = m_pos.X - target.X;
    const float dy = m_pos.Y - target.Y;
    // Distance counts from the point above the hero, not from the hero. With a range of 40,
    // offsets of 30 and 20 px (about 36) pass, while 30 and 30 (about 42) fail. The hero must also
    // be on the ground and not already hurt.
    return std::sqrt(dx * dx + dy * dy) < RAVEN_PECK_RANGE && hero->IsStandingOnGround() && !hero->m_hurtFlag;
}

bool CRaven::CanStartSwoop()
{
    CActor* hero = GetHero();
    if (!hero)
        return false;
    // Positive while the hero is on the side the raven faces; a hero behind it gives a negative
    // value and no swoop.
    const float ahead = IsFace2Right() ? hero->m_pos.X - m_pos.X : m_pos.X - hero->m_pos.X;
    const float below = GetTarget(hero).Y - m_pos.Y;
    // Written as negated comparisons so that a NaN distance is refused too.
    if (!(ahead >= 0.0f) || !(below >= RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE))
        return false;
    // With the defaults, a hero 40 px ahead whose target point is 300 px below is too deep for the
    // normal window of 50 by 240. Once only 15 px ahead the depth limit no longer applies, and the
    // swoop starts.
    return (ahead <= RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE && below <= RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE) ||
           ahead <= RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE;
}

void CRaven::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    // A shape without properties, or whose properties name no owner, counts as ground to bounce
    // on.
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    const bool ownedByActor = properties && properties->m_owner;
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    // The current state gets the contact first and can claim it by returning true, which rules out
    // the bounce.
    if (state && state->CheckCollision(this, other, point))
        return;
    const float s = point->separation;
    if (ownedByActor || s == 0.0f || !m_bCanBounce || !m_bDead)
        return;
    // A fall at 400 px/s turns into a rise at 200, which under a gravity of 2000 px/s^2 peaks 10
    // px up after 0.1 s.
    SetV(0.0f, BOUNCE_DAMPING * m_v.Y);
    SetA(0.0f, BOUNCE_GRAVITY);
    // Box2D reports overlap as a negative separation, so this moves against the normal by the
    // depth: -3 with normal (0, 1) lifts the raven by 3.
    SetPosition(m_pos.X + s * point->normal.x, m_pos.Y + s * point->normal.y, 0.0f);
    m_bCanBounce = false;
}

bool CRaven::CheckInActivate(float cx, float cy)
{
    // A removed raven falls on until it is far enough from the camera.
    const float dx = cx - m_pos.X;
    // Camera minus raven, so the sides swap: a raven below the camera is tested against the box's
    // top constant, one to the right against its left.
    const float dy = cy - m_pos.Y;
    return dx < OUT_LEFT_RIGHT * ACTOR_DEFAULT_INACTIVATE_BOX_LEFT ||
           dx > OUT_LEFT_RIGHT * ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT || dy < OUT_BELOW * ACTOR_DEFAULT_INACTIVATE_BOX_TOP ||
           dy > OUT_ABOVE * ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM;
}

// Feathers before first keep flying and only those from first up to count are launched: 5 and 20
// leave 0 to 4 alone and start 5 to 19, given enough slots.
void CRaven::ShedFeathers(int first, int count)
{
    // Never more than the slots this raven was built with.
    m_featherCount = std::max(0, std::min(count, FeatherSlots()));
    for (int i = std::max(first, 0); i < m_featherCount; ++i)
        LaunchFeather(i);
}

void CRaven::LaunchFeather(int i)
{
    const vuz::u32 k = static_cast<vuz::u32>(i);
    m_featherOrigin[k] = vuz::core::position2d<float>(m_pos.X, m_pos.Y);
    const int r1 = RandMod(20);
    const int r2 = RandMod(20);
    // x spans -10 to 9 and y -18 to 1, so with y down nearly all feathers burst upwards.
    // Normalizing leaves the pace to the speed below, 0.4 to 0.599 px/ms.
    m_featherDir[k] = vuz::core::vector2d<float>(static_cast<float>(r1 - 10), static_cast<float>(r2 - 18)).normalize();
    m_featherRedirectTime[k] = static_cast<float>(RandMod(300));
    m_featherTime[k] = 0;
    m_featherSpeed[k] = static_cast<float>(RandMod(200) + 400) / 1000.0f;
    m_featherAngle[k] = static_cast<vuz::u32>(RandMod(180));
    // 0 to 29 degrees, added at each MoveFeathers call whatever the frame time.
    m_featherSpin[k] = static_cast<vuz::u32>(RandMod(30));
}

// Position is computed afresh from origin, direction, speed and time since the last launch or
// redirection. At 0.5 px/ms straight up, 200 ms give 100 px of rise less 4 px of fall.
void CRaven::MoveFeathers(unsigned dt)
{
    for (int i = 0; i < std::min(m_featherCount, FeatherSlots()); ++i) {
        const vuz::u32 k = static_cast<vuz::u32>(i);
        m_featherAngle[k] += m_featherSpin[k];
        m_featherTime[k] += dt;
        if (static_cast<float>(m_featherTime[k]) > m_featherRedirectTime[k]) {
            // A new drift starts from where the feather is.
            const float t = static_cast<float>(m_featherTime[k]);
            // The origin has to move before direction, speed and time are overwritten, because it
            // is worked out from the old ones.
            m_featherOrigin[k].X += m_featherDir[k].X * m_featherSpeed[k] * t;
            m_featherOrigin[k].Y += m_featherDir[k].Y * m_featherSpeed[k] * t + t * t * FEATHER_FALL;
            const int r1 = RandMod(20);
            // y is fixed at 10 against an x of -10 to 9, so each later drift goes down, at most 45
            // degrees off vertical.
            m_featherDir[k] = vuz::core::vector2d<float>(static_cast<float>(r1 - 10), 10.0f).normalize();
            // Zeroing the time also drops the fall speed gathered so far, so the feather flutters
            // instead of plunging.
            m_featherTime[k] = 0;
            m_featherSpeed[k] = static_cast<float>(RandMod(100) + 150) / 1000.0f;
            m_featherRedirectTime[k] = static_cast<float>(RandMod(1000) + 100);
        }
        AnimObject2D& feather = m_feathers[k];
        feather.Update(static_cast<float>(dt));
        // Read again because a redirection may just have zeroed it; the feather then sits exactly
        // on its new origin, without a jump.
        const float t = static_cast<float>(m_featherTime[k]);
        feather.m_pos = vuz::core::vector3df(m_featherOrigin[k].X + m_featherSpeed[k] * m_featherDir[k].X * t,
                                             m_featherOrigin[k].Y + t * m_featherSpeed[k] * m_featherDir[k].Y +
                                                 t * t * FEATHER_FALL,
                                             0.0f);
    }
}

void CRaven::DrawFeathers()
{
    for (int i = 0; i < std::min(m_featherCount, FeatherSlots()); ++i) {
        AnimObject2D& feather = m_feathers[static_cast<size_t>(i)];
        const float a = static_cast<float>(m_featherAngle[static_cast<vuz::u32>(i)]) * DEG_TO_RAD;
        RenderFX* fx = feather.GetRenderFX();
        // A rotation about z as a quaternion takes half the angle: 90 degrees gives about (0, 0,
        // 0.707, 0.707).
        fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(a / 2.0f), std::cos(a / 2.0f)));
        // The pivot follows the feather so that it spins in place.
        fx->m_pivotX = feather.m_pos.X;
        fx->m_pivotY = feather.m_pos.Y;
        feather.Draw();
    }
}
