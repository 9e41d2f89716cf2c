/*
 * Runs a flying saucer that picks a main player, offers him its beam on contact and later lets him
 * go with damage. Its states call the helpers here, while the talk with the hero goes by messages:
 * offers and releases are sent straight to the target, and replies wait in the mailbox until the
 * end of the update. The target is kept twice, as a player index and as the bound actor, and the
 * two must change together.
 */
#include "ai/planet/ufo/CUfo.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/ufo/CUfoStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

// These six values hold as long as no Lua state exists when a UFO is built; otherwise the tuning
// table overwrites them for all UFOs.
float UFO_PURSUE_SPEED = 200.0f;
float UFO_PURSUE_OFFSET_Y = -150.0f;
float UFO_PURSUE_ACCE_SPEED = 300.0f;
float UFO_RISE_SPEED = 80.0f;
float UFO_FALLDOWN_SPEED = 700.0f;
float UFO_RISE_HEIGHT = 300.0f;

namespace {

const char* const UFO_TUNING_TABLE = "ufo_params";
const int UFO_MAX_HP = 1;
// Beyond the framework's box, px on each side.
const int INACTIVATE_EXTRA = 100;
const int SEESAW_PRESSED_ANIM = 1;

void ReadUfoTuning()
{
    UFO_PURSUE_SPEED = getConfigValue<float>("UFO_PURSUE_SPEED", UFO_TUNING_TABLE);
    UFO_PURSUE_OFFSET_Y = getConfigValue<float>("UFO_PURSUE_OFFSET_Y", UFO_TUNING_TABLE);
    UFO_PURSUE_ACCE_SPEED = getConfigValue<float>("UFO_PURSUE_ACCE_SPEED", UFO_TUNING_TABLE);
    UFO_RISE_SPEED = getConfigValue<float>("UFO_RISE_SPEED", UFO_TUNING_TABLE);
    UFO_FALLDOWN_SPEED = getConfigValue<float>("UFO_FALLDOWN_SPEED", UFO_TUNING_TABLE);
    UFO_RISE_HEIGHT = getConfigValue<float>("UFO_RISE_HEIGHT", UFO_TUNING_TABLE);
}

} // namespace

// The mailbox pointer is nulled before Init, which makes a new one only if there is none.
CUfo::CUfo() : m_targetIndex(0), m_bHoldHero(false), m_pursueSpeed(0.0f), m_sonarTime(0.0f), m_pMsgPool(nullptr)
{
    m_type = TQ_MESSAGE_TAG_UFO;
    m_classId = CLASS_ID;
    CUfo::Init();
}

CUfo::~CUfo()
{
    CUfo::Release();
}

CUfo* CUfo::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CUfo>(machine, TQ_MESSAGE_TAG_UFO, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CUfo::Init()
{
    m_maxHP = UFO_MAX_HP;
    SetHP(UFO_MAX_HP);
    if (!m_pMsgPool)
        m_pMsgPool = new CMessagePool();
    m_playing = true;
    RefreshLua();
    return true;
}

bool CUfo::LoadRes()
{
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true);
}

bool CUfo::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return true;
}

void CUfo::RefreshLua()
{
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadUfoTuning);
}

void CUfo::Reset()
{
    m_bHoldHero = false;
    m_sonarTime = 0.0f;
    // Messages left from before the reset must not be taken for answers to a new offer.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
    CActor::Reset();
}

void CUfo::Update()
{
    // The states look for replies during this step, so the mailbox is emptied only afterwards.
    CActor::Update();
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

void CUfo::Activate()
{
    CActor::Activate();
    const IActorLevel* level = IActorLevel::Current();
    // With no current level the count is 0, which also guards the use of the level pointer below.
    const int players = level ? level->GetMainPlayerCount() : 0;
    // Without main players there is nobody to chase (and nothing to divide by).
    m_targetIndex = players > 0 ? Math::Rand() % players : 0;
    m_boundActor = players > 0 ? level->GetMainPlayer(m_targetIndex) : nullptr;
    // Comes last, so that the state starts with its target already chosen.
    ChangeState(CUfoStateInit::GetSingletonPtr());
}

bool CUfo::CheckInActivate(float cx, float cy)
{
    // A dead UFO ignores the box, so its fall is not cut short when it leaves the view.
    if (IsDead())
        return m_bRemoved;
    if (m_bRemoved)
        return true;
    const int dx = static_cast<int>(m_pos.X - cx);
    const int dy = static_cast<int>(m_pos.Y - cy);
    const vuz::core::rect<int> box = GetActorColBox();
    // The collision box must lie wholly beyond one limit: its right edge is compared with the left
    // limit, its left edge with the right one, and likewise for y. A box exactly on a limit stays
    // active.
    return dx + box.LowerRightCorner.X < static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_LEFT) - INACTIVATE_EXTRA
           || dx + box.UpperLeftCorner.X > static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT) + INACTIVATE_EXTRA
           || dy + box.LowerRightCorner.Y < static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_TOP) - INACTIVATE_EXTRA
           || dy + box.UpperLeftCorner.Y > static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM) + INACTIVATE_EXTRA;
}

