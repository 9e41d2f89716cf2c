/*
 * Gives the cat its patrol, its grab and its punch. A grab is an exchange of messages:
 * CheckAndTryToAttack posts an offer to the heroes it overlaps, and a hero's acceptance reaches
 * ReceiveMsg, which keeps the sender in m_boundActor. While that pointer is set no new offers
 * start, and GetHoldPoint tells where the hero is held. Punch and ReleaseHero both end the hold by
 * clearing it. The tuning is held in globals shared by all cats.
 */
#include "ai/underwater/cat/CHercules.h"

#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/underwater/cat/CHerculesStateInit.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

float HERCULES_PATROL_SPEED = 0.0f;
float HERCULES_PATROL_SPEED_EASY = 0.0f;
float HERCULES_PATROL_SPEED_NORMAL = 0.0f;
float HERCULES_PATROL_SPEED_HARD = 0.0f;
float HERCULES_PATROL_RANGE = 0.0f;
float HERCULES_DEFENCE_TIME = 0.0f;
float HERCULES_G = 0.0f;
float HERCULES_PUNCH_OFFSET_X = 0.0f;
float HERCULES_PUNCH_OFFSET_Y = 0.0f;

namespace {

const char* const TUNING = "hercules_params";
const int PLASMA = WORM_ATTACK_PLASMA;

void ReadHerculesTuning()
{
    struct Key
    {
        const char* name;
        float* global;
    };
    // A value without a row here keeps its initial 0, so a new tuning global needs one.
    const Key keys[] = {
        {"HERCULES_PATROL_SPEED", &HERCULES_PATROL_SPEED},
        {"HERCULES_PATROL_SPEED_EASY", &HERCULES_PATROL_SPEED_EASY},
        {"HERCULES_PATROL_SPEED_NORMAL", &HERCULES_PATROL_SPEED_NORMAL},
        {"HERCULES_PATROL_SPEED_HARD", &HERCULES_PATROL_SPEED_HARD},
        {"HERCULES_PATROL_RANGE", &HERCULES_PATROL_RANGE},
        {"HERCULES_DEFENCE_TIME", &HERCULES_DEFENCE_TIME},
        {"HERCULES_G", &HERCULES_G},
        {"HERCULES_PUNCH_OFFSET_X", &HERCULES_PUNCH_OFFSET_X},
        {"HERCULES_PUNCH_OFFSET_Y", &HERCULES_PUNCH_OFFSET_Y},
    };
    for (const Key& key : keys)
        *key.global = getConfigValue<float>(key.name, TUNING);
}

} // namespace

CHercules::CHercules() : m_defenceTime(0.0f)
{
    m_type = TQ_MESSAGE_TAG_HERCULES;
    m_classId = CLASS_ID;
    CHercules::Init();
}

CHercules::~CHercules()
{
    CHercules::Release();
}

CHercules* CHercules::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CHercules>(machine, TQ_MESSAGE_TAG_HERCULES, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

float CHercules::GetPatrolSpeed()
{
    const IActorLevel* level = IActorLevel::Current();
    // Without a level the difficulty counts as -1 and falls to the default speed.
    switch (level ? level->GetDifficulty() : -1) {
    case 0:
        return HERCULES_PATROL_SPEED_EASY;
    case 1:
        return HERCULES_PATROL_SPEED_NORMAL;
    case 2:
        return HERCULES_PATROL_SPEED_HARD;
    default:
        return HERCULES_PATROL_SPEED;
    }
}

bool CHercules::Init()
{
    RefreshLua();
    m_playing = true;
    return true;
}

void CHercules::RefreshLua()
{
    // Without the scripts the values stay as they are.
    if (!L)
        return;
    // One flag for all cats. The return above leaves it untouched, so a cat made before the
    // scripts exist does not use up the read.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadHerculesTuning);
}

void CHercules::Activate()
{
    CActor::Activate();
    SetA(0.0f, HERCULES_G);
    ChangeState(CHerculesStateInit::GetSingletonPtr());
}

bool CHercules::CheckInActivate(float cx, float cy)
{
    if (m_bRemoved)
        return true;
    const vuz::core::rect<float> margins(INACTIVATE_BOX_MOD_LEFT, INACTIVATE_BOX_MOD_TOP, INACTIVATE_BOX_MOD_RIGHT,
                                         INACTIVATE_BOX_MOD_BOTTOM);
    return CheckInActivateArea(cx, cy, margins);
}

bool CHercules::IsAutoAimingTarget(int weaponKind)
{
    return weaponKind == PLASMA;
}

void CHercules::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    PushOutOfGround(*this, other, point);
}

