/*
 * Flies a swarm of locusts as one enemy with a single stock of hit points. The first m_nLocustNum
 * entries of m_locusts are the flyers and the rest are slots for bodies that drop out of the
 * swarm; one more actor, m_pBumpLocust, charges at the heroes. The flyers move either strung out
 * along m_pSpline, which the SetSpline methods lay and CreatePath builds, or as a cloud around
 * m_vCenter in MoveFloat. CheckAttack takes damage off the hit points, and CheckStateChange turns
 * the loss into stages that set the speed and the charge period.
 */
#include "ai/elect/locust/CLocustManager.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/locust/CLocustStateCurve.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CCubicRNSpline.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

LocustTuning LOCUST_TUNING;

namespace {

const char* const LOCUST_TABLE = "locust_params";
const float TWO_PI = 6.2831855f;
// cos 90 degrees in double precision, as the quarter turn of the circle uses it.
const float COS_90 = 6.123234e-17f;
// A death puff on a roll of 0..15 out of 0..100.
const int PUFF_ROLL_MAX = 100;
const int PUFF_ROLL_HIT = 15;

void ReadLocustTuning()
{
    LocustTuning& t = LOCUST_TUNING;
    t.num = getConfigValue<int>("LOCUST_NUM", LOCUST_TABLE);
    // Each row ties a Lua name to the float it fills, so a new float value needs only a row here.
    // The two counts are ints and are read apart.
    const FloatTuningKey keys[] = {
        {"LOCUST_SPLINE_OFFSET_X", &t.splineOffsetX}, {"LOCUST_SPLINE_OFFSET_Y", &t.splineOffsetY},
        {"LOCUST_SPEED_MIN", &t.speedMin},            {"LOCUST_SPEED_MAX", &t.speedMax},
        {"LOCUST_BUMP_SPEED_MIN", &t.bumpSpeedMin},   {"LOCUST_BUMP_SPEED_MAX", &t.bumpSpeedMax},
        {"LOCUST_BUMP_TIME_MIN", &t.bumpTimeMin},     {"LOCUST_BUMP_TIME_MAX", &t.bumpTimeMax},
        {"LOCUST_FLOAT_Y_MIN", &t.floatYMin},         {"LOCUST_FLOAT_Y_MAX", &t.floatYMax},
        {"LOCUST_SPLINE_LEFT", &t.splineLeft},        {"LOCUST_SPLINE_RIGHT", &t.splineRight},
        {"LOCUST_SPLINE_WIDTH", &t.splineWidth},      {"LOCUST_SPLINE_TOP", &t.splineTop},
        {"LOCUST_SPLINE_BOTTOM", &t.splineBottom},    {"LOCUST_SPLINE_HEIGHT", &t.splineHeight},
        {"LOCUST_SPLINE_RADIUS", &t.splineRadius},    {"LOCUST_DISTANCE", &t.distance},
        {"LOCUST_HURT_TIME", &t.hurtTime},
    };
    for (const FloatTuningKey& key : keys)
        *key.value = getConfigValue<float>(key.name, LOCUST_TABLE);
    t.hitsToDrop = getConfigValue<int>("LOCUST_HITS_TO_DROP", LOCUST_TABLE);
}

// Whole pixels (or milliseconds) of a tuning value, saturated: the tables
// may hold anything.
int SaturatedInt(float value)
{
    return vuz::core::truncateSaturated<int>(value);
}

float IntervalMs()
{
    return static_cast<float>(FrameIntervalTime());
}

// From the stage pair's share of the way between the two ends.
float ByStage(float first, float last, int stage2)
{
    // Stage pairs 0, 1 and 2 give the first value, the middle and the last: from 100 to 200 that
    // is 100, 150 and 200.
    return first + static_cast<float>(stage2) * (last - first) * 0.5f;
}

CEffect* DieEffect()
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    return effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr;
}

vuz::core::vector2df PositionOf(const CActor& actor)
{
    return vuz::core::vector2df(actor.m_pos.X, actor.m_pos.Y);
}

} // namespace

CLocustManager::CLocustManager()
    : m_pSpline(nullptr), m_pBumpLocust(nullptr), m_vCenter(0.0f, 0.0f), m_nLocustNum(MIN_LOCUSTS),
      m_fStateTime(0.0f), m_fHurtTime(0.0f), m_nStage(0), m_nHits(0), m_fSpeed(0.0f), m_fLeadLength(0.0f),
      m_vOrigin(0.0f, 0.0f), m_fFloatTime(0.0f), m_fBumpPeriod(0.0f), m_fBumpWait(0.0f), m_nBumpHP(0),
      m_pExplosion(nullptr)
{
    m_type = TQ_MESSAGE_TAG_LOCUST;
    m_classId = CLASS_ID;
    Init();
}

