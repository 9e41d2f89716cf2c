/*
 * Runs the common life of a game object: it is filled from a level record, given a sprite,
 * activated at its spawn point, stepped, drawn and put back to rest. A hit travels in two stages:
 * AddAttacker records it, then a drop in hit points goes through SetHP, which clamps the value and
 * lets CalculateScores credit the recorded hero. Update runs the state machine before it forgets
 * that record, so the states can still read it. Activation, Update and Draw share m_bActive, while
 * m_bActivateArmed and m_bRemoved carry over from one activation to the next.
 */
#include "ai/framework/CActor.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CMySoundManager.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Sums of hit points that leave int are held at its ends.
int ClampedSum(long long sum)
{
    // The callers widen to 64 bits before adding, so the sum itself cannot overflow: 2147483647 +
    // 10 arrives whole and comes back as 2147483647.
    const long long low = std::numeric_limits<int>::min();
    const long long high = std::numeric_limits<int>::max();
    return static_cast<int>(std::max(low, std::min(high, sum)));
}

} // namespace

CActor::CActor()
    : m_params(), m_v(0.0f, 0.0f), m_a(0.0f, 0.0f), m_vLimit(), m_boundActor(nullptr), m_bOnLinePhysics(false),
      m_bFaceRight(false), m_hp(0), m_hurt(0), m_autoAimMask(-1), m_bActive(false), m_bActivateArmed(true),
      m_bRemoved(false), m_attacker(), m_spawnPos(0.0f, 0.0f), m_spawnFaceRight(false), m_maxHP(DEFAULT_MAX_HP),
      m_spawnAnim(0), m_spawnFrame(0), m_classId(0), m_id(0), m_body(nullptr), m_shapeDef(nullptr),
      m_shape(nullptr), m_shapeProperties(), m_soundManager(nullptr), m_flags(0), m_posZ(0.0f), m_angle(0.0f),
      m_killScore(0), m_snapshotValue(0)
{
    // Init deletes the old sound manager, so the initialiser list must already have set that
    // pointer to null.
    CActor::Init();
}

// The virtual base is built by the most derived class: copy its tag here.
CActor::CActor(const CActor& other)
    : Typeable(other), AnimObject2D(other), CStateMachine(other), CAttackable(other), m_v(other.m_v),
      m_a(other.m_a), m_vLimit(other.m_vLimit), m_boundActor(other.m_boundActor),
      m_bOnLinePhysics(other.m_bOnLinePhysics), m_bFaceRight(other.m_bFaceRight), m_hp(other.m_hp),
      m_hurt(other.m_hurt), m_autoAimMask(other.m_autoAimMask), m_bActive(other.m_bActive),
      m_bActivateArmed(other.m_bActivateArmed), m_bRemoved(other.m_bRemoved), m_attacker(other.m_attacker),
      m_spawnPos(other.m_spawnPos), m_spawnFaceRight(other.m_spawnFaceRight), m_maxHP(other.m_maxHP),
      m_spawnAnim(other.m_spawnAnim), m_spawnFrame(other.m_spawnFrame), m_classId(other.m_classId),
      m_id(other.m_id), m_body(nullptr), m_shapeDef(nullptr), m_shape(nullptr),
      m_shapeProperties(other.m_shapeProperties), m_childActors(other.m_childActors),
      m_soundManager(new CMySoundManager()), m_flags(other.m_flags), m_bandTriggerIds(other.m_bandTriggerIds),
      m_bandTriggers(other.m_bandTriggers), m_posZ(other.m_posZ), m_angle(other.m_angle),
      m_killScore(other.m_killScore), m_snapshotValue(other.m_snapshotValue)
{
    std::memcpy(m_params, other.m_params, sizeof m_params);
    // The body and the shape belong to the source; the definition is copied
    // so that each actor deletes its own.
    if (other.m_shapeDef && other.m_shapeDef->type == b2compat::e_circleShape)
        m_shapeDef = new b2CircleDef(*static_cast<const b2CircleDef*>(other.m_shapeDef));
    // The owner must be this actor, whatever the copied properties held.
    m_shapeProperties.m_owner = this;
}

CActor::~CActor()
{
    // Only the shape definition and the sounds are deleted here; the body belongs to the physics
    // world and is left to it.
    CActor::Release();
}

bool CActor::Init()
{
    m_shape = nullptr;
    ResetVLimit();
    // A class whose own Init runs this again gets a fresh list, not a leak.
    SAFE_DELETE(m_soundManager);
    m_soundManager = new CMySoundManager();
    return true;
}

bool CActor::Release()
{
    SAFE_DELETE(m_shapeDef);
    SAFE_DELETE(m_soundManager);
    return true;
}

bool CActor::Init(const short* record)
{
    // The record comes first because LoadRes picks the sprite by m_classId. If loading then fails,
    // the values read from the record stay in place.
    ReadParams(record);
    return LoadRes();
}

// A class without a sprite file, or whose file is missing, cannot be loaded:
// the level's loader reports it.
bool CActor::LoadRes()
{
    const char* file = GetSpriteName(GetClassSpriteID(m_classId));
    return file && TryLoad(file, true);
}

