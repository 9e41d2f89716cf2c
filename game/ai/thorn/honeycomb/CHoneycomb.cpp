/*
 * Runs a nest that hatches swarms from a fixed pool, loses HP to hits and bursts after its fall.
 * Init reads the tuning, which sizes the pool, LoadRes fills the pool, and Activate hands control
 * to the state objects. Those states call CheckAttack, CanHatch, Hatch and Burst at the right
 * moments. CheckCollision tells them of a landing through m_bLanded, and Update keeps the hatch
 * clock that CanHatch tests.
 */
#include "ai/thorn/honeycomb/CHoneycomb.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/thorn/honeycomb/CHoneycombStateInit.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/SwarmHatcher.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/draw2d/ASprite.h"

#include <cmath>

float HONEYCOMB_INTERVAL = 0.0f;
float HONEYCOMB_ATTACK_RANGE = 0.0f;
float HONEYCOMB_MAX_SWARM = 0.0f;
float HONEYCOMB_HURT_TIME = 0.0f;
float HONEYCOMB_DROP_SPEED = 0.0f;

namespace {

const char* const HONEYCOMB_TUNING_TABLE = "honeycomb_params";
const char* const HONEYCOMB_MAX_HP_KEY = "HONEYCOMB";
const char* const HONEYCOMB_HIT_SOUND = "SFX/FART4";

void ReadHoneycombTuning()
{
    HONEYCOMB_INTERVAL = getConfigValue<float>("HONEYCOMB_INTERVAL", HONEYCOMB_TUNING_TABLE);
    HONEYCOMB_ATTACK_RANGE = getConfigValue<float>("HONEYCOMB_ATTACK_RANGE", HONEYCOMB_TUNING_TABLE);
    HONEYCOMB_MAX_SWARM =
        static_cast<float>(getConfigCount("HONEYCOMB_MAX_SWARM", HONEYCOMB_TUNING_TABLE, SwarmHatcher::MOST_SWARMS));
    HONEYCOMB_HURT_TIME = getConfigValue<float>("HONEYCOMB_HURT_TIME", HONEYCOMB_TUNING_TABLE);
    HONEYCOMB_DROP_SPEED = getConfigValue<float>("HONEYCOMB_DROP_SPEED", HONEYCOMB_TUNING_TABLE);
}

void PlaySparks(float x, float y)
{
    IActorLevel* level = IActorLevel::Current();
    // The level, its effect manager or the effect may each be null; the cast then gives null too
    // and no sparks are played.
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* effect = effects ? effects->GetEffect(CEffect::TQ_EFFECT_SHOOT) : nullptr;
    if (CShootEffect* sparks = dynamic_cast<CShootEffect*>(effect))
        sparks->Play(0, vuz::core::vector2df(x, y), 0);
}

} // namespace

CHoneycomb::CHoneycomb()
    : m_pTimer(nullptr), m_hurtTime(0.0f), m_bGroundResponse(true), m_bLanded(false), m_hatchTime(0)
{
    m_type = TQ_MESSAGE_TAG_HONEYCOMB;
    m_classId = CLASS_ID;
}

CHoneycomb* CHoneycomb::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CHoneycomb>(machine, TQ_MESSAGE_TAG_HONEYCOMB, __FILE__, __LINE__,
                                           __PRETTY_FUNCTION__);
}

bool CHoneycomb::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    // Runs even when the framework's Init failed, so motion, tuning and pool size are set either
    // way; the caller still gets the failure.
    Init();
    return loaded;
}

// A negative count would wrap to a huge unsigned list: it gives none.
bool CHoneycomb::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    // Has to come before SizePool, because HONEYCOMB_MAX_SWARM is 0 until the tuning has been
    // read.
    RefreshLua();
    SwarmHatcher::SizePool(m_childActors, static_cast<int>(HONEYCOMB_MAX_SWARM));
    m_pTimer = Root::GetSingleton()->m_timer;
    m_playing = true;
    return true;
}

// Runs twice when the level loads it (inside Init(record), then on its own):
// the swarms are built once the list is sized.
bool CHoneycomb::LoadRes()
{
    if (!TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true))
        return false;
    // An empty list has nothing to fill, and a set first slot means the pool was filled before;
    // without this test a repeated call would fill it again.
    if (m_childActors.empty() || m_childActors.front())
        return true;
    return SwarmHatcher::FillPool(m_childActors, ChildRecord::Of(*this, CSwarm::CLASS_ID));
}

bool CHoneycomb::Release()
{
    m_childActors.clear();
    return true;
}

