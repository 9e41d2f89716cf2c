/*
 * Runs the boss's body and the pooled children it fights with: blood drops, acid jets and a
 * landing splash. LoadRes makes the children hidden; SpillLandFallAcid, SqueezeAcid and SpillBlood
 * show them, and HideEndedChildren puts away the jets and the splash once their animation is over.
 * CheckCollision notes the landing in m_bLanded; Update then starts the splash, updates the
 * children and the boss and holds the boss in the arena. The current state sees each contact first
 * and can take it over.
 */
#include "ai/intestine/boss/COrganBoss.h"

#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/intestine/boss/COrganBossShow.h"
#include "ai/intestine/boss/COrganBossHurt.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

// The children load this same sheet, so ANIM_BLOOD, ANIM_ACID and ANIM_SPLASH are all numbers
// within it.
const char* const COrganBoss::SPRITE = "data/2d/lv_organ/organ_boss.bsprite";

namespace {

const char* const ORGAN_BOSS_MAX_HP_KEY = "ORGAN_BOSS_MAX_HP";
const char* const SOUND_SPLOCH = "SFX/SPLOCH";

int EnemyDamage(CActor* hero, int attackKind)
{
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    return player ? player->GetDamageFrom(attackKind) : 0;
}

void Hide(CAttachActor* child)
{
    child->m_playing = false;
    child->m_visible = false;
}

// Plays once from its start where the boss is.
void Show(CAttachActor* child, int anim, const vuz::core::vector3df& at)
{
    child->SetAnimation(anim, 1, true);
    child->m_playing = true;
    child->m_visible = true;
    child->SetPosition(at.X, at.Y, 0.0f);
}

} // namespace

COrganBoss::COrganBoss()
    : m_acids{}, m_blood{}, m_nextAcid(0), m_splash(nullptr), m_bLanded(false), m_jumpTarget(nullptr),
      m_bSplashed(false), m_invincibleTime(0)
{
    m_classId = CLASS_ID;
    m_type = TQ_MESSAGE_TAG_ORGAN_BOSS;
    COrganBoss::Init();
}

COrganBoss::~COrganBoss()
{
    COrganBoss::Release();
}

bool COrganBoss::Init()
{
    m_playing = true;
    // Set before the script is read, so without a script the hit points are still full.
    m_hp = m_maxHP;
    RefreshLua();
    m_nextAcid = 0;
    m_invincibleTime = 0;
    return true;
}

void COrganBoss::RefreshLua()
{
    static bool loaded = false;
    // Without the game's script (a level built outside the game) the
    // framework's hit points stay.
    if (!L)
        return;
    // Read as a float and cut to a whole number: 250.9 gives 250. Each call also refills m_hp, so
    // calling this during a fight would heal the boss.
    m_maxHP = static_cast<int>(GetMaxHPFromLua<float>(ORGAN_BOSS_MAX_HP_KEY));
    m_hp = m_maxHP;
    // It has no tuning of its own, yet counts as read like every class.
    ReadClassTuning(loaded, [] {});
}

bool COrganBoss::Init(const short* record)
{
    // LoadRes makes the children, once, when the loader calls it.
    ReadParams(record);
    return CActor::LoadRes();
}

bool COrganBoss::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    Physics* physics = Physics::Instance();
    for (CAttachActor*& drop : m_blood) {
        if (!drop)
            drop = pool->CreateAttachActor();
        if (!drop->TryLoad(SPRITE, true))
            return false;
        drop->InitActorColBox();
        drop->m_autoAimMask = 0;
        // A second LoadRes keeps the existing children, and the test of m_body keeps a drop from
        // being added to the physics twice.
        if (physics && !drop->m_body)
            physics->AddActor(drop);
        drop->Activate();
        // Unseen until the burst throws them, rather than resting at the origin.
        Hide(drop);
        drop->m_bounce = BLOOD_BOUNCE;
        drop->ChangeState(AttachActorStateInit::GetSingletonPtr());
        // Kept as intended: a landed drop shows this sheet's animation 2,
        // which is also the boss's rising leap.
        drop->m_collideType = CAttachActor::COLLIDE_STICK;
    }
    for (int i = 0; i <= ACID_COUNT; ++i) {
        // The last round, with i equal to ACID_COUNT, sets up the splash in the same way as the
        // jets. Unlike the drops, these are not added to the physics here.
        CAttachActor*& jet = i < ACID_COUNT ? m_acids[i] : m_splash;
        if (!jet)
            jet = pool->CreateAttachActor();
        if (!jet->TryLoad(SPRITE, true))
            return false;
        jet->Activate();
        jet->m_collideType = 0;
        Hide(jet);
        jet->m_autoAimMask = 0;
        jet->InitActorColBox();
        jet->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
    return true;
}

