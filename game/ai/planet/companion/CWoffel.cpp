/*
 * Provides the companion's body and the helpers its states share: tuning, ground contact, messages
 * and measurements against a hero. Activate places it, binds it to a hero through m_boundActor and
 * starts the init state. Messages come in through ReceiveMsg and are read with GetMsg before the
 * pool is cleaned at the end of Update. Contacts go to the current state first and reach the
 * common ground reaction only if it declines them.
 */
#include "ai/planet/companion/CWoffel.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/companion/CWoffelInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"

#include <string>

// Starting values: ReadWoffelTuning overwrites those listed in TUNING_KEYS, while the const ones
// stay fixed.
float WOFFEL_MOVE_SPEED_X = 100.0f;
float WOFFEL_JUMP_SPEED_X = 200.0f;
float WOFFEL_JUMP_SPEED_Y = 1300.0f;
float WOFFEL_SPRING_SPEED_Y = 1500.0f;
float WOFFEL_SEESAW_SPEED_X = 150.0f;
float WOFFEL_SEESAW_SPEED_Y = 1500.0f;
float WOFFEL_CHANGE_UP_SPEED_Y = 800.0f;
float WOFFEL_CHANGE_MOVE_SPEED_X = 800.0f;
float WOFFEL_CHANGE_MOVE_SPEED_Y = 400.0f;
float WOFFEL_SPIT_MOVE_SPEED_Y = 200.0f;
float WOFFEL_CHANGE_RANGE_Y = 150.0f;
float WOFFEL_MOVE_RANGE_UP = 40.0f;
float WOFFEL_MOVE_RANGE_DOWN = 5.0f;
float WOFFEL_GRAB_RANGE_UP = 200.0f;
float WOFFEL_BYE_POS_X = 0.0f;
float WOFFEL_BYE_POS_Y = -100.0f;
float WOFFEL_FALL_DOWN_TIME = 2000.0f;
const float WOFFEL_CHANGE_MOVE_MINI_X = 100.0f;
const float WOFFEL_GRAVITY = 2000.0f;

// One list for all companions. GetBackPosition needs it in ascending order, and nothing here sorts
// it.
vuz::core::array<float> CWoffel::m_backX;

namespace {

const char* const WOFFEL_TUNING_TABLE = "woffel_params";
const char* const GRAB_BACK_KEY = "WOFFEL_GRAB_BACK_X_";
const int WOFFEL_MAX_HP = 1;
// The level area's edges keep it this far inside.
const float AREA_MARGIN = 20.0f;
// Below the camera's centre by more than this, it is out of view.
const float OUT_CAMERA_BOTTOM = 540.0f;
// Actor bodies; level ground carries the higher categories.
const unsigned ACTOR_BODY_CATEGORY = 1;

// Values are written through these pointers, so a new tunable needs a row here besides its
// variable.
const FloatTuningKey TUNING_KEYS[] = {
    {"WOFFEL_MOVE_SPEED_X", &WOFFEL_MOVE_SPEED_X},
    {"WOFFEL_JUMP_SPEED_X", &WOFFEL_JUMP_SPEED_X},
    {"WOFFEL_JUMP_SPEED_Y", &WOFFEL_JUMP_SPEED_Y},
    {"WOFFEL_SPRING_SPEED_Y", &WOFFEL_SPRING_SPEED_Y},
    {"WOFFEL_SEESAW_SPEED_X", &WOFFEL_SEESAW_SPEED_X},
    {"WOFFEL_SEESAW_SPEED_Y", &WOFFEL_SEESAW_SPEED_Y},
    {"WOFFEL_CHANGE_UP_SPEED_Y", &WOFFEL_CHANGE_UP_SPEED_Y},
    {"WOFFEL_CHANGE_MOVE_SPEED_X", &WOFFEL_CHANGE_MOVE_SPEED_X},
    {"WOFFEL_CHANGE_MOVE_SPEED_Y", &WOFFEL_CHANGE_MOVE_SPEED_Y},
    {"WOFFEL_SPIT_MOVE_SPEED_Y", &WOFFEL_SPIT_MOVE_SPEED_Y},
    {"WOFFEL_CHANGE_RANGE_Y", &WOFFEL_CHANGE_RANGE_Y},
    {"WOFFEL_MOVE_RANGE_UP", &WOFFEL_MOVE_RANGE_UP},
    {"WOFFEL_MOVE_RANGE_DOWN", &WOFFEL_MOVE_RANGE_DOWN},
    {"WOFFEL_GRAB_RANGE_UP", &WOFFEL_GRAB_RANGE_UP},
    {"WOFFEL_BYE_POS_X", &WOFFEL_BYE_POS_X},
    {"WOFFEL_BYE_POS_Y", &WOFFEL_BYE_POS_Y},
    {"WOFFEL_FALL_DOWN_TIME", &WOFFEL_FALL_DOWN_TIME},
};

void ReadWoffelTuning()
{
    for (const FloatTuningKey& key : TUNING_KEYS)
        *key.value = getConfigValue<float>(key.name, WOFFEL_TUNING_TABLE);
    CWoffel::m_backX.clear();
    // Bounded: a table without a 0 entry must not be read forever.
    for (int n = 1; n <= CWoffel::MAX_GRAB_BACK_KEYS; ++n) {
        const float x = getConfigValue<float>((GRAB_BACK_KEY + std::to_string(n)).c_str(), WOFFEL_TUNING_TABLE);
        // A 0 ends the list, so a back position of exactly 0 cannot be given.
        if (x == 0.0f)
            break;
        CWoffel::m_backX.push_back(x);
    }
}

} // namespace