CLocustManager::~CLocustManager()
{
    CLocustManager::Release();
}

CLocustManager* CLocustManager::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CLocustManager>(machine, TQ_MESSAGE_TAG_LOCUST, __FILE__, __LINE__,
                                               __PRETTY_FUNCTION__);
}

bool CLocustManager::Init()
{
    RefreshLua();
    return true;
}

void CLocustManager::RefreshLua()
{
    static bool loaded = false;
    // Without a Lua state the present values stay. With one, the swarm is set back to full hit
    // points, so a refresh during a fight heals it.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("LOCUST_MANAGER");
    SetHP(m_maxHP);
    m_nBumpHP = GetMaxHPFromLua<int>("BUMP_LOCUST");
    ReadClassTuning(loaded, ReadLocustTuning);
}

bool CLocustManager::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    // Set after the base has read the record, so that the swarm spawns facing left whatever the
    // record says.
    m_spawnFaceRight = false;
    // The actors are made once and kept through later calls, and so is their number: a new
    // LOCUST_NUM counts only after a Release. The origin below is worked out anew each time.
    if (m_locusts.empty()) {
        m_nLocustNum = std::min(std::max(LOCUST_TUNING.num, MIN_LOCUSTS), MAX_LOCUSTS);
        CAttachActorManager* pool = CAttachActorManager::GetSingleton();
        // One loop makes all three kinds. With 10 flyers and 4 slots it makes 15 actors: 0 to 9
        // fly, 10 to 13 lie ready to fall, and 14 becomes the charging locust, outside the list.
        for (int i = 0; i < m_nLocustNum + FALLEN_SLOTS + 1; ++i) {
            CAttachActor* locust = pool->CreateAttachActor();
            locust->m_owner = this;
            locust->TryLoad(SPRITE, true);
            locust->InitActorColBox();
            locust->m_bCollide = false;
            if (i < m_nLocustNum + FALLEN_SLOTS)
                m_locusts.push_back(locust);
            else
                m_pBumpLocust = locust;
        }
        m_pBumpLocust->m_maxHP = m_nBumpHP;
        m_pSpline = new CCubicRNSpline();
        m_pExplosion = new AnimObject2D();
        m_pExplosion->TryLoad(SPRITE, true);
        m_pExplosion->m_playing = true;
        m_pExplosion->m_visible = false;
    }
    m_vOrigin = m_spawnPos + vuz::core::vector2df(LOCUST_TUNING.splineOffsetX, LOCUST_TUNING.splineOffsetY);
    return loaded;
}

bool CLocustManager::Release()
{
    CAttachActorManager* pool = CAttachActorManager::Instance();
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_locusts.size(); ++i) {
        // The body has to leave the physics before the actor goes back to the pool, or the pool
        // would hold an actor that still has one.
        if (physics && m_locusts[i]->m_body)
            physics->RemoveActor(m_locusts[i]);
        if (pool)
            pool->ReleaseAttachActor(m_locusts[i]);
    }
    m_locusts.clear();
    if (m_pBumpLocust) {
        if (physics && m_pBumpLocust->m_body)
            physics->RemoveActor(m_pBumpLocust);
        if (pool)
            pool->ReleaseAttachActor(m_pBumpLocust);
        m_pBumpLocust = nullptr;
    }
    SAFE_DELETE(m_pExplosion);
    SAFE_DELETE(m_pSpline);
    return true;
}

// Readies a fallen body or the charging locust. Unlike the flyers these can land, so they are
// given to the physics here, but stay hidden and without collision until they are dropped or sent
// out.
void CLocustManager::PrepareCompanion(CAttachActor* actor, int anim)
{
    actor->Activate();
    actor->m_collideType = CAttachActor::COLLIDE_LAND;
    actor->m_autoAimMask = 0;
    actor->m_visible = false;
    actor->m_bCollide = false;
    actor->SetAnimation(anim, LOOP_FOREVER, true);
    actor->ChangeState(AttachActorStateInit::GetSingletonPtr());
    if (Physics* physics = Physics::Instance())
        physics->AddActor(actor);
}

