/*
 * Runs a hazard made of two actors: the perch, which takes the hits and holds the health, and a
 * snake borrowed from the attach-actor pool. Init makes the perch the snake's owner, and SnakeOf
 * and PerchOf depend on that link. The perch passes Update and Draw on to the snake and starts its
 * fall through DropSnake. A hero in the snake's grip is kept in the snake's m_boundActor, and both
 * InActivate and Release let him go.
 */
#include "ai/elect/snake/CUsbSnake.h"

#include "ai/elect/snake/CUsbSnakeFall.h"
#include "ai/elect/snake/CUsbSnakeDead.h"
#include "ai/elect/snake/CUsbSnakeInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/vuzMath.h"

// A starting value shared by every snake; ReadSnakeTuning replaces it.
int time_from_awake_to_fall = 2000;
float small_snake_move_speed = 100.0f;

namespace {

const char* const SNAKE_TUNING_TABLE = "usbsnake_params";
const char* const SNAKE_MAX_HP_KEY = "USB_SNAKE_MAX_HP";

void ReadSnakeTuning()
{
    time_from_awake_to_fall = vuz::core::truncateSaturated<int>(getConfigValue<float>("time_from_awake_to_fall", SNAKE_TUNING_TABLE));
}

// Calls the assert handler directly, so a wrong cast stops the program even where NDEBUG removes
// assert. It does not return, which is why callers can use their pointer after it.
[[noreturn]] void NotOfTheSnake(const char* function)
{
    __assert_fail("false", __FILE__, __LINE__, function);
}

// Whether the actor is one of the running level's main players: a hero the
// level still has, not one it has let go of.
bool IsLevelsHero(const CActor* actor)
{
    const IActorLevel* level = IActorLevel::Current();
    // Compares addresses only and never reads through the actor, so a hero that no longer exists
    // can be asked about.
    for (int i = 0; level && actor && i < level->GetMainPlayerCount(); ++i)
        if (level->GetMainPlayer(i) == actor)
            return true;
    return false;
}

} // namespace

CUsbSnake::CUsbSnake() : m_pTimer(nullptr), m_nStartWaitTime(0), m_pSnake(nullptr)
{
    m_type = TQ_MESSAGE_TAG_USB_SNAKE;
    m_classId = CLASS_ID;
    m_pSnake = CAttachActorManager::GetSingleton()->CreateAttachActor();
    m_pSnake->m_type = TQ_MESSAGE_TAG_USB_SNAKE;
}

CUsbSnake::~CUsbSnake()
{
    CUsbSnake::Release();
}

CUsbSnake* CUsbSnake::CastPointer(CStateMachine* machine)
{
    CUsbSnake* perch = dynamic_cast<CUsbSnake*>(machine);
    if (!perch)
        NotOfTheSnake(__PRETTY_FUNCTION__);
    return perch;
}

// Accepts only an attached actor whose owner is a perch, so it must not be called on a snake
// before Init has set the owner.
CAttachActor* CUsbSnake::SnakeOf(CStateMachine* machine)
{
    CAttachActor* snake = dynamic_cast<CAttachActor*>(machine);
    if (!snake || !dynamic_cast<CUsbSnake*>(snake->m_owner))
        NotOfTheSnake(__PRETTY_FUNCTION__);
    return snake;
}

CUsbSnake* CUsbSnake::PerchOf(CStateMachine* machine)
{
    // A static cast is enough, because SnakeOf has already checked the owner's type.
    return static_cast<CUsbSnake*>(SnakeOf(machine)->m_owner);
}

bool CUsbSnake::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_maxHP = MAX_HP;
    SetHP(MAX_HP);
    m_pTimer = Root::GetSingleton() ? Root::GetSingleton()->m_timer : nullptr;
    m_playing = true;
    m_nStartWaitTime = 0;
    // The snake reads the same record as the perch, and if it fails the whole hazard fails.
    if (!m_pSnake || !m_pSnake->Init(record))
        return false;
    m_pSnake->m_owner = this;
    RefreshLua();
    return true;
}

bool CUsbSnake::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_WRAP;
}

bool CUsbSnake::Release()
{
    FreeHeldHero();
    // The pool may have gone first at exit; it deleted the snake then.
    if (CAttachActorManager* pool = CAttachActorManager::Instance()) {
        if (m_pSnake && m_pSnake->m_bActive) {
            // An active snake leaves the physics world and is switched off before it goes back to
            // the pool, so the pool does not get one that is still running.
            if (Physics* physics = Physics::Instance())
                physics->RemoveActor(m_pSnake);
            m_pSnake->InActivate();
        }
        pool->ReleaseAttachActor(m_pSnake);
    }
    m_pSnake = nullptr;
    return true;
}