void CHercules::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    // The offer and its acceptance share the number 1024; the tag tells who is speaking.
    if (pack.tag == TQ_MESSAGE_TAG_WORM && pack.sub == SUB_HERO_TAKES_OFFER)
        m_boundActor = static_cast<CActor*>(pack.sender);
}

bool CHercules::GetHoldPoint(vuz::core::vector2df& point) const
{
    const vuz::core::position2df punch = GetPunchPoint();
    point = vuz::core::vector2df(punch.X, punch.Y);
    return true;
}

vuz::core::position2df CHercules::GetPunchPoint() const
{
    // The x offset is mirrored with the facing: at x 100 with an offset of 30 the point is 130
    // facing right, 70 facing left. The y offset is the same for both.
    const float x = m_bFaceRight ? m_pos.X + HERCULES_PUNCH_OFFSET_X : m_pos.X - HERCULES_PUNCH_OFFSET_X;
    return vuz::core::position2df(x, m_pos.Y + HERCULES_PUNCH_OFFSET_Y);
}

void CHercules::CheckAndTryToAttack()
{
    IActorLevel* level = IActorLevel::Current();
    if (m_boundActor || !level)
        return;
    const vuz::core::rect<int> own = GetActorColBoxInWorld();
    // Every touching hero is offered; the first to answer is held, and the
    // others then decline.
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && own.isRectCollided(hero->GetActorColBoxInWorld()))
            Post(hero, SUB_GRAB_OFFER, 0);
    }
}

void CHercules::Walk()
{
    const bool stopped = m_v.X > -STOPPED_SPEED && m_v.X < STOPPED_SPEED;
    // Each end counts only while the cat faces it. With spawn x 500 and a range of 100, it turns
    // beyond 600 facing right; once turned it is still beyond 600, but does not turn back.
    const bool pastRight = m_bFaceRight && m_pos.X > m_spawnPos.X + HERCULES_PATROL_RANGE;
    const bool pastLeft = !m_bFaceRight && m_pos.X < m_spawnPos.X - HERCULES_PATROL_RANGE;
    if (!stopped && !pastRight && !pastLeft)
        return;
    // The facing has to change first, as WalkOn takes the sign of the speed from it.
    SetFace2(!m_bFaceRight);
    WalkOn();
}

void CHercules::WalkOn()
{
    const float speed = GetPatrolSpeed();
    SetV(m_bFaceRight ? speed : -speed, 0.0f);
}

void CHercules::Punch()
{
    CActor* hero = m_boundActor;
    // Cleared before anything is posted, so the cat already holds nobody when the hero handles the
    // punch.
    m_boundActor = nullptr;
    if (!hero || hero->IsDead())
        return;
    // Null when the held actor is no main player; its damage then comes from CWeaponInfo.
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    const int damage = player ? player->GetDamageFrom(ACTOR_ATTACK_HERCULES)
                              : CWeaponInfo::GetDamage(ACTOR_ATTACK_HERCULES, hero);
    Post(hero, SUB_PUNCH, damage);
}

void CHercules::ReleaseHero()
{
    CActor* hero = m_boundActor;
    m_boundActor = nullptr;
    if (hero)
        Post(hero, SUB_RELEASE, 0);
}

float CHercules::FrameInterval()
{
    return static_cast<float>(FrameIntervalTime());
}

void CHercules::Post(CActor* hero, int sub, int value)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_HERCULES;
    pack.sub = sub;
    pack.param1 = value;
    pack.param2 = 0;
    // ReceiveMsg casts the sender back to CActor*, so it is stored as one; this class has a second
    // base, whose address may differ.
    pack.sender = static_cast<CActor*>(this);
    // A direct call, not a queue: the hero's answer can set m_boundActor before Post returns, even
    // in the middle of the offering loop.
    hero->ReceiveMsg(pack);
}
