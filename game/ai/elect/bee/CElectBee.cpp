/*
 * Implements a flying enemy that picks a nearby hero, steers to a hover point beside and above it,
 * hurts it on touch and scatters sparks. Init with a record takes the sparks from the shared pool,
 * Activate readies them hidden, DropObjects throws them in batches, IsObjectsVisible hides the
 * fallen ones and Release gives them back. The targeting and steering methods share m_pTarget,
 * which Activate and CheckIdle set. The distances and speeds are globals that the configuration
 * can replace, so a change reaches all bees.
 */
#include "ai/elect/bee/CElectBee.h"

#include "ai/elect/bee/CElectBeeStateDead.h"
#include "ai/elect/bee/CElectBeeStateHurt.h"
#include "ai/elect/bee/CElectBeeStateIdle.h"
#include "ai/framework/ActorSprites.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <cmath>

// Starting values, until ReadBeeTuning writes over them. Y grows downwards, so the negative Y
// offset puts the hover point above the hero.
float ELECTBEE_TARGET_OFFSET_X = 80.0f;
float ELECTBEE_TARGET_OFFSET_Y = -150.0f;
float ELECTBEE_CHASE_SPEED = 600.0f;
float ELECTBEE_CHASE_ACC = 50.0f;
float ELECTBEE_FLYUP_SPEED_X = 400.0f;
float ELECTBEE_FLYUP_SPEED_Y = 400.0f;
float ELECTBEE_FLYUP_DISTANCE = 300.0f;
float ELECTBEE_READY_DISTANCE = 300.0f;
float ELECTBEE_RANGE_X = 500.0f;
float ELECTBEE_RANGE_Y = 1000.0f;
float ELECTBEE_WAIT_TIME = 200.0f;
float ELECTBEE_HURT_TIME = 200.0f;
float ELECTBEE_ATTACK_SPEED = 800.0f;
float ELECTBEE_ATTACK_ACC = 1000.0f;
float ELECTBEE_READY_SPEED = 300.0f;
float ELECTBEE_READY_ACC = 100.0f;

namespace {

const char* const BEE_TUNING_TABLE = "electbee_params";
const char* const BEE_MAX_HP_KEY = "ELECT_BEE";

// Pairs each configuration key with the global it fills. A tuning value without an entry here
// keeps its starting value.
const FloatTuningKey TUNING_KEYS[] = {
    {"ELECTBEE_TARGET_OFFSET_X", &ELECTBEE_TARGET_OFFSET_X},
    {"ELECTBEE_TARGET_OFFSET_Y", &ELECTBEE_TARGET_OFFSET_Y},
    {"ELECTBEE_CHASE_SPEED", &ELECTBEE_CHASE_SPEED},
    {"ELECTBEE_CHASE_ACC", &ELECTBEE_CHASE_ACC},
    {"ELECTBEE_FLYUP_SPEED_X", &ELECTBEE_FLYUP_SPEED_X},
    {"ELECTBEE_FLYUP_SPEED_Y", &ELECTBEE_FLYUP_SPEED_Y},
    {"ELECTBEE_FLYUP_DISTANCE", &ELECTBEE_FLYUP_DISTANCE},
    {"ELECTBEE_READY_DISTANCE", &ELECTBEE_READY_DISTANCE},
    {"ELECTBEE_RANGE_X", &ELECTBEE_RANGE_X},
    {"ELECTBEE_RANGE_Y", &ELECTBEE_RANGE_Y},
    {"ELECTBEE_WAIT_TIME", &ELECTBEE_WAIT_TIME},
    {"ELECTBEE_HURT_TIME", &ELECTBEE_HURT_TIME},
    {"ELECTBEE_ATTACK_SPEED", &ELECTBEE_ATTACK_SPEED},
    {"ELECTBEE_ATTACK_ACC", &ELECTBEE_ATTACK_ACC},
    {"ELECTBEE_READY_SPEED", &ELECTBEE_READY_SPEED},
    {"ELECTBEE_READY_ACC", &ELECTBEE_READY_ACC},
};

void ReadBeeTuning()
{
    for (const FloatTuningKey& key : TUNING_KEYS)
        *key.value = getConfigValue<float>(key.name, BEE_TUNING_TABLE);
}

CActor* NearestHero(CActor* actor)
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetNearestMainPlayer(actor, NEAR_ORIENTATION_XY) : nullptr;
}