void CUsbSnake::RefreshLua()
{
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, SNAKE_MAX_HP_KEY, loaded, ReadSnakeTuning);
}

void CUsbSnake::Activate()
{
    CActor::Activate();
    SetAnimation(ANIM_PERCH, LOOP_FOREVER, true);
    ChangeState(CUsbSnakeInit::GetSingletonPtr());
}

void CUsbSnake::InActivate()
{
    // Done first, so that a perch switched off mid-grip does not leave its hero held.
    FreeHeldHero();
    CActor::InActivate();
}

void CUsbSnake::Update()
{
    // The perch goes first, so a change it makes to the snake takes effect in the same frame.
    CActor::Update();
    if (m_pSnake)
        m_pSnake->Update();
}

void CUsbSnake::Draw()
{
    CActor::Draw();
    if (m_pSnake)
        m_pSnake->Draw();
}

void CUsbSnake::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    // Remembers the hero who sent the message on the perch itself; this is not the snake's
    // m_boundActor, which FreeHeldHero clears.
    if (pack.tag == TQ_MESSAGE_TAG_WORM)
        m_boundActor = static_cast<CActor*>(pack.sender);
}

CState* CUsbSnake::CheckAttack()
{
    if (!HasAttacker())
        return nullptr;
    // Only the first attacker's damage counts in an update. Health of 10 and damage of 10 leave 0,
    // which is already dead; null means no change of state.
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    return GetHP() <= 0 ? CUsbSnakeDead::GetSingletonPtr() : nullptr;
}

void CUsbSnake::StartWait()
{
    if (m_pTimer)
        m_nStartWaitTime = m_pTimer->GetCurrentTime();
}

unsigned CUsbSnake::GetCurTime() const
{
    // Without a timer this is 0 and the start time keeps its 0 from Init, so no waiting time ever
    // appears to pass.
    return m_pTimer ? m_pTimer->GetCurrentTime() : 0;
}

void CUsbSnake::DropSnake()
{
    if (IActorLevel* level = IActorLevel::Current())
        level->ActivateActor(m_pSnake, false);
    // Set after the activation, so that no state chosen there replaces the fall. Without a level
    // the snake still changes state.
    m_pSnake->ChangeState(CUsbSnakeFall::GetSingletonPtr());
}

void CUsbSnake::TellHero(CActor* hero, int sub, int damage)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_USB_SNAKE;
    pack.sub = sub;
    pack.param1 = damage;
    pack.param2 = 0;
    // The sender is the snake, not the perch, and goes in as a CActor pointer because receivers
    // cast it back to that type, as ReceiveMsg does.
    pack.sender = static_cast<CActor*>(m_pSnake);
    hero->ReceiveMsg(pack);
}

void CUsbSnake::FreeHeldHero()
{
    if (!m_pSnake || !m_pSnake->m_boundActor)
        return;
    // A hero the level has already let go of is not written to.
    if (IsLevelsHero(m_pSnake->m_boundActor))
        TellHero(m_pSnake->m_boundActor, SUB_RELEASE, 0);
    // Cleared whether or not the hero was told, so a Release after InActivate sends no second
    // message.
    m_pSnake->m_boundActor = nullptr;
}

void CUsbSnake::LandSnake(CAttachActor& snake, b2Shape* other, const b2ContactPoint* point)
{
    if (other && point && point->separation != 0.0f && (other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND)) {
        const b2Vec2 n = point->normal;
        const float s = point->separation;
        // On a floor the snake stops and is shifted along the whole normal: a separation of -2
        // with normal (0, 1) adds 2 to y. On a steeper surface only y is corrected and only the
        // vertical speed is dropped, so it keeps moving sideways.
        if (n.y >= FLOOR_NORMAL_Y) {
            snake.SetV(0.0f, 0.0f);
            snake.SetPosition(snake.m_pos.X - s * n.x, snake.m_pos.Y - s * n.y, 0.0f);
        } else {
            snake.ResetVY();
            snake.SetPosition(snake.m_pos.X, snake.m_pos.Y - s * n.y, 0.0f);
        }
    }
    snake.m_bOnGround = true;
}
