/*
 * Runs a centipede and the blood drops it throws when hit. The drops are attach actors taken from
 * a pool: LoadRes fetches them, Activate enters them hidden into physics, TakeHit launches them,
 * Update moves them and lets them hurt heroes, and Release gives them back. A killed centipede
 * hides once its animation ends but is marked removed by CheckRemoved only when its drops are gone
 * as well, so they can finish falling. LoadRes must have run for there to be any drops; empty
 * slots are skipped.
 */
#include "ai/thorn/centipede/CCentipede.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/centipede/CCentipedeStateWait.h"
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"
#include "common/base/SafeDelete.h"
#include "utility/Math.h"

#include <algorithm>
#include <cstdlib>

// Zero until ReadCentipedeTuning fills them; shared by every centipede.
int CENTIPEDE_ATTACK_RANGE_X = 0;
int CENTIPEDE_ATTACK_RANGE_Y = 0;
int CENTIPEDE_ACTIVATE_RANGE_X = 0;
int CENTIPEDE_ACTIVATE_RANGE_Y = 0;

namespace {

const char* const CENTIPEDE_TUNING_TABLE = "centipede_params";
const char* const CENTIPEDE_MAX_HP_KEY = "CENTIPEDE";
const char* const BLOOD_SPRITE = "data/2d/lv_thron/blood.bsprite";
// The hero cut in two; loaded with the centipede, drawn by the hero.
const char* const QEL_BODY_SPRITE = "data/2d/qel_hurt_05.bsprite";
const char* const DEATH_SOUND = "SFX/CRASH2";
const float BLOOD_BOUNCE = 0.2f;
// px/s^2, y down: a drop falls back.
const float BLOOD_GRAVITY = 4200.0f;
// A drop this far below the camera centre (px) is gone.
const float SCREEN_HEIGHT = 720.0f;
// What a drop's sting is reported as.
const int BLOOD_REPORTED_KIND = 2;

void ReadCentipedeTuning()
{
    CENTIPEDE_ATTACK_RANGE_X = getConfigValue<int>("CENTIPEDE_ATTACK_RANGE_X", CENTIPEDE_TUNING_TABLE);
    CENTIPEDE_ATTACK_RANGE_Y = getConfigValue<int>("CENTIPEDE_ATTACK_RANGE_Y", CENTIPEDE_TUNING_TABLE);
    CENTIPEDE_ACTIVATE_RANGE_X = getConfigValue<int>("CENTIPEDE_ACTIVATE_RANGE_X", CENTIPEDE_TUNING_TABLE);
    CENTIPEDE_ACTIVATE_RANGE_Y = getConfigValue<int>("CENTIPEDE_ACTIVATE_RANGE_Y", CENTIPEDE_TUNING_TABLE);
}

void PlayDieEffect(const CActor& at)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(at.m_pos.X, at.m_pos.Y, at.m_pos.Z, 0);
}

} // namespace

CCentipede::CCentipede() : m_bHurt(false), m_bloodActors{}, m_pQelBodySprite(nullptr)
{
    m_type = TQ_MESSAGE_TAG_CENTIPEDE;
    m_classId = CLASS_ID;
    CCentipede::Init();
}

CCentipede::~CCentipede()
{
    CCentipede::Release();
}

bool CCentipede::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    m_bHurt = false;
    RefreshLua();
    return true;
}

void CCentipede::RefreshLua()
{
    // One flag for the whole class, so every centipede passes the same one to the helper.
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, CENTIPEDE_MAX_HP_KEY, loaded, ReadCentipedeTuning);
}

// Runs twice when the level loads it (inside Init(record), then on its own):
// the drops and the extra sprite are made once.
bool CCentipede::LoadRes()
{
    if (!TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true))
        return false;
    // The reference matters: a newly made drop has to be stored in the member array, not in a loop
    // copy.
    for (CAttachActor*& drop : m_bloodActors) {
        if (!drop) {
            drop = CAttachActorManager::GetSingleton()->CreateAttachActor();
            drop->m_owner = this;
        }
        // After a failure the drops made so far stay in their slots for a later LoadRes to reuse
        // or Release to return.
        if (!drop->TryLoad(BLOOD_SPRITE, true))
            return false;
        drop->InitActorColBox();
        drop->m_autoAimMask = 0;
        drop->m_collideType = CAttachActor::COLLIDE_STICK;
    }
    if (!m_pQelBodySprite)
        m_pQelBodySprite = new AnimObject2D();
    return m_pQelBodySprite->TryLoad(QEL_BODY_SPRITE, true);
}

bool CCentipede::Release()
{
    // The pool may have gone first at exit; it deleted the drops then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (CAttachActor*& drop : m_bloodActors) {
        if (drop && pool) {
            if (drop->m_bActive) {
                // Physics must let go of the drop before the pool takes it back.
                if (Physics* physics = Physics::Instance())
                    physics->RemoveActor(drop);
                drop->InActivate();
            }
            pool->ReleaseAttachActor(drop);
        }
        // Cleared slots make a second Release, such as the destructor's, pass over them.
        drop = nullptr;
    }
    SAFE_DELETE(m_pQelBodySprite);
    return true;
}

void CCentipede::Draw()
{
    CActor::Draw();
    for (CAttachActor* drop : m_bloodActors)
        if (drop)
            drop->Draw();
}

void CCentipede::Activate()
{
    ActivateBloodActors(true);
    CActor::Activate();
    ChangeState(CCentipedeStateWait::GetSingletonPtr());
}