bool COrganBoss::Release()
{
    // The pool may have gone first at exit; it deleted the children then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    Physics* physics = Physics::Instance();
    for (CAttachActor*& drop : m_blood) {
        if (pool && drop && drop->m_body && physics)
            physics->RemoveActor(drop);
        if (pool)
            pool->ReleaseAttachActor(drop);
        drop = nullptr;
    }
    for (CAttachActor*& jet : m_acids) {
        if (pool)
            pool->ReleaseAttachActor(jet);
        jet = nullptr;
    }
    if (pool)
        pool->ReleaseAttachActor(m_splash);
    m_splash = nullptr;
    return true;
}

void COrganBoss::Draw()
{
    if (CAttachActor::IsShown(m_splash))
        m_splash->Draw();
    for (CAttachActor* jet : m_acids)
        if (CAttachActor::IsShown(jet))
            jet->Draw();
    for (CAttachActor* drop : m_blood)
        if (CAttachActor::IsShown(drop))
            drop->Draw();
    CActor::Draw();
}

void COrganBoss::Activate()
{
    CActor::Activate();
    // A fight started again after a restart drops in from the air.
    m_bLanded = false;
    ChangeState(COrganBossShow::GetSingletonPtr());
}

void COrganBoss::InitActorColBox()
{
    if (!m_shapeDef)
        m_shapeDef = new b2CircleDef();
    if (m_shapeDef->type != b2compat::e_circleShape)
        return;
    b2CircleDef* circle = static_cast<b2CircleDef*>(m_shapeDef);
    circle->radius = BODY_RADIUS;
    // With a positive rise the circle sits above m_pos, as y grows downward.
    circle->localPosition.Set(0.0f, -BODY_RISE);
    circle->density = 1.0f;
    circle->friction = 0.2f;
    circle->restitution = 0.0f;
    // A sensor reports contacts but Box2D does not push it, so CheckCollision has to stop the fall
    // and lift the boss out itself.
    circle->isSensor = true;
}

bool COrganBoss::IsInvincible()
{
    if (m_invincibleTime > 0)
        return true;
    // Asking has an effect: the first call after the time has run out lets weapons aim at the boss
    // again, by setting all bits of a zero mask.
    if (m_autoAimMask == 0)
        m_autoAimMask = -1;
    return false;
}

void COrganBoss::HurtTouchedHeroes()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    // While hidden or in its hurt state the boss's body does no harm, but its jets and splash
    // still do.
    const bool bodyHurts = m_visible && GetCurrentState() != COrganBossHurt::GetSingletonPtr();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        if (bodyHurts && COrganBossStaticFunc::IsTwoActorsTouched(this, hero))
            hero->AddAttacker(this, EnemyDamage(hero, ACTOR_ATTACK_ORGANBOSS_ATTACK), REPORTED_ATTACK);
        // The damage depends on the attack kind, yet jets, splash and body alike name the boss as
        // attacker and report REPORTED_ATTACK.
        for (CAttachActor* jet : m_acids)
            if (jet && jet->m_visible && COrganBossStaticFunc::IsTwoActorsTouched(jet, hero))
                hero->AddAttacker(this, EnemyDamage(hero, ACTOR_ATTACK_ORGANBOSS_ACID), REPORTED_ATTACK);
        if (m_splash && m_splash->m_visible && COrganBossStaticFunc::IsTwoActorsTouched(m_splash, hero))
            hero->AddAttacker(this, EnemyDamage(hero, ACTOR_ATTACK_ORGANBOSS_ATTACK), REPORTED_ATTACK);
    }
}

void COrganBoss::KeepHeroesInArena()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && hero->m_pos.X > HERO_RIGHT)
            hero->SetPosition(HERO_RIGHT, hero->m_pos.Y, hero->m_pos.Z);
    }
}

void COrganBoss::HideEndedChildren()
{
    if (m_splash && m_splash->m_visible && m_splash->HasEnded())
        Hide(m_splash);
    for (CAttachActor* jet : m_acids)
        if (jet && jet->m_playing && jet->HasEnded())
            Hide(jet);
}