void CLocustManager::Activate()
{
    CActor::Activate();
    m_nStage = 0;
    m_nHits = 0;
    m_fSpeed = LOCUST_TUNING.speedMin;
    m_fBumpPeriod = LOCUST_TUNING.bumpTimeMax;
    // The pause between hits starts off as already over, so the first hit counts at once.
    m_fHurtTime = LOCUST_TUNING.hurtTime;
    m_visible = false;
    for (int i = 0; i < m_nLocustNum; ++i) {
        CAttachActor* locust = m_locusts[static_cast<vuz::u32>(i)];
        locust->Activate();
        locust->m_autoAimMask = -1;
        locust->SetAnimation(Math::Rand(0, 2, 0) == 0 ? ANIM_FLY_2 : ANIM_FLY, LOOP_FOREVER, true);
        locust->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
    for (int i = 0; i < FALLEN_SLOTS; ++i)
        PrepareCompanion(Fallen(i), Math::Rand(0, 1, 0) == 1 ? ANIM_FALL : ANIM_FALL_2);
    m_pBumpLocust->m_maxHP = m_nBumpHP;
    PrepareCompanion(m_pBumpLocust, ANIM_CHARGE_A);
    m_pExplosion->m_playing = true;
    m_pExplosion->m_visible = false;
    ChangeState(CLocustStateCurve::GetSingletonPtr());
}

void CLocustManager::InActivate()
{
    CActor::InActivate();
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_locusts.size(); ++i)
        m_locusts[i]->InActivate();
    for (int i = 0; i < FALLEN_SLOTS; ++i)
        if (physics && Fallen(i)->m_body)
            physics->RemoveActor(Fallen(i));
    if (physics && m_pBumpLocust->m_body)
        physics->RemoveActor(m_pBumpLocust);
    m_pBumpLocust->InActivate();
}

void CLocustManager::ResetActorState()
{
    ChangeState(CLocustStateCurve::GetSingletonPtr());
}

void CLocustManager::Update()
{
    CActor::Update();
    // Only the flyers: a fallen slot is updated by UpdateDeadLocusts, and only while it shows.
    for (int i = 0; i < m_nLocustNum; ++i)
        m_locusts[static_cast<vuz::u32>(i)]->Update();
    UpdateDeadLocusts();
    UpdateBumpLocust();
    UpdateExplodeAnim();
}

void CLocustManager::Draw()
{
    for (vuz::u32 i = 0; i < m_locusts.size(); ++i)
        if (m_locusts[i]->m_visible)
            m_locusts[i]->Draw();
    if (m_pBumpLocust && m_pBumpLocust->m_visible)
        m_pBumpLocust->Draw();
    if (m_pExplosion && m_pExplosion->m_visible)
        m_pExplosion->Draw();
}

bool CLocustManager::CheckStateChange()
{
    const int hp = GetHP();
    if (hp <= 0)
        return false;
    // Sixths of the full hit points mark the stages. With 600 the marks are 500, 400, 300, 200 and
    // 100; at stage 5 the mark is 0, which a living swarm is always above, so the stage stops
    // there. One call climbs one stage at most: a drop from 600 to 350 takes two calls.
    const int threshold = (GetMaxHP() * (5 - m_nStage)) / 6;
    if (threshold < hp)
        return false;
    ++m_nStage;
    m_fSpeed = ByStage(LOCUST_TUNING.speedMin, LOCUST_TUNING.speedMax, Stage2());
    m_fBumpPeriod = ByStage(LOCUST_TUNING.bumpTimeMax, LOCUST_TUNING.bumpTimeMin, Stage2());
    return true;
}

bool CLocustManager::CheckAttack()
{
    // At most one hit is counted per hurtTime, however many locusts are struck: the first struck
    // one in the chain ends the loop, and only its first attacker costs hit points.
    m_fHurtTime += IntervalMs();
    if (m_fHurtTime < LOCUST_TUNING.hurtTime)
        return false;
    for (int i = 0; i < m_nLocustNum; ++i) {
        CAttachActor* locust = m_locusts[static_cast<vuz::u32>(i)];
        if (!locust->HasAttacker())
            continue;
        const AttackerInfo hit = locust->GetAttackerInfo(0);
        SetHP(GetHP() - hit.damage);
        ++m_nHits;
        // No drop count, no drops: a count of 0 would divide by zero.
        if (LOCUST_TUNING.hitsToDrop > 0 && m_nHits % LOCUST_TUNING.hitsToDrop == 0) {
            // The struck flyer itself stays in the swarm; another actor falls from its place.
            DropDeadLocust(locust);
            // There is one explosion for the whole swarm, so a whip hit that comes while it still
            // plays shows no second.
            if (hit.kind == WORM_ATTACK_WHIP && !m_pExplosion->m_visible) {
                m_pExplosion->m_pos = locust->m_pos;
                m_pExplosion->SetAnimation(ANIM_BURST_CHARGED, ONCE, true);
                m_pExplosion->m_visible = true;
            }
        }
        m_fHurtTime = 0.0f;
        return true;
    }
    return false;
}

