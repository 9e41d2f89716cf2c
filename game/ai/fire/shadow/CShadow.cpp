/*
 * Gives the flying shadow its hit handling, its clock and the arithmetic of its lunges, which the
 * lurking and biting states call. Activation starts it lurking, and each Update takes a hit off
 * the hit points before the base actor runs. Both states share m_lastTime, so the pause counts
 * from the latest reset, be it the start of a lurk or of a lunge. m_lungeDir is an offset in
 * pixels, not a unit vector, and its length scales the acceleration.
 */
#include "ai/fire/shadow/CShadow.h"

#include "ai/fire/shadow/CShadowInit.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

CShadow::CShadow() : m_lungeDir(0.0f, 0.0f), m_timer(nullptr), m_lastTime(0), m_lastFrame(0)
{
    m_type = TQ_MESSAGE_TAG_SHADOW;
    m_classId = CLASS_ID;
    CShadow::Init();
}

CShadow::~CShadow()
{
    CShadow::Release();
}

CShadow* CShadow::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CShadow>(machine, TQ_MESSAGE_TAG_SHADOW, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CShadow::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    m_timer = Root::GetSingleton()->m_timer;
    RefreshLua();
    return true;
}

void CShadow::RefreshLua()
{
    // Without the scripts the compiled-in hit points stay until they run.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("SHADOW");
    // A refresh also refills the hit points of a shadow that is already hurt.
    SetHP(m_maxHP);
}

void CShadow::Activate()
{
    CActor::Activate();
    ChangeState(CShadowInit::GetSingletonPtr());
    ResetTime();
}

void CShadow::Update()
{
    CheckAttack();
    CActor::Update();
}

void CShadow::CheckAttack()
{
    // A removed shadow waits for the level to take it out; it dies once.
    if (!HasAttacker() || m_bRemoved)
        return;
    SetHP(GetHP() - GetAttackerInfo(0).damage);
    if (!IsDead())
        return;
    m_bRemoved = true;
    stopSound(GROWL_SOUND);
    playSound(DEATH_SOUND, true, false, false, 0);
    // Level, manager and effect may each be missing; the shadow then dies without the effect.
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr;
    if (die)
        die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
}

unsigned CShadow::GameTime() const
{
    return m_timer ? m_timer->GetCurrentTime() : 0u;
}

bool CShadow::IsTimeOut() const
{
    // Unsigned subtraction survives a wrap of the clock: from 4294967000 to 400 gives 696, which
    // is over 600. Exactly 600 is not yet enough.
    return GameTime() - m_lastTime > PAUSE_MS;
}

void CShadow::ResetTime()
{
    m_lastTime = GameTime();
}

bool CShadow::IsCollisionWithHero(CActor* hero)
{
    // A null hero counts as no touch; ChangeToInit passes its bound actor unchecked and relies on
    // this.
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CShadow::IsInDeadBand(CActor* hero) const
{
    // With the hero at y 1000 the band is 850 to 925, both ends excluded. The hero must not be
    // null.
    return hero->m_pos.Y - TARGET_RISE - m_pos.Y < 0.0f && hero->m_pos.Y - DEAD_BAND - m_pos.Y > 0.0f;
}

vuz::core::vector2df CShadow::TargetOffset(CActor* hero) const
{
    // From (100, 600) to a hero at (300, 1000) the offset is (200, 250). At y 900 the raw -50
    // becomes 0, so the shadow does not climb.
    vuz::core::vector2df e(hero->m_pos.X - m_pos.X, hero->m_pos.Y - TARGET_RISE - m_pos.Y);
    if (IsInDeadBand(hero))
        e.Y = 0.0f;
    return e;
}

CActor* CShadow::NearestHero()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_XY) : nullptr;
}

CActor* CShadow::FaceNearestHero()
{
    CActor* hero = NearestHero();
    if (hero)
        SetFace2(hero->m_pos.X - m_pos.X > 0.0f);
    return hero;
}

void CShadow::StartLunge(const vuz::core::vector2df& dir)
{
    m_lungeDir = dir;
    SetFace2(m_lungeDir.X > 0.0f);
    SetA(m_lungeDir * LUNGE_ACCELERATION);
    ResetTime();
}

void CShadow::BiteHero(CActor* hero)
{
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    const int damage = player ? player->GetDamageFrom(ACTOR_ATTACK_SHADOW) : 0;
    // Kept: priced as the shadow's bite but recorded as a general attack.
    hero->AddAttacker(this, damage, ACTOR_ATTACK_GENERAL);
}

void CShadow::CapSpeed()
{
    const float speed = m_v.getLength();
    // A speed of 0 returns here, which keeps the division below from dividing by zero. A velocity
    // of (3600, 4800) has length 6000 and is halved to (1800, 2400).
    if (speed <= MAX_SPEED)
        return;
    SetV(m_v * (MAX_SPEED / speed));
    SetA(0.0f, 0.0f);
}
