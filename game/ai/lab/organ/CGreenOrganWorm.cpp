/*
 * Runs the green organ and the three worms it carries. The worms are taken from the shared pool of
 * attach actors when the organ is built, lie inactive until ActiveWorms puts them into the world,
 * and go back to the pool in Release. The organ's states do the waiting and lunging; this class
 * gives them the touch test, the attack on heroes and the check that ends the organ. Once worms
 * are out, the organ has to stay in play, because it alone updates, draws and retires them here.
 */
#include "ai/lab/organ/CGreenOrganWorm.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/lab/LabTuning.h"
#include "ai/lab/organ/CGreenOrganWormStateDead.h"
#include "ai/lab/organ/CGreenOrganWormStateInit.h"
#include "ai/lab/worm/AttachWormTuning.h"
#include "ai/lab/worm/CAttachWormInitState.h"
#include "common/runtime/LuaScript.h"

float CGreenOrganWorm::GREENORGANWORM_WAITTIME = 2000.0f;
float CGreenOrganWorm::GREEN_ORGAN_ATTACK_VX = 300.0f;
float CGreenOrganWorm::GREEN_ORGAN_ATTACK_VY = 50.0f;

namespace {

// px from the organ's position where worm i appears: x 20 i - 20, y 10 (i mod 2).
const float WORM_SPACING_X = 20.0f;
const float WORM_DROP_Y = 10.0f;

void ReadOrganTuning()
{
    CGreenOrganWorm::GREENORGANWORM_WAITTIME = getConfigValue<float>("GREEN_ORGAN_WAITTIME", LAB_TUNING_TABLE);
    CGreenOrganWorm::GREEN_ORGAN_ATTACK_VX = getConfigValue<float>("GREEN_ORGAN_ATTACK_VX", LAB_TUNING_TABLE);
    CGreenOrganWorm::GREEN_ORGAN_ATTACK_VY = getConfigValue<float>("GREEN_ORGAN_ATTACK_VY", LAB_TUNING_TABLE);
    // These four are not members of the organ but globals of the attach worms' tuning, so whatever
    // else reads them sees the organ's values.
    WORM_JUMP_V_X_MIN = getConfigValue<float>("GREEN_ORGAN_WORM_JUMP_V_X_MIN", LAB_TUNING_TABLE);
    WORM_JUMP_V_X_MAX = getConfigValue<float>("GREEN_ORGAN_WORM_JUMP_V_X_MAX", LAB_TUNING_TABLE);
    WORM_JUMP_V_Y = getConfigValue<float>("GREEN_ORGAN_WORM_JUMP_V_Y", LAB_TUNING_TABLE);
    WORM_MOVE_V_X = getConfigValue<float>("GREEN_ORGAN_WORM_MOVE_V_X", LAB_TUNING_TABLE);
}

} // namespace

CGreenOrganWorm::CGreenOrganWorm() : m_timer(0.0f), m_worms{}, m_bBodyKill(false)
{
    m_classId = CLASS_ID;
    m_type = TQ_MESSAGE_TAG_GREEN_ORGAN_WORM;
    CGreenOrganWorm::Init();
}

CGreenOrganWorm::~CGreenOrganWorm()
{
    CGreenOrganWorm::Release();
}

CGreenOrganWorm* CGreenOrganWorm::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CGreenOrganWorm>(machine, TQ_MESSAGE_TAG_GREEN_ORGAN_WORM, __FILE__, __LINE__,
                                                __PRETTY_FUNCTION__);
}

// Takes three actors from the pool each time it runs. Call Release before running it again, or the
// pointers to the first three are overwritten and never handed back.
bool CGreenOrganWorm::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_playing = true;
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    for (CAttachActor*& worm : m_worms) {
        worm = pool->CreateAttachActor();
        worm->m_owner = this;
    }
    // Comes after the loop because it also writes the hit points of the worms.
    RefreshLua();
    m_bBodyKill = false;
    return true;
}

bool CGreenOrganWorm::Release()
{
    // The pool may have gone first at exit; it deleted the worms then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    // The loop runs by reference so that the null set at its end reaches the array; a second
    // Release then finds nothing to return.
    for (CAttachActor*& worm : m_worms) {
        if (!worm)
            continue;
        if (pool) {
            // A worm still out leaves the world with its organ.
            if (worm->m_bActive) {
                // An active worm is known to the physics, so it is taken out there before the pool
                // gets it back.
                worm->InActivate();
                if (Physics* physics = Physics::Instance())
                    physics->RemoveActor(worm);
            }
            pool->ReleaseAttachActor(worm);
        }
        worm = nullptr;
    }
    return true;
}