void CLocustManager::TryToAttack()
{
    IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int p = 0; p < players; ++p) {
        CActor* hero = level->GetMainPlayer(p);
        if (!hero)
            continue;
        const vuz::core::rect<int> heroBox = hero->GetActorColBoxInWorld();
        for (int i = 0; i < m_nLocustNum; ++i) {
            CAttachActor* locust = m_locusts[static_cast<vuz::u32>(i)];
            if (!locust->GetActorColBoxInWorld().isRectCollided(heroBox))
                continue;
            IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
            hero->AddAttacker(locust, player ? player->GetDamageFrom(ACTOR_ATTACK_LOCUST) : 0, ACTOR_ATTACK_LOCUST);
            // One bite per hero and call, however many locusts touch it.
            break;
        }
    }
}

bool CLocustManager::IsPathEnded() const
{
    return !m_pSpline || m_pSpline->GetNodeNum() < 2 || m_fLeadLength > m_pSpline->GetTotalLength();
}

void CLocustManager::MoveLocustsOnSpline()
{
    if (IsPathEnded())
        return;
    const float total = m_pSpline->GetTotalLength();
    // Locust i hangs i gaps behind the leader. With 10 locusts 20 apart the lead starts at 180,
    // which puts the last one at length 0.
    for (int i = 0; i < m_nLocustNum; ++i) {
        // A gap of 0 or less would put the tail past the path's end.
        const float l = std::min(std::max(m_fLeadLength - static_cast<float>(i) * LOCUST_TUNING.distance, 0.0f), total);
        vuz::core::vector3df p, v;
        m_pSpline->GetPosAndVelByLength(l, p.X, p.Y, p.Z, v.X, v.Y, v.Z);
        CAttachActor* locust = m_locusts[static_cast<vuz::u32>(i)];
        locust->SetPosition(p.X, p.Y + RIBBON_OFFSET * static_cast<float>(i % 2), locust->m_pos.Z);
        const float z = m_pos.Z;
        TurnSpriteAlong(*locust, vuz::core::vector3df(0.0f, -1.0f, z), v, vuz::core::vector3df(0.0f, -z, -1.0f));
    }
    // Speed is in units per second and the interval in milliseconds: at 200 and 16 ms the lead
    // grows by 3.2.
    m_fLeadLength += IntervalMs() * m_fSpeed / 1000.0f;
}

void CLocustManager::MoveCurve()
{
    if (IsPathEnded()) {
        // The swarm turns round at the end of each sweep; the facing must change first, as
        // SetSplineCurve lays the path by it.
        SetFace2(!IsFace2Right());
        SetSplineCurve();
    }
    MoveLocustsOnSpline();
}

void CLocustManager::CreatePath(const std::vector<vuz::core::vector2df>& nodes)
{
    // A node on its predecessor makes a chord of no length, which the path
    // cannot be sampled on: a chain without gaps gives such nodes.
    std::vector<float> points;
    int count = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0 && nodes[i] == nodes[i - 1])
            continue;
        points.push_back(nodes[i].X);
        points.push_back(nodes[i].Y);
        points.push_back(m_pos.Z);
        ++count;
    }
    // The lead starts a whole chain length in, so that the last locust begins at the path's start
    // and not before it.
    m_fLeadLength = static_cast<float>(m_nLocustNum - 1) * LOCUST_TUNING.distance;
    // The spline still holds whatever path it had before, so the end is forced through a lead
    // longer than any path, which is what IsPathEnded looks for.
    if (count < 2) {
        // Nowhere to fly: the path is over at once.
        m_fLeadLength = std::numeric_limits<float>::max();
        return;
    }
    m_pSpline->Create(count, points.data(), nullptr, nullptr, -1.0f);
}

