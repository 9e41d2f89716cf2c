/*
 * Seizes heroes and talks to them by messages, while the squirrel's states decide when. Grab sets
 * m_boundActor and posts the grab; the hero's answer and the big rat's messages land in the
 * mailbox, which the states query through HasHeroAccepted, TakeRatRider and IsBittenByRat. Update
 * runs the states before it empties the mailbox, so each message has one step in which to be read.
 * m_boundActor and m_bAttacking are shared with the attack state and are cleared together by
 * ForgetHero.
 */
#include "ai/underwater/squirrel/CSquirrel.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/underwater/squirrel/CSquirrelWait.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"

float SQUIRREL_THROW_WORM_V = 0.0f;

namespace {

const char* const SQUIRREL_TUNING_TABLE = "squirrel";
const int SQUIRREL_MAX_HP = 1;
const int AIM_PLASMA = WORM_ATTACK_PLASMA;

void ReadSquirrelTuning()
{
    SQUIRREL_THROW_WORM_V = getConfigValue<float>("SQUIRREL_THROW_WORM_V", SQUIRREL_TUNING_TABLE);
}

// A hero already hurt or held is left alone, however long he touches it.
bool IsGrabbable(CActor* hero)
{
    // A hero with no current state is refused too. Comparing pointers is enough, as each of these
    // states is a singleton.
    CState* state = hero->GetCurrentState();
    return state && state != CWormStateHurt::GetSingletonPtr() && state != CWormStateBindHurt::GetSingletonPtr();
}

} // namespace

CSquirrel::CSquirrel() : m_attackCount(0), m_bAttacking(false), m_pMsgPool(nullptr)
{
    m_type = TQ_MESSAGE_TAG_SQUIRREL;
    m_classId = CLASS_ID;
    CSquirrel::Init();
}

CSquirrel::~CSquirrel()
{
    CSquirrel::Release();
}

CSquirrel* CSquirrel::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSquirrel>(machine, TQ_MESSAGE_TAG_SQUIRREL, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSquirrel::Init()
{
    m_maxHP = SQUIRREL_MAX_HP;
    SetHP(SQUIRREL_MAX_HP);
    m_playing = true;
    // A repeated Init keeps the existing mailbox along with whatever is in it.
    if (!m_pMsgPool)
        m_pMsgPool = new CMessagePool();
    RefreshLua();
    return true;
}

bool CSquirrel::LoadRes()
{
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true);
}

bool CSquirrel::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return true;
}

void CSquirrel::RefreshLua()
{
    // Leaves before the flag is touched, so a later call can still read the tuning once the
    // scripts run.
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadSquirrelTuning);
}

void CSquirrel::Reset()
{
    m_attackCount = 0;
    m_bAttacking = false;
    // A message left from before the reset would otherwise be read in the first update after it.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
    CActor::Reset();
}

void CSquirrel::Update()
{
    // The states must run first: emptying the mailbox before them would drop the grab answers and
    // rat messages posted since the last update.
    CActor::Update();
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

void CSquirrel::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    PushOutOfFloor(*this, other, point);
}

bool CSquirrel::IsAutoAimingTarget(int weaponKind)
{
    return weaponKind == AIM_PLASMA;
}

void CSquirrel::Activate()
{
    CActor::Activate();
    ChangeState(CSquirrelWait::GetSingletonPtr());
}

bool CSquirrel::CheckInActivate(float cx, float cy)
{
    // Removal is tested first, so a removed squirrel may be deactivated even with m_boundActor
    // still set.
    if (m_bRemoved)
        return true;
    if (m_boundActor)
        return false;
    return CActor::CheckInActivate(cx, cy);
}

void CSquirrel::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CSquirrel::IsCollisionWithHero(CActor* hero)
{
    if (!hero || !hero->m_visible)
        return false;
    return GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CSquirrel::IsAttackHero()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    bool grabbed = false;
    // Kept: every hero who qualifies is grabbed, and the last one is held.
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (IsCollisionWithHero(hero) && IsGrabbable(hero)) {
            Grab(hero);
            grabbed = true;
        }
    }
    return grabbed;
}

void CSquirrel::TakeRatRider()
{
    // Only one hand-over is fetched per call, so two rats in the same update still yield one
    // rider.
    TQ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_BIG_MOUSE, SUB_RAT_HAND_OVER) : nullptr;
    const CActor* rat = pack ? static_cast<const CActor*>(pack->sender) : nullptr;
    // A rat without a rider hands over nobody.
    if (rat && rat->m_boundActor)
        Grab(rat->m_boundActor);
}

bool CSquirrel::IsBittenByRat()
{
    return m_pMsgPool && m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_BIG_MOUSE, SUB_RAT_BITE);
}

bool CSquirrel::HasHeroAccepted()
{
    const TQ_MESSAGE_PACK* answer = m_pMsgPool ? m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_WORM, -1) : nullptr;
    return answer && answer->sub == SUB_HERO_ACCEPTS;
}

void CSquirrel::SendHeroHurt(int pose)
{
    CActor* hero = m_boundActor;
    if (!hero)
        return;
    // A held actor that is not a main player still gets the slam and its pose, but with damage 0.
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    Post(hero, SUB_SLAM, player ? player->GetDamageFrom(ACTOR_ATTACK_SQUIRREL) : 0, pose);
}

void CSquirrel::ReleaseHero()
{
    // The throw is posted first, because ForgetHero drops the only pointer to the hero.
    if (m_boundActor)
        Post(m_boundActor, SUB_THROW, 0, 0);
    ForgetHero();
}

void CSquirrel::ForgetHero()
{
    // With the pointer cleared, CheckInActivate falls back to the base rule; with the flag down,
    // the hero and the big rat deal with the squirrel again.
    m_boundActor = nullptr;
    m_bAttacking = false;
}

void CSquirrel::Grab(CActor* hero)
{
    // Set before any answer comes, so CheckInActivate already keeps the squirrel in play. A later
    // Grab replaces the hero held here.
    m_boundActor = hero;
    Post(hero, SUB_GRAB, 0, 0);
}

void CSquirrel::Post(CActor* hero, int sub, int param1, int param2)
{
    // The sender goes in as CActor*, the type TakeRatRider reads a sender back as; with two base
    // classes the cast fixes which part of the squirrel is meant. The pack itself lives only for
    // this call.
    TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_SQUIRREL, sub, param1, param2, static_cast<CActor*>(this)};
    hero->ReceiveMsg(pack);
}