void CHoneycomb::RefreshLua()
{
    if (!L)
        return;
    // Static, so all honeycombs share one flag for the tuning read, while the hit points are
    // refilled on every call.
    static bool loaded = false;
    m_maxHP = static_cast<int>(GetMaxHPFromLua<float>(HONEYCOMB_MAX_HP_KEY));
    SetHP(m_maxHP);
    ReadClassTuning(loaded, ReadHoneycombTuning);
}

void CHoneycomb::ResetActorState()
{
    ChangeState(CHoneycombStateInit::GetSingletonPtr());
}

void CHoneycomb::Update()
{
    // Counts on whatever the current state is, so time spent wincing also shortens the wait for
    // the next hatch. Without a timer nothing is added.
    m_hatchTime += m_pTimer ? m_pTimer->GetIntervalTime() : 0u;
    CActor::Update();
}

void CHoneycomb::Activate()
{
    CActor::Activate();
    m_drawFlags = m_bFaceRight ? 1 : 0;
    ChangeState(CHoneycombStateInit::GetSingletonPtr());
}

void CHoneycomb::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point) || !m_bGroundResponse)
        return;
    if (!(other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND))
        return;
    // Overwritten at each ground contact: a touch with a normal y of 0, as from a wall, sets it
    // back to false, and only a y below 0 counts as landing.
    m_bLanded = point->normal.y < 0.0f;
    if (m_bLanded)
        SetV(0.0f, 0.0f);
    // Separation is negative while shapes overlap, so this moves the honeycomb out along the
    // normal. With a separation of -3 and a normal of (0, -1), Y becomes Y - 3.
    const float s = point->separation;
    SetPosition(m_pos.X - s * point->normal.x, m_pos.Y - s * point->normal.y, 0.0f);
}

bool CHoneycomb::CheckAttack()
{
    if (!HasAttacker())
        return false;
    // Only the attacker at index 0 is charged, even if there are more. The result can drop below
    // 0, which is why the states test for HP <= 0.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(HONEYCOMB_HIT_SOUND, 0, true);
    return true;
}

bool CHoneycomb::CanHatch()
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    bool near = false;
    for (int i = 0; i < players && !near; ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        // Straight-line distance in both axes: a dx of 30 and a dy of 40 give 50, which is near
        // for a range of 50 or more. The first hero found near ends the loop.
        const double dx = static_cast<double>(hero->m_pos.X) - m_pos.X;
        const double dy = static_cast<double>(hero->m_pos.Y) - m_pos.Y;
        near = std::sqrt(dx * dx + dy * dy) <= HONEYCOMB_ATTACK_RANGE;
    }
    if (!near)
        return false;
    // Not a real count, only a way to carry the answer of FirstFree to the test below. With a
    // maximum of 3 it becomes 2 when a swarm is free and the test lets it through; it stays 3 when
    // none is, and the answer is no. A maximum of 0 is refused as well.
    int free = static_cast<int>(HONEYCOMB_MAX_SWARM);
    if (SwarmHatcher::FirstFree(m_childActors))
        --free;
    if (static_cast<float>(free) >= HONEYCOMB_MAX_SWARM)
        return false;
    // The wait must be exceeded, not just reached: for an interval of 2000 ms, 2000 is still too
    // early and 2001 will do.
    if (static_cast<float>(m_hatchTime) <= HONEYCOMB_INTERVAL)
        return false;
    // Saying yes uses up the wait, so a caller that gets true must go on to hatch or lose a whole
    // interval. Tested last, so a missing hero or swarm does not restart the clock.
    m_hatchTime = 0;
    return true;
}

void CHoneycomb::Hatch()
{
    SwarmHatcher::HatchFree(m_childActors, m_spawnPos, 1);
}

void CHoneycomb::Burst()
{
    // Stay 0 without a sprite or animation, and the three sparks then share one point. A frame of
    // 40 by 30 puts them 20 to either side and 15 towards smaller y.
    int halfW = 0;
    int halfH = 0;
    if (m_pSprite && m_curAnim >= 0) {
        const int frame = m_pSprite->GetFrameFromAFrame(m_curAnim, m_curAFrame);
        halfW = GetFrameWidth(frame) / 2;
        halfH = GetFrameHeight(frame) / 2;
    }
    m_bRemoved = true;
    m_visible = false;
    m_playing = false;
    // Cleared so that the dead state, which stays current, does not burst it again the next time
    // it is asked.
    m_bLanded = false;
    const float x = m_pos.X;
    const float y = m_pos.Y;
    PlaySparks(x - static_cast<float>(halfW), y);
    PlaySparks(x, y - static_cast<float>(halfH));
    PlaySparks(x + static_cast<float>(halfW), y);
    // Moved back only after the sparks have been placed around the spot where it landed.
    SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
}