// A spark's speed on one axis, away from the bee on the side it was put.
int SparkSpeed(int offset)
{
    // The bounds are negated and swapped so that the lower one stays first. An offset of 0 takes
    // the negative side.
    return offset > 0 ? Math::Rand(CElectBee::SPARK_MIN_SPEED, CElectBee::SPARK_MAX_SPEED, 0)
                      : Math::Rand(-CElectBee::SPARK_MAX_SPEED, -CElectBee::SPARK_MIN_SPEED, 0);
}

} // namespace

CElectBee::CElectBee() : m_pTarget(nullptr), m_bApproach(false), m_nDropIndex(0), m_vDivePoint(0.0f, 0.0f), m_nTimeMark(0)
{
    // The slots must be null before Init with a record runs, as it takes a spark only for an empty
    // slot.
    for (CAttachActor*& spark : m_pSparks)
        spark = nullptr;
    m_type = TQ_MESSAGE_TAG_ELECT_BEE;
    m_classId = CLASS_ID;
    CElectBee::Init();
}

CElectBee::~CElectBee()
{
    CElectBee::Release();
}

CElectBee* CElectBee::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CElectBee>(machine, TQ_MESSAGE_TAG_ELECT_BEE, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CElectBee::Init()
{
    RefreshLua();
    return true;
}

bool CElectBee::Init(const short* record)
{
    // A failed load doesn't stop the sparks from being taken; the result is only handed back at
    // the end.
    const bool loaded = CActor::Init(record);
    // Taken once: a second load keeps the sparks it has. They show the
    // bee's own sheet.
    const char* sheet = GetSpriteName(GetClassSpriteID(CLASS_ID));
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    for (CAttachActor*& spark : m_pSparks) {
        if (spark)
            continue;
        spark = pool->CreateAttachActor();
        spark->m_owner = this;
        spark->TryLoad(sheet, true);
        spark->InitActorColBox();
        spark->m_collideType = CAttachActor::COLLIDE_LAND;
    }
    return loaded;
}

bool CElectBee::LoadRes()
{
    // Activate gives the sparks animations from the bee's own sheet, so the sheet must reach that
    // far: if the last spark animation were 7, it would need at least 8 animations.
    return CActor::LoadRes() && GetNumAnimations() > ANIM_SPARK_LAST;
}

bool CElectBee::Release()
{
    // The pool may have gone first at exit; it deleted the sparks then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (CAttachActor*& spark : m_pSparks) {
        if (spark && pool) {
            if (spark->m_bActive)
                spark->InActivate();
            pool->ReleaseAttachActor(spark);
        }
        // Cleared even when the pool is gone, so a second Release, such as the destructor's, finds
        // nothing to give back.
        spark = nullptr;
    }
    return true;
}

void CElectBee::RefreshLua()
{
    // One flag for all bees, like the globals that ReadBeeTuning fills.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, BEE_MAX_HP_KEY, loaded, ReadBeeTuning);
}