// Lays one sweep across the area: a level run-in, a wave, and a half circle of radius splineRadius
// back onto the origin line. Y grows downward, so the turn dips below the line when flying right
// and rises above it when flying left.
void CLocustManager::SetSplineCurve()
{
    const LocustTuning& t = LOCUST_TUNING;
    const vuz::core::vector2df o = m_vOrigin;
    const float w = t.splineWidth;
    const float left = t.splineLeft;
    const float right = t.splineRight;
    const float r = t.splineRadius;
    const float e = o.X + w;
    // One bend at stage pair 0, then 3 and 5. An odd count lets the wave end off the line, on the
    // side where the turn starts.
    const int m = 2 * Stage2() + 1;
    // Between half the top and the whole of it: for a top of 80, from 40 to 80.
    const float amp = (static_cast<float>(Math::Rand(0, SaturatedInt(t.splineTop), 0)) + t.splineTop) * 0.5f;
    // Facing left mirrors the sweep about the area's middle.
    const bool right2 = IsFace2Right();
    const float sign = right2 ? 1.0f : -1.0f;
    const float start = right2 ? o.X : e;
    std::vector<vuz::core::vector2df> nodes;
    for (int k = 0; k < 3; ++k)
        nodes.emplace_back(start + sign * static_cast<float>(k) * left / 2.0f, o.Y);
    float y = o.Y;
    float step = amp;
    for (int j = 1; j <= m; ++j) {
        // The step flips sign each time, so the nodes alternate between the amplitude and the
        // line. Flying right with m = 3, an amplitude of 60, left 100 and right 500, they lie at
        // (200, 60), (300, 0) and (400, 60) from the origin.
        y += sign * step;
        step = -step;
        nodes.emplace_back(start + sign * (left + static_cast<float>(j) * (right - left) / static_cast<float>(m + 1)), y);
    }
    if (right2) {
        nodes.emplace_back(o.X + right, o.Y + 2.0f * r);
        nodes.emplace_back(o.X + (right + w) / 2.0f, o.Y + 2.0f * r);
        nodes.emplace_back(e, o.Y + 2.0f * r);
        nodes.emplace_back(e + r, o.Y + r);
        nodes.emplace_back(e, o.Y);
        nodes.emplace_back(e - left, o.Y);
    } else {
        nodes.emplace_back(e - right, o.Y - 2.0f * r);
        nodes.emplace_back(e - (right + w) / 2.0f, o.Y - 2.0f * r);
        nodes.emplace_back(o.X, o.Y - 2.0f * r);
        nodes.emplace_back(o.X - r, o.Y - r);
        nodes.emplace_back(o.X, o.Y);
        // Ends one chain length in from the left edge, the same length at which CreatePath starts
        // the leader on the next sweep to the right.
        nodes.emplace_back(o.X + static_cast<float>(m_nLocustNum - 1) * t.distance, o.Y);
    }
    CreatePath(nodes);
}

void CLocustManager::AddChainNodes(std::vector<vuz::core::vector2df>& nodes) const
{
    // From the tail to the leader, so that a new path first runs through the chain as it lies and
    // the locusts go on from about where they are. 10 locusts give the indices 9, 6, 4, 2 and 0; a
    // short chain repeats some, and CreatePath drops the repeats.
    for (int k = 4; k >= 0; --k) {
        const int i = static_cast<int>(static_cast<float>(k * (m_nLocustNum - 1)) * 0.25f);
        nodes.push_back(PositionOf(*m_locusts[static_cast<vuz::u32>(i)]));
    }
}

void CLocustManager::SetSplineCircle()
{
    std::vector<vuz::core::vector2df> nodes;
    AddChainNodes(nodes);
    // The chain's full length becomes the circumference, so the locusts close the ring: 20 of them
    // 15 apart give 300 round and a radius of about 47.7.
    const float radius = static_cast<float>(m_nLocustNum) * LOCUST_TUNING.distance / TWO_PI;
    const vuz::core::vector2df leader = PositionOf(*m_locusts[0]);
    const vuz::core::vector2df d = leader - PositionOf(*m_locusts[1]);
    // The flight direction turned by a quarter: (1, 0) becomes (0, 1). With the centre at right
    // angles to the flight, the leader enters the circle along its tangent.
    vuz::core::vector2df n(d.X * COS_90 - d.Y, d.X + d.Y * COS_90);
    n.normalize();
    m_vCenter = leader + n * radius;
    const vuz::core::vector2df u = leader - m_vCenter;
    for (int k = 1; k <= 6; ++k) {
        const double a = static_cast<double>(k) * 60.0 * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a);
        const double s = std::sin(a);
        nodes.emplace_back(m_vCenter.X + static_cast<float>(u.X * c - u.Y * s),
                           m_vCenter.Y + static_cast<float>(u.Y * c + u.X * s));
    }
    CreatePath(nodes);
}

