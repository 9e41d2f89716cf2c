/*
 * Runs a hatched bee swarm from revival to death. Init leaves it dead; Reborn gives it full HP and
 * clears m_bRemoved, the flag that marks it free for the next hatch; CheckAttack, Attack and
 * CheckInActivate set that flag again. Update picks direction bits, mostly from where main player
 * 0 stands, and turns them into acceleration before the framework's update. The tuning globals are
 * shared by every swarm.
 */
#include "ai/thorn/swarm/CSwarm.h"

#include "ai/framework/CEffectManager.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/ActorSprites.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/swarm/CSwarmStateInit.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <cmath>

float SWARM_SPEED_X = 0.0f;
float SWARM_SPEED_Y = 0.0f;
float SWARM_ACCELERATE_X = 0.0f;
float SWARM_ACCELERATE_Y = 0.0f;
float SWARM_FLY_MID_RANGE = 0.0f;
float SWARM_FLY_RANGE = 0.0f;
float SWARM_FLY_TURN_INTERVAL = 0.0f;

namespace {

const char* const SWARM_TUNING_TABLE = "swarm_params";
const char* const SWARM_MAX_HP_KEY = "SWARM";

void ReadSwarmTuning()
{
    SWARM_SPEED_X = getConfigValue<float>("SWARM_SPEED_X", SWARM_TUNING_TABLE);
    SWARM_SPEED_Y = getConfigValue<float>("SWARM_SPEED_Y", SWARM_TUNING_TABLE);
    SWARM_ACCELERATE_X = getConfigValue<float>("SWARM_ACCELERATE_X", SWARM_TUNING_TABLE);
    SWARM_ACCELERATE_Y = getConfigValue<float>("SWARM_ACCELERATE_Y", SWARM_TUNING_TABLE);
    SWARM_FLY_MID_RANGE = getConfigValue<float>("SWARM_FLY_MID_RANGE", SWARM_TUNING_TABLE);
    SWARM_FLY_RANGE = getConfigValue<float>("SWARM_FLY_RANGE", SWARM_TUNING_TABLE);
    SWARM_FLY_TURN_INTERVAL = getConfigValue<float>("SWARM_FLY_TURN_INTERVAL", SWARM_TUNING_TABLE);
}

CActor* MainPlayer(int i)
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayer(i) : nullptr;
}

int MainPlayerCount()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayerCount() : 0;
}

float Distance(const CActor& a, const CActor& b)
{
    const double dx = static_cast<double>(b.m_pos.X) - a.m_pos.X;
    const double dy = static_cast<double>(b.m_pos.Y) - a.m_pos.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void PlaySparks(const CActor& at)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* effect = effects ? effects->GetEffect(CEffect::TQ_EFFECT_SHOOT) : nullptr;
    // The cast of a null effect is null too, so this one test covers a missing level, manager or
    // effect.
    if (CShootEffect* sparks = dynamic_cast<CShootEffect*>(effect))
        sparks->Play(0, vuz::core::vector2df(at.m_pos.X, at.m_pos.Y), 0);
}

} // namespace

CSwarm::CSwarm()
    : m_pTimer(nullptr), m_flyTime(0.0f), m_bGroundBounce(true), m_orientation(0), m_targetPlayer(0)
{
    m_type = TQ_MESSAGE_TAG_SWARM;
    m_classId = CLASS_ID;
}

CSwarm::~CSwarm()
{
    CSwarm::Release();
}

CSwarm* CSwarm::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSwarm>(machine, TQ_MESSAGE_TAG_SWARM, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSwarm::LoadRes()
{
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true);
}

bool CSwarm::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_spawnFaceRight = (m_params[ChildRecord::FIELD_FLAGS] & 1) != 0;
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    RefreshLua();
    // Set after RefreshLua, so that the swarm starts with no HP whatever the refresh leaves there;
    // with m_bRemoved it makes the dead state that Reborn undoes.
    SetHP(0);
    m_bRemoved = true;
    m_pTimer = Root::GetSingleton()->m_timer;
    m_playing = true;
    return true;
}

void CSwarm::Update()
{
    // The order matters: the bits must be fresh before they become an acceleration, and the
    // acceleration must be set before the framework's update.
    ComputeNextOrientation();
    SetOrientationInfo();
    CActor::Update();
}

void CSwarm::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point) || !m_bGroundBounce)
        return;
    // Half the vertical speed comes back reversed: falling at 400 becomes -200, which is upwards,
    // as Y grows downwards. Sideways speed is lost.
    SetV(0.0f, -0.5f * m_v.Y);
    // Out of the geometry it touched: the normal points from it to the swarm.
    SetPosition(m_pos.X - point->separation * point->normal.x, m_pos.Y - point->separation * point->normal.y, 0.0f);
    // While this stays false, later ground contacts return at the top and leave speed and position
    // alone.
    m_bGroundBounce = false;
}

