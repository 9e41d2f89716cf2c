/*
 * Runs a boss that hatches swarms from a pool and throws a burst of venom drops. The record's
 * Init() sizes the swarm pool, and LoadRes() later fills it and builds the drops. The swarms end
 * up owned by the level, while the drops stay with the queen, who draws, updates and releases
 * them. Her own clock, advanced in Update(), times the burst: ShowLastBlood() prepares it,
 * CheckActivate() launches the drops as they fall due, and CheckInActivate() notes when they are
 * done.
 */
#include "ai/thorn/queen/CQueen.h"

#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/queen/CQueenStateInit.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/SwarmHatcher.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

float QUEEN_INTERVAL = 0.0f;
int QUEEN_MAX_SWARM = 0;
float QUEEN_HURT_TIME = 0.0f;
float QUEEN_PREPARE_MIN = 0.0f;
float QUEEN_PREPARE_MAX = 0.0f;

namespace {

const char* const QUEEN_TUNING_TABLE = "queen_params";
const char* const QUEEN_MAX_HP_KEY = "QUEEN";

void ReadQueenTuning()
{
    QUEEN_INTERVAL = getConfigValue<float>("QUEEN_INTERVAL", QUEEN_TUNING_TABLE);
    QUEEN_MAX_SWARM = static_cast<int>(getConfigCount("QUEEN_MAX_SWARM", QUEEN_TUNING_TABLE, SwarmHatcher::MOST_SWARMS));
    QUEEN_HURT_TIME = getConfigValue<float>("QUEEN_HURT_TIME", QUEEN_TUNING_TABLE);
    QUEEN_PREPARE_MIN = getConfigValue<float>("QUEEN_PREPARE_MIN", QUEEN_TUNING_TABLE);
    QUEEN_PREPARE_MAX = getConfigValue<float>("QUEEN_PREPARE_MAX", QUEEN_TUNING_TABLE);
}

} // namespace

CQueen::CQueen()
    : m_pTimer(nullptr), m_stateTime(0.0f), m_bWaitGround(true), m_totalTime(0), m_prepareTime(0.0f),
      m_bBloodActivating(false), m_bBloodStarted(false), m_bBloodFinished(false), m_bloodStartTime(0)
{
    m_type = TQ_MESSAGE_TAG_QUEEN;
}

CQueen::~CQueen()
{
    CQueen::Release();
}

CQueen* CQueen::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CQueen>(machine, TQ_MESSAGE_TAG_QUEEN, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

void CQueen::Draw()
{
    // The drops come first so that the queen is drawn over them.
    m_exudants.Draw();
    CActor::Draw();
}

bool CQueen::Init(const short* record)
{
    // The framework's reading, with only the class sprite: the swarms and
    // the drops are built once, by the loader's LoadRes.
    ReadParams(record);
    const bool loaded = CActor::LoadRes();
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    Init();
    return loaded;
}

bool CQueen::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    // The tuning must be read before the pool is sized, as QUEEN_MAX_SWARM is 0 until then.
    RefreshLua();
    SwarmHatcher::SizePool(m_childActors, QUEEN_MAX_SWARM);
    m_pTimer = Root::GetSingleton()->m_timer;
    // Set after RefreshLua(), so she starts without hit points whatever the tuning gave her.
    m_hp = 0;
    m_playing = true;
    return true;
}

bool CQueen::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // Her children stand at her spawn point at depth 0.
    const ChildRecord swarms(CSwarm::CLASS_ID, m_spawnPos.X, m_spawnPos.Y, m_pos.Z, m_spawnFaceRight);
    if (!SwarmHatcher::FillPool(m_childActors, swarms))
        return false;
    const ChildRecord drops(CExudant::CLASS_ID, m_spawnPos.X, m_spawnPos.Y, m_pos.Z, m_spawnFaceRight);
    for (int i = 0; i < DROP_COUNT; ++i) {
        if (!m_exudants.Add(drops, CExudant::KIND_VENOM, CExudantThrower::LAUNCH_DELAYS[i])) {
            // The level never gets the swarms of a queen it drops.
            for (CActor*& swarm : m_childActors)
                SAFE_DELETE(swarm);
            m_childActors.clear();
            // Drops already added stay in m_exudants until Release(), which the destructor calls.
            return false;
        }
    }
    return true;
}

bool CQueen::Release()
{
    // Filed into the level, the swarms are the level's to delete.
    m_childActors.clear();
    m_exudants.Release();
    return true;
}

void CQueen::Reset()
{
    // Noted before the framework's reset, which may refill the hit points: a queen who had none
    // must still have none afterwards.
    const bool withoutHP = m_hp <= 0;
    CActor::Reset();
    if (withoutHP)
        m_hp = 0;
}

void CQueen::Update()
{
    // A fractional interval is cut before it is added, 16.7 counting as 16. The burst's start is
    // taken from this same clock.
    m_totalTime += static_cast<int>(FrameIntervalTime());
    m_exudants.Update();
    CActor::Update();
}