void CElectBee::Activate()
{
    CActor::Activate();
    m_pTarget = NearestHero(this);
    for (CAttachActor* spark : m_pSparks) {
        if (!spark)
            continue;
        spark->Activate();
        spark->SetAnimation(ANIM_SPARK_FIRST + Math::Rand(ANIM_SPARK_LAST - ANIM_SPARK_FIRST), LOOP_FOREVER, true);
        // The sparks are active from here on but stay hidden and stopped until DropObjects throws
        // them.
        spark->m_visible = false;
        spark->m_playing = false;
        spark->m_autoAimMask = 0;
        spark->m_bCollide = false;
        spark->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
    m_nDropIndex = 0;
    // Comes last, so the idle state starts with the target chosen and the sparks ready.
    ChangeState(CElectBeeStateIdle::GetSingletonPtr());
}

void CElectBee::InActivate()
{
    CActor::InActivate();
    for (CAttachActor* spark : m_pSparks)
        if (spark)
            spark->InActivate();
}

void CElectBee::Update()
{
    for (CAttachActor* spark : m_pSparks)
        if (spark)
            spark->Update();
    CActor::Update();
}

void CElectBee::Draw()
{
    // Sparks are drawn before the bee, which is then painted over them.
    for (CAttachActor* spark : m_pSparks)
        if (spark)
            spark->Draw();
    CActor::Draw();
}

bool CElectBee::IsCollisionWithActor(CActor* actor)
{
    return actor && GetActorColBoxInWorld().isRectCollided(actor->GetActorColBoxInWorld());
}

bool CElectBee::CheckAttack()
{
    if (!HasAttacker())
        return false;
    // Only the first attacker's damage is taken, even if several are waiting.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    return true;
}

bool CElectBee::CheckAttackTarget()
{
    // A bee without HP no longer hurts. The collision test is false for a null target, so
    // m_pTarget can be used below.
    if (GetHP() <= 0 || !IsCollisionWithActor(m_pTarget))
        return false;
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(m_pTarget);
    m_pTarget->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_ELECTBEE) : 0, ACTOR_ATTACK_ELECTBEE);
    return true;
}

bool CElectBee::CheckIdle()
{
    CActor* hero = NearestHero(this);
    if (!hero)
        return true;
    // Whole pixels, as the distances are cut.
    const float dx = std::fabs(std::trunc(hero->m_pos.X - m_pos.X));
    const float dy = std::fabs(std::trunc(hero->m_pos.Y - m_pos.Y));
    // With the starting range of 500, a distance of 500.9 is cut to 500 and still counts as near,
    // while 501 is too far. When too far, the old target is kept.
    if (dx > ELECTBEE_RANGE_X || dy > ELECTBEE_RANGE_Y)
        return true;
    m_pTarget = hero;
    return false;
}

bool CElectBee::CheckReady()
{
    if (!m_pTarget)
        return false;
    const float dx = m_pTarget->m_pos.X - m_pos.X;
    const float dy = m_pTarget->m_pos.Y + ELECTBEE_TARGET_OFFSET_Y - m_pos.Y;
    // Measured from the bee down to the hover height, so negative means the bee is already below
    // it.
    if (dy < 0.0f)
        return false;
    // Almost straight above the hero the bee is ready however high it is; the circle below would
    // refuse a greater height.
    if (dy > ELECTBEE_READY_DISTANCE - READY_BAND && std::fabs(dx) < ELECTBEE_TARGET_OFFSET_X)
        return true;
    // Squares are compared to save the root. With the starting distance of 300, dx 180 and dy 200
    // give 72400, less than 90000, so the bee is ready.
    return dx * dx + dy * dy < ELECTBEE_READY_DISTANCE * ELECTBEE_READY_DISTANCE;
}

bool CElectBee::ArriveTop()
{
    if (!m_pTarget)
        return true;
    const float dx = m_pTarget->m_pos.X - m_pos.X;
    const float dy = m_pTarget->m_pos.Y - m_pos.Y;
    // Distance in any direction counts, not only height. Without a target the bee counts as
    // arrived.
    return std::sqrt(dx * dx + dy * dy) >= ELECTBEE_FLYUP_DISTANCE;
}

void CElectBee::DropObjects()
{
    // Starts again at slot 0 when a whole batch no longer fits. With 10 sparks in batches of 4,
    // the starts would be 0, 4, 0, and the last two would stay unused. A batch must not exceed
    // SPARK_COUNT, or the loop would run past the array.
    if (m_nDropIndex + ELECTBEE_DROP_OBJECTS > SPARK_COUNT)
        m_nDropIndex = 0;
    for (int i = m_nDropIndex; i < m_nDropIndex + ELECTBEE_DROP_OBJECTS; ++i) {
        CAttachActor* spark = m_pSparks[i];
        if (!spark)
            continue;
        spark->m_playing = true;
        spark->m_visible = true;
        const int rx = Math::Rand(-SPARK_SCATTER, SPARK_SCATTER, 0);
        const int ry = Math::Rand(-SPARK_SCATTER, SPARK_SCATTER, 0);
        spark->SetPosition(m_pos.X + static_cast<float>(rx), m_pos.Y + static_cast<float>(ry), 0.0f);
        // Taken from the same offset that placed the spark, so it flies away from the bee.
        const int vx = SparkSpeed(rx);
        const int vy = SparkSpeed(ry);
        spark->SetV(static_cast<float>(vx), static_cast<float>(vy));
        spark->SetA(0.0f, SPARK_GRAVITY);
    }
    m_nDropIndex += ELECTBEE_DROP_OBJECTS;
}