CWoffel::CWoffel()
    : m_bGroundCheck(false), m_bOnGround(false), m_bGrabbed(false), m_bLaunched(false), m_startPos{0.0f, 0.0f},
      m_grabBackX(0.0f), m_pHolder(nullptr), m_fallDownTime(0.0f), m_pMsgPool(nullptr)
{
    m_type = TQ_MESSAGE_TAG_WOFFEL;
    m_classId = CLASS_ID;
    CWoffel::Init();
}

CWoffel::~CWoffel()
{
    CWoffel::Release();
}

CWoffel* CWoffel::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CWoffel>(machine, TQ_MESSAGE_TAG_WOFFEL, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CWoffel::Init()
{
    m_maxHP = WOFFEL_MAX_HP;
    SetHP(WOFFEL_MAX_HP);
    m_startPos[0] = m_startPos[1] = 0.0f;
    m_playing = true;
    // Init can run again on the same object; the pool is kept then, since a second one would leak
    // the first. The constructor has to null the pointer beforehand.
    if (!m_pMsgPool)
        m_pMsgPool = new CMessagePool();
    RefreshLua();
    return true;
}

bool CWoffel::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return true;
}

void CWoffel::RefreshLua()
{
    // Returning before the flag is touched lets a later call, once Lua is up, still read the
    // table.
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadWoffelTuning);
}

void CWoffel::Update()
{
    const IActorLevel* level = IActorLevel::Current();
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    if (level)
        level->GetLevelArea(left, top, right, bottom);
    // A level without an area does not pin it to its origin.
    if (right > left) {
        // In an area from 0 to 3000 with the margin of 20, x 12 becomes 20 and x 2990 becomes
        // 2980.
        if (m_pos.X <= left + AREA_MARGIN)
            SetPosition(left + AREA_MARGIN, m_pos.Y, 0.0f);
        if (m_pos.X >= right - AREA_MARGIN)
            SetPosition(right - AREA_MARGIN, m_pos.Y, 0.0f);
    }
    CActor::Update();
    // Cleaned last, so messages that came in since the previous frame are still there during
    // CActor::Update.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

void CWoffel::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    if (state && state->CheckCollision(this, other, point))
        return;
    if (other->GetFilterData().categoryBits & ACTOR_BODY_CATEGORY)
        return;
    // Skipped while rising, so a floor touched on the way up does not end the jump.
    if (m_v.Y < 0.0f)
        return;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    // Among shapes with an owner only a seesaw's gets past this; one without properties or owner
    // counts as level ground.
    if (properties && properties->m_owner && properties->m_owner->GetType() != TQ_MESSAGE_TAG_SEESAW)
        return;
    if (point->separation == 0.0f || !m_bGroundCheck)
        return;
    m_bOnGround = point->normal.y < 0.0f;
    if (point->normal.y <= FLOOR_NORMAL_Y) {
        ResetVY();
        // With normal y -1 and separation -4, y drops by 4 and it is lifted out of the floor; x is
        // left alone.
        SetPosition(m_pos.X, m_pos.Y - point->normal.y * point->separation, 0.0f);
    }
}

bool CWoffel::IsAutoAimingTarget(int weaponKind)
{
    return weaponKind == WORM_ATTACK_WHIP;
}

