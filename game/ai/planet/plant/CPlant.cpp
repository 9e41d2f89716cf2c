/*
 * Runs a plant that swallows the level's companion, bites main players and bursts into falling
 * pieces. The state objects drive it: each update they call the contact tests here, which act as
 * well as answer, since a touch already sends the message or deals the damage. The companion's
 * reply comes back through the mailbox and has to be read before the update ends, because the
 * mailbox is emptied then. The splinters are separate sprites owned by the plant, hidden until
 * they are thrown, and the burst flag is raised once none of them is visible.
 */
#include "ai/planet/plant/CPlant.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/plant/CPlantStateBind.h"
#include "ai/planet/plant/CPlantStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <cmath>

// This value stands as long as no Lua state exists when a plant is built; otherwise the tuning
// table replaces it for all plants at once.
float PLANT_HURT_TIME = 2000.0f;

const float CPlant::SPLINTER_TIME = 200.0f;
const float CPlant::SPLINTER_GRAVITY = 1000.0f;
const float CPlant::SPLINTER_CUT_Y = 1000.0f;
const float CPlant::COMPANION_RANGE = 100.0f;

namespace {

const char* const PLANT_TUNING_TABLE = "plant_params";
const int PLANT_MAX_HP = 1;
// Told to the companion it takes: any sub.
const int SUB_TAKEN = -1;

void ReadPlantTuning()
{
    PLANT_HURT_TIME = getConfigValue<float>("PLANT_HURT_TIME", PLANT_TUNING_TABLE);
}

// Null covers both no current level and a level without a companion, so callers have one pointer
// to test.
CActor* LevelCompanion()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetCompanion() : nullptr;
}

void Hide(AnimObject2D* piece)
{
    piece->m_visible = false;
    piece->m_playing = false;
}

} // namespace

// The pool pointer has to be null before Init runs, because Init creates a pool only when it finds
// none.
CPlant::CPlant()
    : m_pSplinter{}, m_repeatCount(0), m_hurtTime(0.0f), m_splinterTime(0.0f), m_bBurst(false), m_pMsgPool(nullptr)
{
    m_type = TQ_MESSAGE_TAG_PLANT;
    m_classId = CLASS_ID;
    CPlant::Init();
}

CPlant::~CPlant()
{
    CPlant::Release();
}

CPlant* CPlant::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CPlant>(machine, TQ_MESSAGE_TAG_PLANT, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CPlant::Init()
{
    m_maxHP = PLANT_MAX_HP;
    SetHP(PLANT_MAX_HP);
    m_bBurst = false;
    m_playing = true;
    // A repeated Init keeps the existing mailbox instead of leaking it.
    if (!m_pMsgPool)
        m_pMsgPool = new CMessagePool();
    RefreshLua();
    return true;
}

void CPlant::Draw()
{
    CActor::Draw();
    for (AnimObject2D* splinter : m_pSplinter)
        if (splinter && splinter->m_visible)
            splinter->Draw();
}

bool CPlant::LoadRes()
{
    const char* file = GetSpriteName(GetClassSpriteID(m_classId));
    if (!file || !TryLoad(file, true))
        return false;
    for (int i = 0; i < SPLINTER_COUNT; ++i) {
        // A second load replaces the old pieces. If a piece fails to load, it and the earlier ones
        // stay in the array for Release to free.
        SAFE_DELETE(m_pSplinter[i]);
        m_pSplinter[i] = new AnimObject2D();
        if (!m_pSplinter[i]->TryLoad(file, true))
            return false;
        // Pieces 0 to 2 get the A look, pieces 3 and 4 the B look.
        m_pSplinter[i]->SetAnimation(i < 3 ? ANIM_SPLINTER_A : ANIM_SPLINTER_B, -1, true);
        m_pSplinter[i]->m_playing = true;
        m_pSplinter[i]->m_visible = false;
    }
    return true;
}

void CPlant::Reset()
{
    HideSplinters();
    CActor::Reset();
    m_bBurst = false;
    // All bits set again; the bind state cleared the mask when the companion was swallowed.
    m_autoAimMask = -1;
}

void CPlant::Update()
{
    // The states read the mailbox during this step, so it must come before the cleaning below; the
    // other way round the companion's answer would be lost unread.
    CActor::Update();
    const float ms = static_cast<float>(FrameIntervalTime());
    for (AnimObject2D* splinter : m_pSplinter)
        if (splinter)
            splinter->Update(ms);
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

bool CPlant::IsAutoAimingTarget(int)
{
    // The weapon kind plays no part; opening, biting, flinching and everything after a swallow
    // count as no target.
    return m_curAnim == ANIM_IDLE;
}

void CPlant::Activate()
{
    CActor::Activate();
    ChangeState(CPlantStateInit::GetSingletonPtr());
}

bool CPlant::CheckActivate(float cx, float cy)
{
    // The companion's nearness is enough even when the base test on the camera fails.
    return IsCompanionNear() || CActor::CheckActivate(cx, cy);
}

bool CPlant::CheckInActivate(float cx, float cy)
{
    // A swallow is played through to its end wherever the camera goes. The nearness test mirrors
    // CheckActivate, so the plant is not switched off where it would be woken again at once.
    if (GetCurrentState() == CPlantStateBind::GetSingletonPtr() || IsCompanionNear())
        return false;
    return CActor::CheckInActivate(cx, cy);
}

void CPlant::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

void CPlant::RefreshLua()
{
    if (!L)
        return;
    // One flag shared by all plants, so the table is not read anew for each.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadPlantTuning);
}

bool CPlant::Release()
{
    SAFE_DELETE(m_pMsgPool);
    // Taken by reference, so that the macro works on the array's own pointers and not on copies.
    for (AnimObject2D*& splinter : m_pSplinter)
        SAFE_DELETE(splinter);
    return true;
}

bool CPlant::IsCollisionWithActor(CActor* actor)
{
    return actor && GetActorColBoxInWorld().isRectCollided(actor->GetActorColBoxInWorld());
}

// Touching is only half of the bind: the plant stays in its state until HasBindWoffel finds the
// answer, and the message goes out again on each call while the two still overlap.
bool CPlant::IsBindWoffel()
{
    CActor* companion = LevelCompanion();
    if (!IsCollisionWithActor(companion))
        return false;
    m_boundActor = companion;
    TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_PLANT, SUB_TAKEN, 0, 0, static_cast<CActor*>(this)};
    companion->ReceiveMsg(pack);
    return true;
}

bool CPlant::HasBindWoffel()
{
    return m_pMsgPool && m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_WOFFEL, -1);
}