void CLocustManager::SetSplineStretch()
{
    const LocustTuning& t = LOCUST_TUNING;
    const vuz::core::vector2df o = m_vOrigin;
    const float r = t.splineRadius;
    const float e = o.X + t.splineWidth;
    const float line = static_cast<float>(m_nLocustNum - 1) * t.distance;
    std::vector<vuz::core::vector2df> nodes;
    AddChainNodes(nodes);
    // The sideways speed left in m_v picks the side to leave by. After the half circle the path
    // ends in a straight as long as the chain, which draws the swarm out into a line, and the
    // facing is set to the way it then flies.
    if (m_v.X > 0.0f) {
        nodes.emplace_back(e, o.Y + 2.0f * r);
        nodes.emplace_back(e + r, o.Y + r);
        nodes.emplace_back(e, o.Y);
        nodes.emplace_back(e - line, o.Y);
        SetFace2(false);
    } else {
        nodes.emplace_back(o.X, o.Y - 2.0f * r);
        nodes.emplace_back(o.X - r, o.Y - r);
        nodes.emplace_back(o.X, o.Y);
        nodes.emplace_back(o.X + line, o.Y);
        SetFace2(true);
    }
    CreatePath(nodes);
}

// Steers the cloud at half of m_fSpeed back towards the camera and the sweep area whenever its
// centre strays, and otherwise lets it drift, with a random change of course after
// REDIRECTION_TIME without such a push.
void CLocustManager::MoveFloat()
{
    const LocustTuning& t = LOCUST_TUNING;
    IActorLevel* level = IActorLevel::Current();
    const vuz::core::vector2df camera = level ? level->GetCameraCentre() : m_vCenter;
    const float cx = static_cast<float>(SaturatedInt(camera.X));
    const float cy = static_cast<float>(SaturatedInt(camera.Y));
    const float ms = IntervalMs();
    m_fFloatTime += ms;
    vuz::core::vector2df v = m_v;
    if (m_vCenter.X - cx > FLOAT_CAMERA_RANGE || m_vCenter.X - m_vOrigin.X > t.splineWidth) {
        v.X = -0.5f * m_fSpeed;
        m_fFloatTime = 0.0f;
    } else if (cx - m_vCenter.X > FLOAT_CAMERA_RANGE || m_vCenter.X < m_vOrigin.X) {
        v.X = 0.5f * m_fSpeed;
        m_fFloatTime = 0.0f;
    }
    // Heights above the origin line are negative: only negative bounds give
    // the cloud a band to drift in.
    if (m_vCenter.Y > m_vOrigin.Y || m_vCenter.Y > cy) {
        v.Y = -0.5f * m_fSpeed;
        m_fFloatTime = 0.0f;
    } else if (m_vCenter.Y - m_vOrigin.Y < ByStage(t.floatYMin, t.floatYMax, Stage2())) {
        v.Y = 0.5f * m_fSpeed;
        m_fFloatTime = 0.0f;
    }
    if (m_fFloatTime > REDIRECTION_TIME) {
        const int range = SaturatedInt(m_fSpeed);
        // For a speed of 200 the sideways part falls between -100 and 100, and anything under 50
        // is raised to 50 either way, right twice as often as left, so the cloud does not hang
        // still. The vertical part has no such floor.
        v.X = static_cast<float>(Math::Rand(0, range, 0)) - 0.5f * m_fSpeed;
        if (std::fabs(v.X) < 0.25f * m_fSpeed)
            v.X = Math::Rand(0, 2, 0) != 0 ? 0.25f * m_fSpeed : -0.25f * m_fSpeed;
        v.Y = static_cast<float>(Math::Rand(0, range, 0)) - 0.5f * m_fSpeed;
        m_fFloatTime = 0.0f;
    }
    m_v = v;
    // The same step for centre and locusts keeps the shape of the cloud.
    const vuz::core::vector2df step = v * (ms / 1000.0f);
    m_vCenter += step;
    for (int i = 0; i < m_nLocustNum; ++i) {
        CAttachActor* locust = m_locusts[static_cast<vuz::u32>(i)];
        locust->SetPosition(locust->m_pos.X + step.X, locust->m_pos.Y + step.Y, locust->m_pos.Z);
        TurnSpriteAboutItself(*locust, 0.0f);
    }
    SetPosition(m_vCenter.X, m_vCenter.Y, m_pos.Z);
}