void CActor::ReadParams(const short* record)
{
    // A null record changes nothing, and Init(record) then tries the sprite of whatever class id
    // the actor already has.
    if (!record)
        return;
    // Copies all 128 shorts, so the caller's record must be at least that long even when its last
    // fields are unused.
    std::memcpy(m_params, record, sizeof m_params);
    m_classId = m_params[RECORD_CLASS_ID];
    m_id = m_params[RECORD_ID];
    m_killScore = std::max<int>(0, m_params[RECORD_KILLSCORE]);
    // Unsigned: levels are wider than 32767 px.
    m_spawnPos = vuz::core::vector2df(static_cast<float>(static_cast<unsigned short>(m_params[RECORD_POSX])),
                                      static_cast<float>(static_cast<unsigned short>(m_params[RECORD_POSY])));
    // A stored x of -25536 has become 40000 px by now. The z here stays 0; the record's own Z goes
    // to m_posZ for the draw order.
    SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
    m_spawnFaceRight = true;
    m_spawnAnim = m_params[RECORD_FRAME_ID];
    m_spawnFrame = m_params[RECORD_FRAME_ID];
    m_posZ = static_cast<float>(m_params[RECORD_POSZ]);
    m_angle = 0.0f;
    // A count beyond the record's end reads only the ids the record has.
    const int firstId = RECORD_BANDED_TRIGGERS + 1;
    // The ids start at field 68, which leaves room for 60: a count of 100 reads 60, and a negative
    // count reads none.
    const int count = std::min<int>(m_params[RECORD_BANDED_TRIGGERS], RECORD_FIELD_COUNT - firstId);
    for (int i = 0; i < count; ++i)
        BandTriggerID(m_params[firstId + i]);
    // The constructor sets 500, so the record's hit points count only for a class that has zeroed
    // m_maxHP before this call.
    if (m_maxHP == 0)
        m_maxHP = m_params[RECORD_HP_ID];
}

unsigned short CActor::GetActorSysFlag(const short* record)
{
    // The cast to unsigned keeps a set top bit from spreading as a sign when the flags are widened
    // to int.
    return record ? static_cast<unsigned short>(record[RECORD_EX_FLAGS]) : 0;
}

void CActor::Reset()
{
    SetHP(m_maxHP);
    m_hurt = 0;
    m_flags = 0;
    // Armed again, the actor need not first be seen outside the activation area.
    m_bActivateArmed = true;
    m_bOnLinePhysics = false;
    // The sprite keeps its mirroring until the actor turns.
    m_bFaceRight = false;
    m_bRemoved = false;
    m_boundActor = nullptr;
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
}

void CActor::Update()
{
    // An inactive actor also skips the cleaning below, so an attack recorded meanwhile stays until
    // Activate drops it.
    if (!m_bActive)
        return;
    // The attack recorded since the last update is seen by this step's
    // checks only.
    CStateMachine::Update();
    CleanAttackerInfo();
    AnimObject2D::Update(static_cast<float>(FrameIntervalTime()));
    SoundUpdate();
}

void CActor::Draw()
{
    if (!m_bActive)
        return;
    AnimObject2D::Draw();
    PostUpdate();
}

void CActor::CheckCollision(b2Shape*, const b2ContactPoint*) {}

vuz::core::vector2df CActor::GetWorldPos()
{
    return vuz::core::vector2df(m_pos.X, m_pos.Y);
}

void CActor::SetPosition(float x, float y, float z)
{
    m_pos = vuz::core::vector3df(x, y, z);
}

bool CActor::IsDead()
{
    return m_hp <= 0;
}

void CActor::AddAttacker(const AttackerInfo& info)
{
    // Hits of 10, 30, 30 and 20 in one interval leave the second 30 recorded.
    if (!m_attacker.attacker || info.damage >= m_attacker.damage)
        m_attacker = info;
}

void CActor::AddAttacker(CActor* attacker, int damage, int kind)
{
    AttackerInfo info;
    info.attacker = attacker;
    info.damage = damage;
    info.kind = kind;
    // The qualified call bypasses overrides: a class that replaces only the AttackerInfo overload
    // does not see attacks reported through this one.
    CActor::AddAttacker(info);
}

const AttackerInfo& CActor::GetAttackerInfo(int)
{
    // This refers to the live record, which CleanAttackerInfo overwrites; copy what must outlast
    // the update.
    return m_attacker;
}

void CActor::CleanAttackerInfo()
{
    m_attacker = AttackerInfo();
}

bool CActor::HasAttacker()
{
    return m_attacker.attacker != nullptr;
}

bool CActor::IsAutoAimingTarget(int weaponKind)
{
    if (weaponKind < 0 || weaponKind > 31)
        return false;
    // Mask 5 allows kinds 0 and 2. The default of -1 allows all 32, and the unsigned shift keeps
    // kind 31 well defined.
    return ((static_cast<unsigned>(m_autoAimMask) >> weaponKind) & 1u) != 0;
}

int CActor::GetHP()
{
    return m_hp;
}

int CActor::GetMaxHP()
{
    return m_maxHP;
}