void COrganBoss::Update()
{
    if (!m_bActive)
        return;
    // This may end below zero, which counts as over: 10 left less a 16 ms frame gives -6.
    if (m_invincibleTime > 0)
        m_invincibleTime -= static_cast<int>(FrameIntervalTime());
    HurtTouchedHeroes();
    KeepHeroesInArena();
    // A landing noted by CheckCollision is answered here; a boss with no hit points left makes no
    // splash.
    if (m_bLanded && !m_bSplashed && m_hp > 0)
        SpillLandFallAcid();
    HideEndedChildren();
    if (m_splash)
        m_splash->Update();
    for (CAttachActor* jet : m_acids)
        if (jet)
            jet->Update();
    for (CAttachActor* drop : m_blood)
        if (drop)
            drop->Update();
    CActor::Update();

    // Clamped after CActor::Update(), so movement made there cannot leave the boss outside;
    // SetPosition is called only on a real change.
    float x = m_pos.X;
    float y = m_pos.Y;
    if (x < ARENA_LEFT)
        x = ARENA_LEFT;
    else if (x > ARENA_RIGHT)
        x = ARENA_RIGHT;
    if (y < ARENA_TOP)
        y = ARENA_TOP;
    else if (y > ARENA_BOTTOM)
        y = ARENA_BOTTOM;
    if (x != m_pos.X || y != m_pos.Y)
        SetPosition(x, y, m_pos.Z);
}

void COrganBoss::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // A state that returns true has dealt with the contact, and the general landing below is
    // skipped.
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    if (state && state->CheckCollision(this, other, point))
        return;
    if (!other || !point || point->separation == 0.0f)
        return;
    // Any ground shape counts; other actors' shapes never do.
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    if (properties && properties->m_owner)
        return;
    const b2Vec2 n = point->normal;
    if (n.y < 0.0f) {
        m_bLanded = true;
        // A steeper ground contact lands it without holding it up.
        if (n.y <= FLOOR_NORMAL_Y) {
            // Box2D gives a negative separation on overlap: with n.y -1 and separation -3 the new
            // y is m_pos.Y - 3, so the boss is lifted 3 px out of the floor.
            ResetVY();
            SetPosition(m_pos.X, m_pos.Y - n.y * point->separation, m_pos.Z);
        }
        return;
    }
    // Kept as it is: speed (px/s) times the frame (ms) is held against the
    // body's radius.
    if (m_v.Y * static_cast<float>(FrameIntervalTime()) > BODY_RADIUS) {
        m_bLanded = true;
        ResetVY();
        SetPosition(m_pos.X, m_pos.Y - BODY_RADIUS, m_pos.Z);
    }
}

void COrganBoss::SpillLandFallAcid()
{
    playSound(SOUND_SPLOCH, false, false, false, 0);
    // Keeps Update from starting the splash again each frame while m_bLanded stays true.
    m_bSplashed = true;
    SetAnimation(ANIM_LAND, 1, true);
    // Both are cleared, since an acceleration left over would set the boss moving again.
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    if (m_splash)
        Show(m_splash, ANIM_SPLASH, m_pos);
}

void COrganBoss::SqueezeAcid()
{
    playSound(SOUND_SPLOCH, false, false, false, 0);
    SetAnimation(ANIM_SQUEEZE, 1, true);
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    if (CAttachActor* jet = m_acids[m_nextAcid]) {
        Show(jet, ANIM_ACID, m_pos);
        // The jet's picture points left: unmirrored at a target on the left.
        jet->SetFace2(!m_jumpTarget || m_pos.X >= m_jumpTarget->m_pos.X);
    }
    // The turn moves on even past an empty slot and wraps to 0 after the last.
    m_nextAcid = (m_nextAcid + 1) % ACID_COUNT;
}

void COrganBoss::SpillBlood()
{
    for (CAttachActor* drop : m_blood) {
        if (!drop)
            continue;
        drop->m_playing = true;
        drop->m_visible = true;
        drop->SetPosition(m_pos.X, m_pos.Y, 0.0f);
        // Lets a thrown drop meet the ground, where the collide type from LoadRes makes it stick.
        drop->m_bCollide = true;
        drop->SetAnimation(ANIM_BLOOD, -1, true);
        // For a non-negative Rand(), vx runs from -200 to 299 and vy from -800 to 199, so about
        // four in five drops start upward; a remainder of 100 gives vx -100.
        const int vx = Math::Rand() % 500 - 200;
        const int vy = Math::Rand() % 1000 - 800;
        drop->SetV(static_cast<float>(vx), static_cast<float>(vy));
        drop->SetA(0.0f, BLOOD_GRAVITY);
    }
}