void CLocustManager::PlayDieEffect()
{
    CEffect* puff = DieEffect();
    if (!puff)
        return;
    const int i = Math::Rand(0, m_nLocustNum - 1, 0);
    // Both ends of the roll count, so 16 out of 101 pass, about one call in six.
    if (Math::Rand(0, PUFF_ROLL_MAX, 0) > PUFF_ROLL_HIT)
        return;
    const CAttachActor* locust = m_locusts[static_cast<vuz::u32>(i)];
    puff->Play(locust->m_pos.X, locust->m_pos.Y, 0.0f, 0);
}

void CLocustManager::DropBumpLocust()
{
    m_fBumpWait = 0.0f;
    const int r = Math::Rand(0, 1, 0);
    CAttachActor* bump = m_pBumpLocust;
    bump->m_visible = true;
    bump->m_maxHP = m_nBumpHP;
    bump->SetHP(m_nBumpHP);
    bump->SetPosition(m_vCenter.X, m_vCenter.Y, bump->m_pos.Z);
    bump->SetV(0.0f, BUMP_DROP_SPEED);
    // The pull upward brakes the fall until UpdateBumpLocust finds it slower than BUMP_HOVER_SPEED
    // and holds it in place.
    bump->SetA(0.0f, -BUMP_DROP_BRAKE);
    // The choice made here also fixes the pair of charge animations and, through that, the kind of
    // burst.
    bump->SetAnimation(r == 0 ? ANIM_FLY_2 : ANIM_FLY, LOOP_FOREVER, true);
}

void CLocustManager::StartBump()
{
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_XY) : nullptr;
    // The wait clock is left as it is, so UpdateBumpLocust tries the launch again in the next
    // frame.
    if (!hero)
        return;
    CAttachActor* bump = m_pBumpLocust;
    // Aimed once, at launch: the charge flies straight on and does not follow the hero.
    vuz::core::vector2df dir = PositionOf(*hero) - PositionOf(*bump);
    if (dir.getLengthSQ() > 0.0f)
        dir.normalize();
    const float speed = ByStage(LOCUST_TUNING.bumpSpeedMin, LOCUST_TUNING.bumpSpeedMax, Stage2());
    int anim;
    if (bump->m_curAnim == ANIM_FLY)
        anim = Math::Rand(0, 1, 0) == 1 ? ANIM_CHARGE_A : ANIM_CHARGE_A2;
    else
        anim = Math::Rand(0, 1, 0) == 1 ? ANIM_CHARGE_B : ANIM_CHARGE_B2;
    bump->SetAnimation(anim, LOOP_FOREVER, true);
    bump->m_autoAimMask = -1;
    bump->m_visible = true;
    bump->m_bCollide = true;
    // A flag left from an earlier landing would set off the burst at once.
    bump->m_bOnGround = false;
    bump->SetV(dir.X * speed, dir.Y * speed);
    bump->SetA(0.0f, 0.0f);
}

void CLocustManager::ExplodeBumpLocust()
{
    CAttachActor* bump = m_pBumpLocust;
    const int anim = bump->m_curAnim;
    // A burst still touching a hero can come here again on later frames and must not start over.
    if (anim == ANIM_BURST_CHARGED || anim == ANIM_BURST)
        return;
    const bool charged = anim == ANIM_CHARGE_A || anim == ANIM_CHARGE_A2;
    bump->SetAnimation(charged ? ANIM_BURST_CHARGED : ANIM_BURST, ONCE, true);
    bump->SetV(0.0f, 0.0f);
    bump->SetA(0.0f, 0.0f);
    bump->m_autoAimMask = 0;
}

void CLocustManager::StopBump()
{
    m_pBumpLocust->m_visible = false;
    m_pBumpLocust->m_autoAimMask = 0;
    m_pBumpLocust->m_bCollide = false;
}

