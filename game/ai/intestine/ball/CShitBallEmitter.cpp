/*
 * Keeps three pooled actors for a hidden emitter and reuses them in turn. LoadRes takes them from
 * the pool and sets them up, Activate gives them bodies and hides them, ReleaseBall puts the next
 * one into play, and Release hands them back. A derived class drives the clock and calls
 * ReleaseBall, HurtTouchedHeroes and HideBall from its own update. The slots are null before
 * LoadRes and after Release, so the loops test each one.
 */
#include "ai/intestine/ball/CShitBallEmitter.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"

namespace {

const int EMITTER_MAX_HP = 1;
const int BALL_MAX_HP = 1;
const int BALL_TOUCH_ATTACK = ACTOR_ATTACK_SHITBALL;

} // namespace

CShitBallEmitter::CShitBallEmitter(int classId, int groundKind, float bounce, ActivateFactors factors)
    : m_balls{}, m_timer(0), m_nextBall(0), m_groundKind(groundKind), m_bounce(bounce), m_factors(factors)
{
    m_type = TQ_MESSAGE_TAG_BALLOON;
    m_classId = classId;
    CShitBallEmitter::Init();
}

CShitBallEmitter::~CShitBallEmitter()
{
    CShitBallEmitter::Release();
}

// m_balls is left alone, so actors already taken from the pool survive a new Init.
bool CShitBallEmitter::Init()
{
    m_playing = true;
    m_maxHP = EMITTER_MAX_HP;
    m_timer = 0;
    m_nextBall = 0;
    return true;
}

bool CShitBallEmitter::Release()
{
    // The pool may have gone first at exit; it deleted the actors then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (CAttachActor*& ball : m_balls) {
        if (ball && pool) {
            // An active actor still has the body ActivateBallsActors gave it, so that goes before
            // the actor returns to the pool.
            if (ball->m_bActive) {
                if (Physics* physics = Physics::Instance())
                    physics->RemoveActor(ball);
                ball->InActivate();
            }
            pool->ReleaseAttachActor(ball);
        }
        // Cleared, so a second Release, such as the destructor's after an earlier call, finds
        // nothing to return.
        ball = nullptr;
    }
    return true;
}

bool CShitBallEmitter::LoadRes()
{
    // A missing sprite leaves the emitter out rather than stopping the game.
    const char* file = GetSpriteName(GetClassSpriteID(m_classId));
    if (!file || !TryLoad(file, true))
        return false;
    for (CAttachActor*& ball : m_balls) {
        // Only empty slots are filled, so loading again reuses the actors; after a failure those
        // already taken stay in m_balls for Release.
        if (!ball) {
            ball = CAttachActorManager::GetSingleton()->CreateAttachActor();
            ball->m_owner = this;
        }
        if (!ball->TryLoad(file, true))
            return false;
        ball->InitActorColBox();
        ball->m_autoAimMask = 0;
        ball->m_collideType = m_groundKind;
        ball->m_maxHP = BALL_MAX_HP;
    }
    return true;
}

void CShitBallEmitter::Draw()
{
    for (CAttachActor* ball : m_balls)
        if (ball && ball->m_bActive && ball->m_visible)
            ball->Draw();
    CActor::Draw();
}

void CShitBallEmitter::Activate()
{
    ActivateBallsActors(true);
    CActor::Activate();
    // Comes after CActor::Activate(), so the emitter is hidden whatever the base call did.
    m_visible = false;
    ChangeState(OwnState());
}

void CShitBallEmitter::InActivate()
{
    CActor::InActivate();
    ActivateBallsActors(false);
}

bool CShitBallEmitter::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    // Measured from the spawn point. The edges of the emitter's box are added, so it is enough
    // that the box reaches into the area, touching edges included.
    const int dx = static_cast<int>(m_spawnPos.X - cx);
    const int dy = static_cast<int>(m_spawnPos.Y - cy);
    const vuz::core::rect<int> box = GetActorColBox();
    const bool inside = dx + box.LowerRightCorner.X >= m_factors.x * ACTOR_DEFAULT_ACTIVATE_BOX_LEFT
                        && dx + box.UpperLeftCorner.X <= m_factors.x * ACTOR_DEFAULT_ACTIVATE_BOX_RIGHT
                        && dy + box.LowerRightCorner.Y >= m_factors.top * ACTOR_DEFAULT_ACTIVATE_BOX_TOP
                        && dy + box.UpperLeftCorner.Y <= m_factors.bottom * ACTOR_DEFAULT_ACTIVATE_BOX_BOTTOM;
    // Entering from outside is what counts: a test outside the area sets the flag, and one inside
    // only reports it.
    if (inside)
        return m_bActivateArmed;
    m_bActivateArmed = true;
    return false;
}

void CShitBallEmitter::ActivateBallsActors(bool on)
{
    Physics* physics = Physics::Instance();
    for (CAttachActor* ball : m_balls) {
        if (!ball)
            continue;
        if (!on) {
            ball->InActivate();
            if (physics)
                physics->RemoveActor(ball);
            continue;
        }
        if (physics)
            physics->AddActor(ball);
        ball->Activate();
        ball->m_bounce = m_bounce;
        ball->m_playing = false;
        ball->m_visible = false;
        ball->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
}

bool CShitBallEmitter::IsTwoActorsTouched(CActor* a, CActor* b)
{
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

CAttachActor* CShitBallEmitter::ReleaseBall(const vuz::core::vector2df& v, const vuz::core::vector2df& a)
{
    // m_nextBall is 3 after the third release, so the order is 0, 1, 2, 0. An actor still in play
    // is taken back too: with releases more than 2400 ms apart, its turn returns after more than
    // 7200 ms.
    if (m_nextBall > BALL_COUNT - 1)
        m_nextBall = 0;
    CAttachActor* ball = m_balls[m_nextBall];
    if (!ball)
        return nullptr;
    // Comes before SetPosition(), while m_pos is still the old place.
    PlayDeathPuff(ball->m_pos.X, ball->m_pos.Y);
    ball->m_playing = true;
    ball->m_visible = true;
    ball->SetPosition(m_pos.X, m_pos.Y, 0.0f);
    // A wheel may be reused while its launch has the ground switched off.
    ball->m_bCollide = true;
    ball->SetV(v);
    ball->SetA(a);
    ++m_nextBall;
    return ball;
}

void CShitBallEmitter::HideBall(CAttachActor* ball)
{
    ball->m_visible = false;
    ball->m_playing = false;
}

void CShitBallEmitter::HurtTouchedHeroes(CAttachActor* ball)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // This also filters out a null hero, so the pointer can be used below.
        if (!IsTwoActorsTouched(ball, hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero that is no IMainPlayer is still told of the touch, with damage 0.
        hero->AddAttacker(ball, player ? player->GetDamageFrom(BALL_TOUCH_ATTACK) : 0, BALL_TOUCH_ATTACK);
    }
}

void CShitBallEmitter::PlayDeathPuff(float x, float y)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(x, y, 0.0f, 0);
}

CActor* CShitBallEmitter::SoleHero()
{
    const IActorLevel* level = IActorLevel::Current();
    return level && level->GetMainPlayerCount() == 1 ? level->GetMainPlayer(0) : nullptr;
}