void CWoffel::Activate()
{
    CActor::Activate();
    const IActorLevel* level = IActorLevel::Current();
    CActor* first = level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
    // A start x of 0 stands for no start recorded yet. The first activation records its place;
    // later ones move it to the first hero instead.
    if (m_startPos[0] == 0.0f) {
        m_startPos[0] = m_pos.X;
        m_startPos[1] = m_pos.Y;
    } else if (first) {
        SetPosition(first->m_pos.X, first->m_pos.Y, 0.0f);
    }
    // The first hero is the default; a later one still in the game replaces him only when farther
    // right. With heroes at 300 and 500 it binds to the second, and a tie keeps the earlier one.
    m_boundActor = first;
    for (int i = 1; level && i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && !level->IsMainPlayerGameOver(i) && (!m_boundActor || hero->m_pos.X > m_boundActor->m_pos.X))
            m_boundActor = hero;
    }
    ChangeState(CWoffelInit::GetSingletonPtr());
}

void CWoffel::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CWoffel::CheckAttack(int kind)
{
    return HasAttacker() && GetAttackerInfo(0).kind == kind;
}

bool CWoffel::CheckOutCamera()
{
    const IActorLevel* level = IActorLevel::Current();
    // Only the lower side is tested: with the camera's centre at y 1000, 1541 is out and 1540 is
    // not.
    return level && m_pos.Y - level->GetCameraCentre().Y > OUT_CAMERA_BOTTOM;
}

float CWoffel::GetAfterChangeY()
{
    return m_startPos[1] - WOFFEL_CHANGE_RANGE_Y;
}

float CWoffel::GetMoveRangeUp()
{
    // With the hero at y 600 and the starting values, the range runs from 560 here to 595 in
    // GetMoveRangeDown. Without a hero its own height is used.
    return (m_boundActor ? m_boundActor->m_pos.Y : m_pos.Y) - WOFFEL_MOVE_RANGE_UP;
}

float CWoffel::GetMoveRangeDown()
{
    return (m_boundActor ? m_boundActor->m_pos.Y : m_pos.Y) - WOFFEL_MOVE_RANGE_DOWN;
}

bool CWoffel::IsCollisionWithHero(CActor* hero)
{
    if (!hero || !hero->m_visible)
        return false;
    return GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CWoffel::IfChangeToGrab()
{
    if (!IsCollisionWithHero(m_boundActor))
        return false;
    // More than a test: a touch also clears the ground flag, so callers should ask only when they
    // will act on a true.
    m_bOnGround = false;
    return true;
}

float CWoffel::GetBackPosition()
{
    if (m_backX.empty())
        return m_pos.X;
    // From the end, the first match is the nearest point at or left of it: with 100, 500 and 900,
    // x 620 gives 500. Left of them all, x 50 gives 100.
    for (int i = static_cast<int>(m_backX.size()) - 1; i >= 0; --i)
        if (m_backX[i] <= m_pos.X)
            return m_backX[i];
    return m_backX[0];
}

void CWoffel::ResetJumpSpeed()
{
    // A launched companion keeps its speed and facing; the ground flag and old hits are cleared
    // either way.
    if (!m_bLaunched) {
        // It jumps away from the hero: with him on the right it goes left. Without a hero it goes
        // right.
        const bool heroRight = m_boundActor && m_boundActor->m_pos.X > m_pos.X;
        SetFace2(!heroRight);
        SetV(heroRight ? -WOFFEL_JUMP_SPEED_X : WOFFEL_JUMP_SPEED_X, -WOFFEL_JUMP_SPEED_Y);
    }
    m_bOnGround = false;
    CleanAttackerInfo();
}

TQ_MESSAGE_PACK* CWoffel::GetMsg(TQ_MESSAGE_TAG tag, int mask)
{
    return m_pMsgPool ? m_pMsgPool->GetMsg(0, tag, mask) : nullptr;
}

CActor* CWoffel::SenderOf(const TQ_MESSAGE_PACK* pack)
{
    // The cast is unchecked, so this suits only packs whose sender is an actor, as in PostTo.
    return pack ? static_cast<CActor*>(pack->sender) : nullptr;
}

void CWoffel::PostTo(CActor* receiver, int sub, int param1, int param2)
{
    if (!receiver)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_WOFFEL;
    pack.sub = sub;
    pack.param1 = param1;
    pack.param2 = param2;
    pack.sender = this;
    receiver->ReceiveMsg(pack);
}