void CLocustManager::UpdateBumpLocust()
{
    CAttachActor* bump = m_pBumpLocust;
    if (!bump || !bump->m_visible)
        return;
    const int anim = bump->m_curAnim;
    // The animation serves as the state of this locust: hovering, charging or bursting. The range
    // test needs the charge numbers to stay in one run.
    if (anim >= ANIM_CHARGE_A && anim <= ANIM_CHARGE_B2) {
        const float z = m_pos.Z;
        TurnSpriteAlong(*bump, vuz::core::vector3df(0.0f, 1.0f, z), vuz::core::vector3df(bump->m_v.X, bump->m_v.Y, z),
                        vuz::core::vector3df(0.0f, -z, 1.0f));
    } else if (anim == ANIM_FLY || anim == ANIM_FLY_2) {
        TurnSpriteAboutItself(*bump, 0.0f);
        if (m_fBumpWait > BUMP_WAIT_TIME) {
            StartBump();
        } else if (bump->m_v.Y < BUMP_HOVER_SPEED) {
            bump->SetV(0.0f, 0.0f);
            bump->SetA(0.0f, 0.0f);
            // The wait counts only once the fall has been braked.
            m_fBumpWait += IntervalMs();
        }
    } else if (bump->HasEnded()) {
        bump->m_visible = false;
    }
    // Landing is looked at first, then a hit taken, then a hero touched, and a frame handles only
    // one of them. Collision goes off with the landing, so it cannot count twice.
    if (bump->m_bOnGround && bump->m_bCollide) {
        bump->m_bOnGround = false;
        bump->m_bCollide = false;
        ExplodeBumpLocust();
        bump->TryToAttack(ACTOR_ATTACK_GENERAL);
    } else if (bump->HasAttacker()) {
        bump->SetHP(bump->GetHP() - bump->GetAttackerInfo(0).damage);
        if (bump->GetHP() <= 0) {
            ExplodeBumpLocust();
            bump->TryToAttack(ACTOR_ATTACK_GENERAL);
        }
    } else if (bump->TryToAttack(ACTOR_ATTACK_GENERAL)) {
        ExplodeBumpLocust();
    }
    bump->Update();
}

void CLocustManager::DropDeadLocust(CAttachActor* source)
{
    for (int i = 0; i < FALLEN_SLOTS; ++i) {
        CAttachActor* fallen = Fallen(i);
        // Visible means taken. With every slot taken nothing falls.
        if (fallen->m_visible)
            continue;
        fallen->m_visible = true;
        fallen->m_bCollide = true;
        fallen->SetPosition(source->m_pos.X, source->m_pos.Y, fallen->m_pos.Z);
        fallen->SetV(static_cast<float>(Math::Rand(0, SaturatedInt(m_fSpeed), 0)) - 0.5f * m_fSpeed, 0.0f);
        fallen->SetA(0.0f, FALL_G);
        fallen->m_bOnGround = false;
        fallen->SetAnimation(Math::Rand(0, 1, 0) == 1 ? ANIM_FALL : ANIM_FALL_2, LOOP_FOREVER, true);
        return;
    }
}

void CLocustManager::UpdateDeadLocusts()
{
    IActorLevel* level = IActorLevel::Current();
    const float cy = level ? static_cast<float>(SaturatedInt(level->GetCameraCentre().Y)) : 0.0f;
    for (int i = 0; i < FALLEN_SLOTS; ++i) {
        CAttachActor* fallen = Fallen(i);
        if (!fallen->m_visible)
            continue;
        // Clearing m_bCollide on landing keeps the splat from starting again on the next frame;
        // the last branch then frees the slot when it has played out.
        if (fallen->m_bOnGround && fallen->m_bCollide) {
            fallen->SetAnimation(Math::Rand(0, 1, 0) == 1 ? ANIM_BURST_CHARGED : ANIM_BURST, ONCE, true);
            fallen->m_bCollide = false;
            fallen->SetV(0.0f, 0.0f);
            fallen->SetA(0.0f, 0.0f);
            fallen->TryToAttack(ACTOR_ATTACK_GENERAL);
        } else if (fallen->m_pos.Y - cy > FALL_CUT_OFF && fallen->m_bCollide) {
            // Fell into a pit: gone without a splat.
            fallen->m_bCollide = false;
            fallen->m_visible = false;
        } else if (fallen->HasEnded()) {
            fallen->m_visible = false;
        }
        fallen->Update();
    }
}

void CLocustManager::UpdateExplodeAnim()
{
    if (!m_pExplosion || !m_pExplosion->m_visible)
        return;
    m_pExplosion->Update(IntervalMs());
    // Hidden again, it can be used by the next whip hit in CheckAttack.
    if (m_pExplosion->HasEnded())
        m_pExplosion->m_visible = false;
}