void CQueen::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point) || !m_bWaitGround)
        return;
    // Once in her life: a bounce, out of the ground, and a fall from then on.
    SetV(0.0f, -0.5f * m_v.Y);
    SetA(0.0f, GROUND_FALL_ACCELERATION);
    // Box2D reports overlap as a negative separation, so subtracting it moves her out along the
    // normal: -2 with a normal of (0, -1) takes 2 off Y.
    SetPosition(m_pos.X - point->separation * point->normal.x, m_pos.Y - point->separation * point->normal.y,
                m_pos.Z);
    m_bWaitGround = false;
}

void CQueen::Activate()
{
    // Kept across the framework's activation, so that coming into view does not alter her hit
    // points.
    const int hp = m_hp;
    CActor::Activate();
    m_hp = hp;
    m_drawFlags = m_bFaceRight ? 1 : 0;
    ChangeState(CQueenStateInit::GetSingletonPtr());
}

bool CQueen::CheckActivate(float cx, float cy)
{
    if (m_bBloodActivating) {
        const int elapsed = m_totalTime - m_bloodStartTime;
        m_exudants.ActivateDue(cx, cy, elapsed);
        // The window closes only after ActivateDue() has seen a time past the last delay. If that
        // delay were 500, a check at 480 would leave it open and one at 510 would close it.
        if (elapsed > CExudantThrower::LAUNCH_DELAYS[DROP_COUNT - 1])
            m_bBloodActivating = false;
    }
    return CActor::CheckActivate(cx, cy);
}

bool CQueen::CheckInActivate(float cx, float cy)
{
    // InActivateDone() stands first so that the drops are checked on every call; with the operands
    // swapped, they would be skipped whenever no burst is under way.
    if (m_exudants.InActivateDone(cx, cy) && m_bBloodStarted) {
        m_bBloodStarted = false;
        m_bBloodFinished = true;
    }
    return CActor::CheckInActivate(cx, cy);
}

void CQueen::RefreshLua()
{
    // One flag serves the whole class, as the tuning it guards is shared by all queens.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, QUEEN_MAX_HP_KEY, loaded, ReadQueenTuning);
}

void CQueen::ResetActorState()
{
    ChangeState(CQueenStateInit::GetSingletonPtr());
}

bool CQueen::CheckAttack()
{
    if (!HasAttacker())
        return false;
    // Only the first attacker's damage is taken off, however many there are.
    SetHP(m_hp - GetAttackerInfo(0).damage);
    return true;
}

bool CQueen::CanHatch()
{
    return SwarmHatcher::FirstFree(m_childActors) != nullptr;
}

void CQueen::SetPrepareTime()
{
    m_prepareTime = static_cast<float>(
        Math::Rand(static_cast<int>(QUEEN_PREPARE_MIN), static_cast<int>(QUEEN_PREPARE_MAX), 0));
}

vuz::core::vector2df CQueen::HatchPoint(bool heroRight)
{
    // The point is a side of the hatch frame as placed at her spawn point, not where she is now:
    // spawn X 500, offset -60 and width 120 give 440, or 560 for a hero on the right.
    const float left = m_spawnPos.X + static_cast<float>(GetFrameOffsetX(HATCH_FRAME));
    return vuz::core::vector2df(heroRight ? left + static_cast<float>(GetFrameWidth(HATCH_FRAME)) : left,
                                m_spawnPos.Y + static_cast<float>(GetFrameOffsetY(HATCH_FRAME)));
}

void CQueen::Hatch()
{
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetMainPlayer(0) : nullptr;
    if (!hero)
        return;
    // A hero exactly level with her in X counts as being on the left.
    SwarmHatcher::HatchFree(m_childActors, HatchPoint(hero->m_pos.X - m_pos.X > 0.0f), MAX_HATCH);
}

void CQueen::KillSwarm()
{
    for (CActor* swarm : m_childActors) {
        // Slots may be empty; the swarms in the others leave play whether or not they have
        // hatched.
        if (!swarm)
            continue;
        swarm->SetHP(0);
        swarm->m_bRemoved = true;
        swarm->m_playing = false;
    }
}

void CQueen::ShowLastBlood()
{
    m_bBloodStarted = true;
    const float x = EXUDANT_VENOM_SPPED_X_QUEEN;
    const float y1 = EXUDANT_VENOM_SPPED_Y1_QUEEN;
    const float y2 = EXUDANT_VENOM_SPPED_Y2_QUEEN;
    for (int i = 0; i < m_exudants.Count(); ++i) {
        // For an x of 200 the draw is asked for 400, and an answer of 50 becomes -150, so drops
        // can fly to either side. The vertical draw is shifted to start from y1.
        const float vx = static_cast<float>(CExudantThrower::RandomOffset(static_cast<int>(2.0f * x))) - x;
        const float vy = static_cast<float>(CExudantThrower::RandomOffset(static_cast<int>(y2 - y1))) + y1;
        CExudantThrower::Throw(m_exudants.At(i), m_spawnPos, vx, vy, EXUDANT_ACCELERATE_Y_QUEEN, true);
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound("SFX/BUBBLES3", 0, false);
    }
    // Opens the launch window; the delays count from this moment on her clock, which stands still
    // whenever Update() does not run.
    m_bBloodActivating = true;
    m_bloodStartTime = m_totalTime;
}