void CSwarm::Activate()
{
    CActor::Activate();
    m_drawFlags = m_bFaceRight ? 1 : 0;
    ChangeState(CSwarmStateInit::GetSingletonPtr());
}

bool CSwarm::CheckActivate(float, float)
{
    return !m_bRemoved;
}

bool CSwarm::CheckInActivate(float cx, float cy)
{
    if (!CActor::CheckInActivate(cx, cy))
        return false;
    // HP and flag change together, as in CheckAttack and Attack, so a swarm out of view can be
    // hatched again.
    SetHP(0);
    m_bRemoved = true;
    return true;
}

void CSwarm::RefreshLua()
{
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, SWARM_MAX_HP_KEY, loaded, ReadSwarmTuning);
}

void CSwarm::ResetActorState()
{
    ChangeState(CSwarmStateInit::GetSingletonPtr());
}

void CSwarm::SetOrientationInfo()
{
    // Without the left or up bit the sign is positive: 6 (left and up) makes both accelerations
    // negative, 9 (right and down) both positive.
    m_a.X = (m_orientation & ORIENT_LEFT) ? -SWARM_ACCELERATE_X : SWARM_ACCELERATE_X;
    m_a.Y = (m_orientation & ORIENT_UP) ? -SWARM_ACCELERATE_Y : SWARM_ACCELERATE_Y;
    m_vLimit.LowerRightCorner.X = SWARM_SPEED_X;
    m_vLimit.LowerRightCorner.Y = SWARM_SPEED_Y;
}

void CSwarm::ComputeNextOrientation()
{
    CActor* hero = MainPlayer(0);
    // Without a hero the last bits stay, so the swarm keeps accelerating the way it did.
    if (!hero)
        return;
    const float d = Distance(*this, *hero);
    m_orientation = 0;
    // The lower bound homes and the upper one wanders: with 100 and 300, a swarm at 100 or 301
    // homes, one at 300 wanders. The bits are drawn anew at each update, so the direction can
    // change every frame.
    if (SWARM_FLY_MID_RANGE < d && d <= SWARM_FLY_RANGE) {
        const int horizontal = Math::Rand();
        const int vertical = Math::Rand();
        m_orientation |= (horizontal % 2 != 0) ? ORIENT_LEFT : ORIENT_RIGHT;
        m_orientation |= (vertical % 2 != 0) ? ORIENT_DOWN : ORIENT_UP;
        return;
    }
    m_orientation |= hero->m_pos.X < m_pos.X ? ORIENT_LEFT : ORIENT_RIGHT;
    m_orientation |= hero->m_pos.Y < m_pos.Y ? ORIENT_UP : ORIENT_DOWN;
}

bool CSwarm::IsCollisionWithHero(int i)
{
    CActor* hero = MainPlayer(i);
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CSwarm::Reborn()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    m_playing = true;
    m_hp = m_maxHP;
    m_bRemoved = false;
    // Without main players there is nobody to pick (nor anything to divide by).
    const int players = MainPlayerCount();
    m_targetPlayer = players > 0 ? Math::Rand() % players : 0;
}

bool CSwarm::CheckAttack()
{
    if (!HasAttacker())
        return false;
    // Only the first attacker decides on sparks, but any attacker kills, whatever its damage.
    if (GetAttackerInfo(0).kind == WORM_ATTACK_WHIP)
        PlaySparks(*this);
    SetHP(0);
    m_bRemoved = true;
    return true;
}

bool CSwarm::Attack()
{
    for (int i = 0; i < MainPlayerCount(); ++i) {
        if (!IsCollisionWithHero(i))
            continue;
        // The swarm dies as it stings and the return ends the loop, so one life costs at most one
        // hero a sting.
        SetHP(0);
        m_bRemoved = true;
        CActor* hero = MainPlayer(i);
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // The collision test has ruled out a null hero. One that is no IMainPlayer still gets the
        // attacker, with damage 0.
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_SWARM) : 0, ACTOR_ATTACK_SWARM);
        PlaySparks(*this);
        return true;
    }
    return false;
}

float CSwarm::TargetDistance()
{
    CActor* target = MainPlayer(m_targetPlayer);
    // A real distance is 0 or more, so -1 cannot be mistaken for one; a caller asking whether the
    // target is near must rule it out first.
    return target ? Distance(*this, *target) : -1.0f;
}
