/*
 * Holds the boss's body, lives and fire balls, while its state classes steer it. Fire takes a ball
 * from a fixed pool through GetFire and puts it on m_attachActors, the list that Update, Draw and
 * CheckInActivate walk. A spent ball stays listed until GetFire picks it again or Reset or Release
 * clears the list. Activate chooses between aiming and sneaking by the state of the pillar. States
 * and cat share results through public members such as m_targetHero, which ContactDamage sets and
 * the bite follows. LoadRes must succeed before the first shot, as the pool is empty until then.
 */
#include "ai/fire/cat/CSkarnix.h"

#include "ai/fire/arena/CSkarnixPlatform.h"
#include "ai/fire/cat/CSkarnixAiming.h"
#include "ai/fire/cat/CSkarnixSneaking.h"
#include "ai/fire/fire/CFireActor.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/text/LangMgr.h"
#include "utility/Math.h"

const char* const CSkarnix::FIRE_SPRITE = "data/2d/lv03/effect_fire.bsprite";

float CSkarnix::SMALL_ROCK_FLY_V_X = 0.0f;
float CSkarnix::SMALL_ROCK_FLY_V_Y = 0.0f;
float CSkarnix::BIG_ROCK_FLY_V_X = 0.0f;
float CSkarnix::BIG_ROCK_FLY_V_Y = 0.0f;
float CSkarnix::ROCK_RESTITUTION = 0.0f;
float CSkarnix::ROLL_FIRE_SPEED = 0.0f;
float CSkarnix::FINAL_FIRE_LEFT_OFFSET = 0.0f;
float CSkarnix::FINAL_FIRE_RIGHT_OFFSET = 0.0f;
float CSkarnix::FINAL_FIRE_POS_Y = 0.0f;

namespace {

const char* const SKARNIX_TUNING_TABLE = "skarnix_params";
// Categories of the shapes that hold the cat: everything but ordinary actor
// bodies (1), cover boxes (128) and kinds above 4096.
const unsigned HOLDING_CATEGORIES = 0x1f7e;

float ReadTuning(const char* key)
{
    return getConfigValue<float>(key, SKARNIX_TUNING_TABLE);
}

void ReadCatTuning()
{
    CSkarnix::SMALL_ROCK_FLY_V_X = ReadTuning("SMALL_ROCK_FLY_V_X");
    CSkarnix::SMALL_ROCK_FLY_V_Y = ReadTuning("SMALL_ROCK_FLY_V_Y");
    CSkarnix::BIG_ROCK_FLY_V_X = ReadTuning("BIG_ROCK_FLY_V_X");
    CSkarnix::BIG_ROCK_FLY_V_Y = ReadTuning("BIG_ROCK_FLY_V_Y");
    CSkarnix::ROCK_RESTITUTION = ReadTuning("ROCK_RESTITUTION");
    CSkarnix::ROLL_FIRE_SPEED = ReadTuning("ROLL_FIRE_SPEED");
    CSkarnix::FINAL_FIRE_LEFT_OFFSET = ReadTuning("FINAL_FIRE_LEFT_OFFSET");
    CSkarnix::FINAL_FIRE_RIGHT_OFFSET = ReadTuning("FINAL_FIRE_RIGHT_OFFSET");
    CSkarnix::FINAL_FIRE_POS_Y = ReadTuning("FINAL_FIRE_POS_Y");
}

} // namespace

CSkarnix::CSkarnix()
    : m_sneakTarget(0.0f, 0.0f), m_throwDir(0.0f, 0.0f), m_bArrived(false), m_bThrowFromRight(false),
      m_bReadyToShoot(false), m_aimTime(0), m_aimCount(0), m_aimMode(0), m_targetHero(nullptr), m_pillar(nullptr),
      m_platform(nullptr), m_bLanded(false), m_bHeroCaught(false), m_timer(nullptr)
{
    m_classId = CLASS_ID;
    m_type = TQ_MESSAGE_TAG_SKARNIX;
    CSkarnix::Init();
}

CSkarnix::~CSkarnix()
{
    CSkarnix::Release();
}

CSkarnix* CSkarnix::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CSkarnix>(machine, TQ_MESSAGE_TAG_SKARNIX, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CSkarnix::Init()
{
    m_type = TQ_MESSAGE_TAG_SKARNIX;
    m_timer = Root::GetSingleton()->m_timer;
    m_maxHP = LangMgr::IsSpanish() ? SPANISH_LIVES : LIVES;
    SetHP(m_maxHP);
    m_playing = true;
    RefreshLua();
    return true;
}

void CSkarnix::RefreshLua()
{
    // Without the scripts the values stay as they are.
    if (!L)
        return;
    // One flag serves all cats, as the tuning values are static too. The return above leaves it
    // false, so a call made once the scripts are there can still read the table.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadCatTuning);
}

bool CSkarnix::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // Starts at the present size, so a repeated call adds just what is missing: if the fourth ball
    // failed, three are kept and the next call makes the last two.
    for (int i = static_cast<int>(m_firePool.size()); i < FIRE_POOL_SIZE; ++i) {
        CFireActor* ball = new CFireActor();
        if (!ball->TryLoad(FIRE_SPRITE, true)) {
            delete ball;
            return false;
        }
        ball->m_owner = this;
        ball->InitBallFire();
        m_firePool.push_back(ball);
    }
    return true;
}