void CUfo::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CUfo::IsCollisionWithActor(CActor* actor)
{
    return actor && GetActorColBoxInWorld().isRectCollided(actor->GetActorColBoxInWorld());
}

// Sends the offer but leaves the hold flag alone; whether the hero accepted is learnt from his
// message, through HasHeroMessage.
bool CUfo::IsAttackHero()
{
    CActor* target = Target();
    if (!IsCollisionWithActor(target))
        return false;
    // Contact alone drops the speed back to its starting value, even when a pressed seesaw then
    // prevents the offer.
    m_pursueSpeed = UFO_PURSUE_SPEED;
    if (IsTargetOnPressedSeesaw())
        return false;
    TQ_MESSAGE_PACK offer{TQ_MESSAGE_TAG_UFO, SUB_OFFER, 0, 0, static_cast<CActor*>(this)};
    target->ReceiveMsg(offer);
    return true;
}

bool CUfo::IsTargetOnPressedSeesaw()
{
    IActorLevel* level = IActorLevel::Current();
    // The index is used below to look into the seesaw's per-player array, so one outside its range
    // is turned away first.
    if (!level || m_targetIndex < 0 || m_targetIndex >= CSeesaw::MAX_PLAYERS)
        return false;
    vuz::core::array<CActor*>& actors = level->GetActiveActorList();
    for (unsigned i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (!actor || !actor->m_bActive || actor->GetType() != TQ_MESSAGE_TAG_SEESAW
            || actor->m_curAnim != SEESAW_PRESSED_ANIM)
            continue;
        const CSeesaw* seesaw = dynamic_cast<const CSeesaw*>(actor);
        // Each pressed seesaw is asked about this target alone; another player standing on it does
        // not protect him.
        if (seesaw && seesaw->m_onPlate[m_targetIndex])
            return true;
    }
    return false;
}

void CUfo::SetAnotherHero()
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    if (players < 1)
        return;
    // From index 0 it goes to 1, if there is a second player, and from any other index back to 0.
    // With three players, 2 leads to 0 and then 1, so index 2 is reached only by the draw on
    // activation.
    if (m_targetIndex != 0)
        m_targetIndex = 0;
    else
        m_targetIndex = players > 1 ? 1 : 0;
    // Must follow the index, since Target returns this pointer while the seesaw test uses the
    // index.
    m_boundActor = level->GetMainPlayer(m_targetIndex);
}

void CUfo::ReleaseHero()
{
    CActor* target = Target();
    if (!target)
        return;
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(target);
    // A target that is no IMainPlayer is let go all the same, with damage 0. The hold flag and the
    // target itself are left unchanged here.
    const int damage = player ? player->GetDamageFrom(ACTOR_ATTACK_UFO) : 0;
    TQ_MESSAGE_PACK release{TQ_MESSAGE_TAG_UFO, SUB_RELEASE, damage, 0, static_cast<CActor*>(this)};
    target->ReceiveMsg(release);
}

void CUfo::UpdateStateTime()
{
    // Only adds up; Reset sets it back to zero.
    m_sonarTime += static_cast<float>(FrameIntervalTime());
}

bool CUfo::HasHeroMessage(int mask)
{
    // Finds only what has arrived since the last update ended, so it has to be asked within the
    // states' step.
    return m_pMsgPool && m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_WORM, mask);
}

void CUfo::PlayFlyAnimation()
{
    // An even draw gives ANIM_FLY_A and an odd one ANIM_FLY_B; 7 leaves 1 and so plays B.
    SetAnimation(Math::Rand() % 2 == 0 ? ANIM_FLY_A : ANIM_FLY_B, 1, true);
}