// More than a question: it also hides and stops sparks that are too far below the camera's centre.
// Those off to the side or above are left alone.
bool CElectBee::IsObjectsVisible()
{
    const IActorLevel* level = IActorLevel::Current();
    const int cy = level ? vuz::core::truncateSaturated<int>(level->GetCameraCentre().Y) : 0;
    bool visible = false;
    for (CAttachActor* spark : m_pSparks) {
        if (!spark)
            continue;
        if (spark->m_pos.Y - static_cast<float>(cy) > static_cast<float>(SPARK_CUT_OFF)) {
            spark->m_visible = false;
            spark->m_playing = false;
        } else if (spark->m_visible) {
            visible = true;
        }
    }
    return visible;
}

void CElectBee::ResetTime()
{
    m_nTimeMark = FrameCurrentTime();
}

unsigned CElectBee::TimeSinceMark() const
{
    // Unsigned subtraction stays right when the clock wraps: a mark of 4294967290 and a time of 10
    // give 16 ms.
    return FrameCurrentTime() - m_nTimeMark;
}

bool CElectBee::CheckTimeOut(unsigned ms)
{
    if (TimeSinceMark() < ms)
        return false;
    // Restarts from now, so extra time isn't carried over: a 200 ms wait noticed at 250 ms begins
    // again from 0.
    ResetTime();
    return true;
}

vuz::core::vector2df CElectBee::HoverPoint() const
{
    if (!m_pTarget)
        return vuz::core::vector2df(m_pos.X, m_pos.Y);
    const float hx = m_pTarget->m_pos.X;
    // Stays on the side the bee is on. With the hero at x 500, a bee at 300 aims for 420 and one
    // at 700 for 580.
    const float side = hx > m_pos.X ? -ELECTBEE_TARGET_OFFSET_X : ELECTBEE_TARGET_OFFSET_X;
    return vuz::core::vector2df(hx + side, m_pTarget->m_pos.Y + ELECTBEE_TARGET_OFFSET_Y);
}

void CElectBee::SteerChase()
{
    const vuz::core::vector2df aim = HoverPoint();
    // The speed is kept and only its direction changes. A bee at rest gets its first motion from
    // the acceleration.
    const float s = std::sqrt(m_v.X * m_v.X + m_v.Y * m_v.Y);
    const float dx = aim.X - m_pos.X;
    const float dy = aim.Y - m_pos.Y;
    if (dy > 0.0f) {
        // It never sinks to a hover point below it: it only flies across.
        const float sign = dx > 0.0f ? 1.0f : -1.0f;
        SetV(sign * s, 0.0f);
        SetA(sign * ELECTBEE_CHASE_ACC, 0.0f);
    } else {
        const float length = std::sqrt(dx * dx + dy * dy);
        // The zero test covers a bee exactly at the hover point, where speed and acceleration
        // become 0. With dx 30 and dy -40 the direction is 0.6/-0.8, so a speed of 100 becomes
        // 60/-80.
        const float nx = length > 0.0f ? dx / length : dx;
        const float ny = length > 0.0f ? dy / length : dy;
        SetV(nx * s, ny * s);
        SetA(nx * ELECTBEE_CHASE_ACC, ny * ELECTBEE_CHASE_ACC);
    }
    SetFace2(m_v.X > 0.0f);
}

CState* CElectBee::HitState()
{
    // Asking takes the damage as well, so a second call for the same attacker would take it twice.
    // It must precede IsDead, which then judges the reduced HP. Null means no hit.
    if (!CheckAttack())
        return nullptr;
    if (IsDead())
        return CElectBeeStateDead::GetSingletonPtr();
    return CElectBeeStateHurt::GetSingletonPtr();
}