bool CSkarnix::Release()
{
    // Must come before the balls are deleted, because the list also points at them and
    // ClearAttachActors reads the type of each entry. Both arrays end up empty, so the destructor
    // can run this again after an earlier Release.
    ClearAttachActors();
    m_attachActors.clear();
    for (unsigned i = 0; i < m_firePool.size(); ++i) {
        // A ball in play is taken out of the physics world first, so that the world is not left
        // with an actor that no longer exists.
        if (m_firePool[i]->m_bActive)
            if (Physics* physics = Physics::Instance())
                physics->RemoveActor(m_firePool[i]);
        SAFE_DELETE(m_firePool[i]);
    }
    m_firePool.clear();
    return true;
}

void CSkarnix::ResetActorState()
{
    ChangeState(CSkarnixAiming::GetSingletonPtr());
}

void CSkarnix::Activate()
{
    CActor::Activate();
    SetHP(m_maxHP);
    CSkarnixPillar* pillar = GetPillar();
    // A missing pillar is treated like a dead one here.
    if (pillar && !pillar->IsDead()) {
        ChangeState(CSkarnixAiming::GetSingletonPtr());
        SetA(0.0f, GRAVITY);
        m_autoAimMask = 0;
    } else {
        // CheckActivate refuses without a living pillar, so this branch serves activations that do
        // not go through it.
        ChangeState(CSkarnixSneaking::GetSingletonPtr());
    }
}

bool CSkarnix::CheckActivate(float cx, float cy)
{
    CSkarnixPillar* pillar = GetPillar();
    if (!pillar || pillar->IsDead())
        return false;
    return CActor::CheckActivate(cx, cy);
}

bool CSkarnix::CheckInActivate(float cx, float cy)
{
    IActorLevel* level = IActorLevel::Current();
    // This loop leaves the ball on the list; GetFire takes it off when the ball is used again.
    for (unsigned i = 0; i < m_attachActors.size(); ++i)
        if (m_attachActors[i]->CheckInActivate(cx, cy) && level)
            level->InActivateActor(m_attachActors[i]);
    return false;
}

void CSkarnix::Update()
{
    // The balls go first, so one put on the list during CActor::Update gets its first update from
    // here in the next frame.
    for (unsigned i = 0; i < m_attachActors.size(); ++i)
        m_attachActors[i]->Update();
    CActor::Update();
    // Cleared after CActor::Update, so a landing counts for one update and CheckCollision has to
    // report it anew.
    m_bLanded = false;
}

void CSkarnix::Draw()
{
    for (unsigned i = 0; i < m_attachActors.size(); ++i)
        m_attachActors[i]->Draw();
    CActor::Draw();
}

void CSkarnix::Reset()
{
    CActor::Reset();
    SetHP(m_maxHP);
    // Balls left in play would burn on with nobody to move them on: they
    // leave play with the list.
    IActorLevel* level = IActorLevel::Current();
    for (unsigned i = 0; i < m_attachActors.size(); ++i)
        if (level)
            level->InActivateActor(m_attachActors[i]);
    // Pooled actors are handed back while the list still names them; clearing it first would lose
    // them.
    ClearAttachActors();
    m_attachActors.clear();
}

void CSkarnix::ClearAttachActors()
{
    CAttachActorManager* pool = CAttachActorManager::Instance();
    // Fire balls sit in the same list, so the type test is also what makes the cast valid. The
    // list itself is left as it is: callers must clear it, or it would keep pointers to actors
    // already given back.
    for (unsigned i = 0; i < m_attachActors.size(); ++i)
        if (pool && m_attachActors[i]->GetType() == TQ_MESSAGE_TAG_ATTACH_ACTOR)
            pool->ReleaseAttachActor(static_cast<CAttachActor*>(m_attachActors[i]));
}

CActor* CSkarnix::FindClass(int classId)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return nullptr;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i)
        if (actors[i] && actors[i]->m_classId == classId)
            return actors[i];
    return nullptr;
}

CSkarnixPillar* CSkarnix::GetPillar()
{
    // Only a successful search is kept, so it is repeated until the level has a pillar. From then
    // on the pointer is used as it stands, so the pillar has to outlive its use by the cat. The
    // cast relies on the class id alone.
    if (!m_pillar)
        m_pillar = static_cast<CSkarnixPillar*>(FindClass(CSkarnixPillar::CLASS_ID));
    return m_pillar;
}