void CGreenOrganWorm::RefreshLua()
{
    if (!L)
        return;
    // The organ's hit points come from the entry named CROW. They do not decide how many hits it
    // survives, since CheckAttack ends it at the first.
    m_maxHP = GetMaxHPFromLua<int>("CROW");
    m_hp = m_maxHP;
    // The worms' hit points do not depend on the difficulty.
    const int wormHP = getConfigValue<int>("ATTACHWORM", "actor_maxhp");
    for (CAttachActor* worm : m_worms) {
        if (!worm)
            continue;
        worm->m_maxHP = wormHP;
        worm->m_hp = wormHP;
    }
    static bool loaded = false;
    ReadClassTuning(loaded, ReadOrganTuning);
}

bool CGreenOrganWorm::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // A worm that fails stops the loop, with the organ and the worms before it already set up from
    // the record.
    for (CAttachActor* worm : m_worms)
        if (!worm || !worm->Init(record))
            return false;
    return true;
}

void CGreenOrganWorm::Reset()
{
    CActor::Reset();
    m_timer = 0.0f;
    m_autoAimMask = 0;
}

void CGreenOrganWorm::Draw()
{
    for (CAttachActor* worm : m_worms)
        if (worm)
            worm->Draw();
    CActor::Draw();
}

void CGreenOrganWorm::Update()
{
    // Only active worms are stepped, while Draw above calls all of them and leaves it to each worm
    // whether it shows.
    for (CAttachActor* worm : m_worms)
        if (worm && worm->m_bActive)
            worm->Update();
    CActor::Update();
}

void CGreenOrganWorm::Activate()
{
    CActor::Activate();
    m_autoAimMask = 0;
    ChangeState(CGreenOrganWormStateInit::GetSingletonPtr());
}

bool CGreenOrganWorm::CheckInActivate(float cx, float cy)
{
    bool wormsOut = false;
    for (CAttachActor* worm : m_worms) {
        if (!worm || !worm->m_bActive)
            continue;
        // The organ asks on behalf of its worms and must undo both halves of ActiveWorms: the
        // activation and the entry in the physics.
        if (worm->CheckInActivate(cx, cy)) {
            worm->InActivate();
            if (Physics* physics = Physics::Instance())
                physics->RemoveActor(worm);
        }
        // Read after the step above, so a worm retired in this call no longer holds the organ
        // back. One worm still active is enough to keep it in play.
        wormsOut = wormsOut || worm->m_bActive;
    }
    if (wormsOut)
        return false;
    // The playing flag is cleared only when the worms were let out.
    if (!m_playing)
        m_bRemoved = true;
    return CActor::CheckInActivate(cx, cy);
}

bool CGreenOrganWorm::IsCollisionWithHero(int i)
{
    const IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetMainPlayer(i) : nullptr;
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

// Checks all main players, so two heroes touching the organ are both hit in one call. True means
// that at least one was.
bool CGreenOrganWorm::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    bool hit = false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        if (!IsCollisionWithHero(i))
            continue;
        CActor* hero = level->GetMainPlayer(i);
        // A hero that is not a CWorm has no body attack to shield it and goes on to be hit.
        const CWorm* worm = dynamic_cast<CWorm*>(hero);
        if (worm && worm->IsCanAttackByBody())
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero without the player interface is still hit, but for 0 damage.
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_GENERAL) : 0, ACTOR_ATTACK_GENERAL);
        hit = true;
    }
    return hit;
}

// Only picks the next state and leaves the change to the caller; null means stay as it is.
CState* CGreenOrganWorm::CheckAttack()
{
    if (!HasAttacker())
        return nullptr;
    // The damage is never applied: the first hit of any strength ends it.
    m_bBodyKill = GetAttackerInfo(0).kind == WORM_ATTACK_BODY;
    return CGreenOrganWormStateDead::GetSingletonPtr();
}

void CGreenOrganWorm::ActiveWorms()
{
    for (int i = 0; i < WORM_COUNT; ++i) {
        CAttachActor* worm = m_worms[i];
        if (!worm)
            continue;
        // Clears a removal mark left on the worm before it is made active.
        worm->m_bRemoved = false;
        worm->Activate();
        worm->InitActorColBox();
        worm->ChangeState(CAttachWormInitState::GetSingletonPtr());
        // An organ at (500, 200) puts its worms at (480, 200), (500, 210) and (520, 200).
        worm->SetPosition(m_pos.X + WORM_SPACING_X * static_cast<float>(i) - WORM_SPACING_X,
                          m_pos.Y + WORM_DROP_Y * static_cast<float>(i % 2), 0.0f);
        // Joins the physics last, when the box, state and position are set, so that it first meets
        // the worm where it belongs.
        if (Physics* physics = Physics::Instance())
            physics->AddActor(worm);
    }
}