void CActor::SetHP(int hp)
{
    // With a maximum of 500, 700 is stored as 500 and -30 as 0. Scoring relies on a dead actor
    // having exactly 0.
    m_hp = hp <= 0 ? 0 : std::min(hp, m_maxHP);
    // The attacker must be recorded before the hit points reach 0, or the kill is credited to
    // nobody.
    CalculateScores();
}

void CActor::AddHP(int hpIncrease)
{
    GAME_ASSERT(hpIncrease >= 0);
    SetHP(ClampedSum(static_cast<long long>(m_hp) + hpIncrease));
}

void CActor::DecreaseHP(int hpDecrease)
{
    GAME_ASSERT(hpDecrease >= 0);
    SetHP(ClampedSum(static_cast<long long>(m_hp) - hpDecrease));
}

// Every call while a hero's attack is recorded and the actor is at 0 scores
// again: classes mark their dead removed or stop setting its hit points.
void CActor::CalculateScores()
{
    if (m_bRemoved || m_hp != 0 || !m_attacker.attacker || m_attacker.attacker->GetType() != TQ_MESSAGE_TAG_WORM)
        return;
    const IMainPlayer* hero = dynamic_cast<const IMainPlayer*>(m_attacker.attacker);
    IActorLevel* level = IActorLevel::Current();
    if (!hero || !level)
        return;
    const int player = hero->GetPlayerIndex();
    level->AddScore(m_killScore, player);
    // Actors worth no points are left out of the kill count as well.
    if (m_killScore != 0)
        level->CountKill(player, m_classId, 1);
}

void CActor::SetFace2(bool faceRight, bool)
{
    m_bFaceRight = faceRight;
    m_drawFlags = faceRight ? 0 : 1;
}

void CActor::ShowSpawnFrame()
{
    SetCurrentFrameID(m_spawnFrame);
    SetAnimation(m_spawnAnim, -1, true);
}

void CActor::Activate()
{
    // Brings the actor back at its spawn point with full hit points, but leaves m_flags, m_hurt
    // and m_boundActor to Reset. No state is entered here, so the caller or the class sets one, as
    // BulletShell does after this call.
    m_bActive = true;
    SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
    SetFace2(m_spawnFaceRight);
    ShowSpawnFrame();
    SetHP(m_maxHP);
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_playing = true;
    m_visible = true;
    CleanAttackerInfo();
}

void CActor::InActivate()
{
    ChangeState(nullptr);
    m_bActive = false;
    // Keeps the actor from reappearing at once if its spawn point is still in view.
    m_bActivateArmed = false;
    // The next activation check measures the frame being shown, so the spawn frame has to be back
    // by then.
    ShowSpawnFrame();
    m_playing = true;
    m_visible = true;
}

vuz::core::position2df CActor::GetKeyPoint(LINE_TYPE)
{
    return vuz::core::position2df(m_pos.X, m_pos.Y);
}

vuz::core::position2df CActor::ConvertKeyPoint2ActorPoint(LINE_TYPE, vuz::core::position2df point)
{
    return point;
}

void CActor::ReceiveMsg(TQ_MESSAGE_PACK&) {}

vuz::core::vector2df CActor::GetPhysicsPos()
{
    // Goes through the virtual GetWorldPos, so a class that overrides that one moves its physics
    // body too.
    return GetWorldPos();
}

void CActor::BandTriggerID(int id)
{
    if (m_bandTriggerIds.linear_search(id) < 0)
        m_bandTriggerIds.push_back(id);
}

void CActor::UnBandTriggerID(int id)
{
    const vuz::s32 index = m_bandTriggerIds.linear_search(id);
    if (index >= 0)
        m_bandTriggerIds.erase(static_cast<vuz::u32>(index));
}

void CActor::BandTrigger(CTrigger* trigger)
{
    if (!trigger)
        return;
    // Triggers are matched by id, not by pointer: a second object with the same id is not added.
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i)
        if (m_bandTriggers[i]->m_id == trigger->m_id)
            return;
    m_bandTriggers.push_back(trigger);
}

void CActor::UnBandTrigger(int index)
{
    // Takes a position in the list, unlike UnBandTriggerID, which takes an id; one out of range is
    // ignored.
    if (index >= 0 && static_cast<vuz::u32>(index) < m_bandTriggers.size())
        m_bandTriggers.erase(static_cast<vuz::u32>(index));
}

CSoundHandel CActor::playSound(const char* name, bool onlyIfNotPlaying, bool stoppable, bool stopStoppable, int extra)
{
    // Without a manager nothing plays and the handle is -1.
    return m_soundManager ? m_soundManager->MyPlaySound(name, onlyIfNotPlaying, stoppable, stopStoppable, extra) : -1;
}

void CActor::stopSound(const char* name)
{
    if (m_soundManager)
        m_soundManager->MyStopSound(name);
}

void CActor::stopSound(CSoundHandel handle)
{
    if (m_soundManager)
        m_soundManager->MyStopSound(handle);
}

void CActor::SoundUpdate()
{
    if (m_soundManager)
        m_soundManager->MySoundUpdate();
}