CActor* CSkarnix::GetPlatform()
{
    if (!m_platform)
        m_platform = FindClass(PLATFORM_CLASS_ID);
    return m_platform;
}

bool CSkarnix::IsPillarDead()
{
    CSkarnixPillar* pillar = GetPillar();
    // Unlike in Activate, a missing pillar does not count as dead, so a cat without one is not
    // sent from aiming to its escape.
    return pillar && pillar->IsDead();
}

CFireActor* CSkarnix::GetFire()
{
    for (unsigned i = 0; i < m_firePool.size(); ++i) {
        CFireActor* ball = m_firePool[i];
        // A ball is free when it is removed or inactive. A removed one may still be active, which
        // is why Fire deactivates it before starting it again.
        if (!ball->m_bRemoved && ball->m_bActive)
            continue;
        // Without this a reused ball would be listed twice once Fire adds it, and so be updated
        // and drawn twice a frame.
        const int at = m_attachActors.linear_search(ball);
        if (at >= 0) {
            if (Physics* physics = Physics::Instance())
                physics->RemoveActor(ball);
            m_attachActors.erase(static_cast<unsigned>(at));
        }
        ball->m_time = 0;
        ball->m_bLanded = false;
        ball->m_bHitPillar = false;
        ball->m_bRemoved = false;
        return ball;
    }
    return nullptr;
}

void CSkarnix::Fire(int weapon, float x, float y, float rollSpeed, int delay, bool dropped)
{
    if (weapon != SKARNIX_WEAPON_FIRE)
        return;
    CFireActor* ball = GetFire();
    if (!ball)
        return;
    if (dropped) {
        ball->m_ballV = vuz::core::vector2df(0.0f, DROP_SPEED);
        ball->m_visible = false;
    }
    // A ball burnt out but not yet out of play would refuse to start again.
    if (ball->m_bActive)
        ball->InActivate();
    IActorLevel* level = IActorLevel::Current();
    if (level)
        level->ActivateActor(ball, false);
    // Roll speed, delay and position are written after the activation, so they stand whatever it
    // sets. The delay must not be negative: as an unsigned number, -1 becomes 4294967295 ms.
    ball->m_rollSpeed = rollSpeed;
    ball->m_waitTime = static_cast<std::uint32_t>(delay);
    ball->SetPosition(x, y, 0.0f);
    m_attachActors.push_back(ball);
    if (level)
        level->ShakeCamera(IActorLevel::SHORT_SHAKE);
}

void CSkarnix::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    // The state has the first say; true means that it has dealt with the contact and nothing below
    // applies.
    if (state && state->CheckCollision(this, other, point))
        return;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    CActor* owner = properties ? properties->m_owner : nullptr;
    // The cat falls through a platform that has come down; only the
    // platform has that flag.
    if (owner && owner->m_classId == PLATFORM_CLASS_ID && static_cast<CSkarnixPlatform*>(owner)->IsLanded())
        return;
    const float s = point->separation;
    if (!(other->GetFilterData().categoryBits & HOLDING_CATEGORIES) || s == 0.0f)
        return;
    // The normal from the other shape to the cat.
    const float sign = point->shape1 == other ? 1.0f : -1.0f;
    const float nx = sign * point->normal.x;
    const float ny = sign * point->normal.y;
    // Only shapes without an owner count as ground. An actor's shape, such as the platform's, can
    // hold the cat up without setting this flag.
    m_bLanded = !owner && ny < 0.0f;
    // Walls stop the cat; floors only hold it up.
    const bool wall = ny >= -0.5f;
    // ny is -1 for a level floor. At -0.8 a slope still counts as floor, at -0.3 it is steep
    // enough to be a wall, and a ceiling with ny = 1 is handled like a wall too.
    if (wall)
        ResetVX();
    ResetVY();
    // The separation is negative while the shapes overlap. On a floor with s = -2 and ny = -1, y
    // changes by -2 and lifts the cat out; at a wall with s = -3 and nx = 1, x grows by 3. Floors
    // leave x alone, so a slope does not push the cat sideways.
    SetPosition(m_pos.X - (wall ? s * nx : 0.0f), m_pos.Y - s * ny, 0.0f);
}

void CSkarnix::ContactDamage()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> own = GetActorColBoxInWorld();
    const int count = level->GetMainPlayerAliveCount();
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayerAlive(i);
        if (!hero || !own.isRectCollided(hero->GetActorColBoxInWorld()))
            continue;
        const int damage = CWeaponInfo::GetDamage(ATTACK_KIND, hero);
        hero->AddAttacker(this, damage, ATTACK_KIND);
        // The bite clings to this hero. Returning here means one call hurts one hero at most, even
        // when two overlap the cat.
        m_targetHero = hero;
        return;
    }
}

CActor* CSkarnix::PickHero()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return nullptr;
    return level->GetMainPlayerAlive(Math::Rand(level->GetMainPlayerAliveCount() - 1));
}