bool CPlant::IsAttackHero()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!IsCollisionWithActor(hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // An actor that is not an IMainPlayer is still registered as bitten, with damage 0. The
        // return that follows spares further heroes touching the plant in the same call.
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_PLANT) : 0, ACTOR_ATTACK_PLANT);
        return true;
    }
    return false;
}

void CPlant::ThrowSplinters()
{
    for (int i = 0; i < SPLINTER_COUNT; ++i) {
        // Both drawn for every piece, in this order, even one that failed to load.
        const int r1 = Math::Rand();
        const int r2 = Math::Rand();
        // Sideways speed runs from -500 to 400 and vertical speed from -900 to 0, negative being
        // upward. Draws of 17 and 23 give (7 - 5) * 100 = 200 and 3 * -100 = -300.
        m_splinterV[i] = vuz::core::vector2df(static_cast<float>((r1 % 10 - 5) * 100),
                                              static_cast<float>((r2 % 10) * -100));
        if (AnimObject2D* splinter = m_pSplinter[i]) {
            splinter->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
            splinter->m_visible = true;
            splinter->m_playing = true;
        }
    }
}

void CPlant::MoveSplinters(float ms)
{
    const float t = ms / 1000.0f;
    bool anySeen = false;
    for (int i = 0; i < SPLINTER_COUNT; ++i) {
        AnimObject2D* splinter = m_pSplinter[i];
        if (!splinter || !splinter->m_visible)
            continue;
        // The old speed is kept because the step uses the mean of old and new, which is exact for
        // constant gravity. At 20 ms a speed of -300 becomes -280, and y changes by 0.02 * -580 /
        // 2 = -5.8.
        const float vy = m_splinterV[i].Y;
        m_splinterV[i].Y = vy + SPLINTER_GRAVITY * t;
        const float y = splinter->m_pos.Y + t * (vy + m_splinterV[i].Y) / 2.0f;
        if (y >= SPLINTER_CUT_Y) {
            Hide(splinter);
            continue;
        }
        splinter->m_pos = vuz::core::vector3df(splinter->m_pos.X + t * m_splinterV[i].X, y, 0.0f);
        anySeen = true;
    }
    // Also true when no piece was ever shown, so the splinters must be thrown before the first
    // call or the burst would count as over at once.
    if (!anySeen)
        m_bBurst = true;
}

bool CPlant::IsCompanionNear()
{
    const CActor* companion = LevelCompanion();
    // Only x counts, and the limits are included: with a spawn x of 500 the companion wakes it
    // from 400 to 600, at whatever height.
    return companion && std::fabs(companion->m_pos.X - m_spawnPos.X) <= COMPANION_RANGE;
}

void CPlant::HideSplinters()
{
    for (AnimObject2D* splinter : m_pSplinter)
        if (splinter)
            Hide(splinter);
}