void CCentipede::InActivate()
{
    // A dead one leaving the camera's range with drops still falling would
    // otherwise wake again with full hit points when the camera returns.
    if (IsDead())
        m_bRemoved = true;
    CActor::InActivate();
    ActivateBloodActors(false);
}

void CCentipede::ActivateBloodActors(bool on)
{
    Physics* physics = Physics::Instance();
    for (CAttachActor* drop : m_bloodActors) {
        if (!drop)
            continue;
        if (!on) {
            drop->InActivate();
            if (physics)
                physics->RemoveActor(drop);
            continue;
        }
        if (physics)
            physics->AddActor(drop);
        drop->Activate();
        // A drop waits hidden until LaunchBlood shows it, and CheckRemoved counts a hidden drop as
        // gone.
        drop->m_visible = false;
        drop->m_playing = false;
        drop->m_bounce = BLOOD_BOUNCE;
        drop->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
}

bool CCentipede::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    return CCentipedeStaticFunc::IsInRange(cx, cy, m_pos.X, m_pos.Y, CENTIPEDE_ACTIVATE_RANGE_X,
                                           CENTIPEDE_ACTIVATE_RANGE_Y);
}

// The same range wakes it and puts it to sleep; a finished death ends it even in range.
bool CCentipede::CheckInActivate(float cx, float cy)
{
    if (CheckRemoved(cy))
        return true;
    return !CCentipedeStaticFunc::IsInRange(cx, cy, m_pos.X, m_pos.Y, CENTIPEDE_ACTIVATE_RANGE_X,
                                            CENTIPEDE_ACTIVATE_RANGE_Y);
}

bool CCentipede::CheckRemoved(float cy)
{
    if (!IsDead() || !HasEnded())
        return false;
    m_visible = false;
    int gone = 0;
    // With the camera centre at y 1000, a drop at 1721 is gone and one at 1720 is not. Empty slots
    // and hidden drops count at once.
    for (CAttachActor* drop : m_bloodActors)
        if (!drop || !drop->m_visible || drop->m_pos.Y - cy > SCREEN_HEIGHT)
            ++gone;
    if (gone < BLOOD_COUNT)
        return false;
    m_bRemoved = true;
    return true;
}

void CCentipede::Update()
{
    for (CAttachActor* drop : m_bloodActors)
        if (drop)
            UpdateBlood(drop);
    CActor::Update();
}

void CCentipede::UpdateBlood(CAttachActor* drop)
{
    if (drop->m_visible) {
        const IActorLevel* level = IActorLevel::Current();
        // No level means no players, so the loop below never uses the null pointer.
        const int players = level ? level->GetMainPlayerCount() : 0;
        for (int i = 0; i < players; ++i) {
            CActor* hero = level->GetMainPlayer(i);
            if (!hero || !CCentipedeStaticFunc::IsTwoActorsTouched(drop, hero))
                continue;
            IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
            // A touched hero that is not an IMainPlayer is still reported to, with 0 damage.
            hero->AddAttacker(drop, player ? player->GetDamageFrom(ACTOR_ATTACK_SWARM) : 0, BLOOD_REPORTED_KIND);
        }
        // A finished splash is hidden, which ends its sting and lets CheckRemoved count it.
        if (drop->m_curAnim == BLOOD_SPLASH && drop->HasEnded()) {
            drop->m_visible = false;
            drop->m_playing = false;
        }
    }
    drop->Update();
}

// Applies the first attacker's damage. A survivor throws the first drop only, so a further hit
// relaunches that same drop; a killing hit plays the death and throws them all.
void CCentipede::TakeHit()
{
    m_autoAimMask = 0;
    const AttackerInfo& info = GetAttackerInfo(0);
    if (!info.attacker)
        return;
    SetHP(GetHP() - info.damage);
    m_bHurt = true;
    if (!IsDead()) {
        // Two named draws fix their order, since C++ leaves the order of evaluating arguments
        // open.
        const int r1 = std::rand();
        const int r2 = std::rand();
        // vx lies in -200 to 299 and vy in -1500 to -501, so the drop starts upwards: draws of 650
        // and 2300 give -50 and -1200.
        LaunchBlood(m_bloodActors[0], static_cast<float>(r1 % 500 - 200), static_cast<float>(r2 % 1000 - 1500));
        return;
    }
    SetAnimation(ANIM_DIE, 1, true);
    PlayDieEffect(*this);
    playSound(DEATH_SOUND, true, true, false, 0);
    for (CAttachActor* drop : m_bloodActors) {
        const int r1 = Math::Rand();
        const int r2 = Math::Rand();
        // The smaller offset lets some drops start downwards: a remainder of 900 gives vy 100.
        LaunchBlood(drop, static_cast<float>(r1 % 500 - 200), static_cast<float>(r2 % 1000 - 800));
    }
}

void CCentipede::LaunchBlood(CAttachActor* drop, float vx, float vy)
{
    if (!drop)
        return;
    drop->m_visible = true;
    drop->m_playing = true;
    drop->m_bCollide = true;
    drop->SetAnimation(BLOOD_FLY, 1, true);
    // It stands on its position, its feet on the ledge: a drop put right
    // there would overlap the ledge and stick to it before it ever flew. It
    // starts just clear of the ground instead.
    const float clear = static_cast<float>(drop->GetActorColBox().LowerRightCorner.Y) + 1.0f;
    // A box reaching 12 px below its origin starts the drop 13 px up; for a box well above its
    // origin, max keeps the drop from being put below the centipede's position.
    drop->SetPosition(m_pos.X, m_pos.Y - std::max(clear, 0.0f), m_pos.Z);
    drop->SetV(vx, vy);
    drop->SetA(0.0f, BLOOD_GRAVITY);
}
