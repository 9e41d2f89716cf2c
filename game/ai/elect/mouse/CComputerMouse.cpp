/*
 * Holds the body, weapons and hero checks of an enemy whose behaviour is run by separate state
 * classes. SetUp must follow the loading of the sheet and decides the weapon: one owned camera, or
 * shots borrowed from the attach actor pool. The attack state calls Fire and EndFire, while Update
 * and Draw here pass on to whichever weapons are in play. Since the shots depend on the mouse for
 * that, CheckInActivate keeps it active while one is still in the area.
 */
#include "ai/elect/mouse/CComputerMouse.h"

#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"
#include "ai/elect/mouse/CComputerMouseInitState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/lab/egg/CEggWeaponShotState.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

#include <cmath>

// These four values hold until ReadMouseTuning replaces them from the Lua table.
float computer_mouse_jump_height = 200.0f;
float computer_mouse_land_wait_time = 500.0f;
float computer_mouse_default_warning_range = 2000.0f;
float computer_mouse_default_attacking_range = 2000.0f;

namespace {

const char* const MOUSE_TUNING_TABLE = "computer_mouse_params";
// The glow's blend.
const int GLOW_MATERIAL = 16;

void ReadMouseTuning()
{
    computer_mouse_jump_height = getConfigValue<float>("JUMP_HEIGHT", MOUSE_TUNING_TABLE);
    computer_mouse_land_wait_time = getConfigValue<float>("LAND_WAIT_TIME", MOUSE_TUNING_TABLE);
    computer_mouse_default_warning_range = getConfigValue<float>("DEFAULT_WARNING_RANGE", MOUSE_TUNING_TABLE);
    computer_mouse_default_attacking_range = getConfigValue<float>("DEFAULT_ATTACKING_RANGE", MOUSE_TUNING_TABLE);
}

// Out of play and out of the physics world, as the level takes an actor out.
void TakeOutOfPlay(CActor& actor)
{
    // An actor already out of play is left alone, so DropWeapons can call this for idle weapons
    // too.
    if (!actor.m_bActive)
        return;
    actor.InActivate();
    if (Physics* physics = Physics::Instance())
        physics->RemoveActor(&actor);
}

} // namespace

CComputerMouse::CComputerMouse()
    : m_weaponMode(0), m_stateTime(0), m_fireTime(0), m_attackTime(0), m_warningRange(0.0f), m_attackRange(0.0f)
{
    m_weapons.set_used(0);
    // Named with its class because virtual dispatch in a constructor stops at this class anyway.
    // The destructor does the same with Release.
    CComputerMouse::Init();
}

CComputerMouse::~CComputerMouse()
{
    // Needed because m_weapons holds bare pointers: destroying the array alone would not return
    // the shots to the pool.
    CComputerMouse::Release();
}

CComputerMouse* CComputerMouse::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CComputerMouse>(machine, TQ_MESSAGE_TAG_COMPUTER_MOUSE, __FILE__, __LINE__,
                                               __PRETTY_FUNCTION__);
}

bool CComputerMouse::Init()
{
    m_playing = true;
    // CastPointer is given this same tag, so the states depend on it being set.
    m_type = TQ_MESSAGE_TAG_COMPUTER_MOUSE;
    m_autoAimMask = AUTO_AIM_MASK;
    m_maxHP = MAX_HP;
    SetHP(MAX_HP);
    m_glow.reset(new AnimObject2D());
    // Has to run before the two ranges are copied below, or the first mouse would keep the
    // built-in 2000 instead of the table's values.
    RefreshLua();
    m_warningRange = computer_mouse_default_warning_range;
    m_attackRange = computer_mouse_default_attacking_range;
    return true;
}

bool CComputerMouse::Init(const short*)
{
    return true;
}

bool CComputerMouse::LoadRes()
{
    // ANIM_SHOT is 5, so the sheet needs at least six animations, 0 to 5.
    return TryLoad(SPRITE, true) && GetNumAnimations() > ANIM_SHOT;
}

void CComputerMouse::RefreshLua()
{
    // Shared by all mice. While L is null nothing is read and the flag is untouched, so a later
    // call can still load the tuning.
    static bool loaded = false;
    if (L)
        ReadClassTuning(loaded, ReadMouseTuning);
}

bool CComputerMouse::SetUp(int mode, std::unique_ptr<CActor> camera, int shots, int fireTime, int attackTime,
                           float warningRange, float attackRange)
{
    // Both kinds of weapon are dropped whatever the old mode was, so arming again leaves nothing
    // behind from before.
    DropWeapons();
    m_weaponMode = mode;
    m_fireTime = fireTime;
    m_attackTime = attackTime;
    m_warningRange = warningRange;
    m_attackRange = attackRange;
    // Camera mode returns before the sheet test and ignores shots. In the other modes a camera
    // passed in is destroyed when the call ends.
    if (mode == WEAPON_CAMERA) {
        m_weapon = std::move(camera);
        return true;
    }
    if (!m_pSprite)
        return false;
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    for (int i = 0; i < shots; ++i) {
        CAttachActor* shot = pool->CreateAttachActor();
        shot->Init();
        shot->m_owner = this;
        // Stored before its sheet is checked, so that a shot that fails is still held and
        // DropWeapons returns it to the pool. After a false result the shots made so far remain.
        m_weapons.push_back(shot);
        if (!shot->TryLoad(SPRITE, true) || shot->GetNumAnimations() <= ANIM_SHOT)
            return false;
    }
    return true;
}

void CComputerMouse::DropWeapons()
{
    // The camera leaves the level's view of it, and its body the world,
    // before it goes.
    if (m_weapon)
        TakeOutOfPlay(*m_weapon);
    m_weapon.reset();
    // The pool may have gone first at exit; it deleted the shots then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (vuz::u32 i = 0; i < m_weapons.size(); ++i) {
        if (!pool)
            break;
        TakeOutOfPlay(*m_weapons[i]);
        pool->ReleaseAttachActor(m_weapons[i]);
    }
    // Runs even without a pool, so no pointers to deleted shots are kept.
    m_weapons.clear();
}

// Can be called more than once: the pointers are then null and the list empty.
bool CComputerMouse::Release()
{
    DropWeapons();
    m_glow.reset();
    return true;
}

void CComputerMouse::Activate()
{
    CActor::Activate();
    ChangeState(CComputerMouseInitState::GetSingletonPtr());
}

// The camera is returned even while in play, and is null if none was given. With shots, m_bActive
// is what marks one as taken, so a shot is free again once it has left play.
CActor* CComputerMouse::GetWeapon()
{
    if (m_weaponMode == WEAPON_CAMERA)
        return m_weapon.get();
    for (vuz::u32 i = 0; i < m_weapons.size(); ++i) {
        CAttachActor* shot = m_weapons[i];
        if (!shot->m_bActive) {
            shot->m_bOnGround = false;
            return shot;
        }
    }
    return nullptr;
}

void CComputerMouse::Fire()
{
    CActor* weapon = GetWeapon();
    if (!weapon)
        return;
    IActorLevel* level = IActorLevel::Current();
    if (m_weaponMode == WEAPON_SHOTS) {
        // Set before activation, so the shot is activated with the mouse's present position as its
        // spawn point.
        weapon->m_spawnPos = vuz::core::vector2df(m_pos.X, m_pos.Y);
        if (level)
            level->ActivateActor(weapon, false);
        // Follows ActivateActor so that the shot state is the one that stays, whatever state
        // activation chose.
        weapon->ChangeState(CEggWeaponShotState::GetSingletonPtr());
        return;
    }
    // Every other mode sweeps a camera; a shot held under an unknown mode
    // has none to sweep.
    CLaserCamera* camera = dynamic_cast<CLaserCamera*>(weapon);
    if (!camera)
        return;
    camera->m_fStartAngle = 0.0f;
    camera->m_spawnPos = vuz::core::vector2df(m_pos.X, m_pos.Y);
    if (level)
        level->ActivateActor(camera, false);
    camera->SetPosition(m_pos.X, m_pos.Y, 0.0f);
    // A camera's beam stays where the camera was made: it goes along.
    if (camera->m_pLaser)
        camera->m_pLaser->m_pos = camera->m_pos;
    camera->ChangeState(CLaserCameraStateAttack::GetSingletonPtr());
    // Puts the camera's current animation at its end, so there is none of it left to wait for.
    camera->SetAnimationTime(camera->GetCurrentAnimationTotalTime());
    camera->m_visible = false;
    // The sweep runs towards the larger angle while the mouse faces right.
    camera->m_bIncrease = m_bFaceRight;
}

// Shots are not recalled here: they fly on after the attack and are taken out by CheckInActivate.
void CComputerMouse::EndFire()
{
    if (m_weaponMode != WEAPON_CAMERA || !m_weapon)
        return;
    if (IActorLevel* level = IActorLevel::Current())
        level->InActivateActor(m_weapon.get());
}

void CComputerMouse::Update()
{
    // Weapons in play get their update from the mouse, even in the frame in which it dies.
    if (m_weaponMode == WEAPON_CAMERA) {
        if (m_weapon && m_weapon->m_bActive)
            m_weapon->Update();
    } else {
        for (vuz::u32 i = 0; i < m_weapons.size(); ++i)
            if (m_weapons[i]->m_bActive)
                m_weapons[i]->Update();
    }
    if (HasAttacker()) {
        DecreaseHP(GetAttackerInfo(0).damage);
        if (IsDead()) {
            // Only marks the mouse; CheckInActivate reports it as ready to leave once no shot is
            // left in the area. The puff is skipped if there is no level, manager or free effect.
            m_bRemoved = true;
            IActorLevel* level = IActorLevel::Current();
            CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
            if (CEffect* puff = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
                puff->Play(m_pos.X, m_pos.Y, 0.0f, 0);
        }
    }
    if (m_glow) {
        m_glow->Update(static_cast<float>(FrameIntervalTime()));
        // The glow is a separate object, so position and draw flags are copied to it each frame.
        m_glow->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
        m_glow->m_drawFlags = m_drawFlags;
    }
    CActor::Update();
}

void CComputerMouse::Draw()
{
    CActor::Draw();
    if (m_weaponMode == WEAPON_CAMERA) {
        if (m_weapon && m_weapon->m_bActive)
            m_weapon->Draw();
    } else {
        for (vuz::u32 i = 0; i < m_weapons.size(); ++i)
            if (m_weapons[i]->m_bActive)
                m_weapons[i]->Draw();
    }
    if (!m_glow || !m_glow->m_playing)
        return;
    Graphics* graphics = Root::GetSingleton() ? Root::GetSingleton()->m_graphics : nullptr;
    if (!graphics) {
        m_glow->Draw();
        return;
    }
    // Keeps the material set here while the glow is drawn. The mode goes to REBUILD afterwards, so
    // later drawing does not inherit it.
    graphics->mMaterialMode = Graphics::MATERIAL_MODE_KEEP;
    const vuz::video::E_MATERIAL_TYPE glow = static_cast<vuz::video::E_MATERIAL_TYPE>(GLOW_MATERIAL);
    // Setting the type marks the material changed; only when it differs.
    if (graphics->mMaterial.getMaterialType() != glow)
        graphics->mMaterial.setMaterialType(glow);
    m_glow->Draw();
    graphics->mMaterialMode = Graphics::MATERIAL_MODE_REBUILD;
}

// Only the horizontal margins grow: a range of 2000 moves the left edge 2000 px further left and
// the right edge 2000 px further right.
vuz::core::rect<float> CComputerMouse::WatchMargins() const
{
    return vuz::core::rect<float>(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT - m_warningRange,
                                  ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP,
                                  ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT + m_warningRange,
                                  ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
}

bool CComputerMouse::CheckActivate(float cx, float cy)
{
    // A removed mouse is refused, so it does not come back when the view returns to its spawn
    // point.
    if (m_bActive || m_bRemoved)
        return false;
    return CheckActivateArea(cx, cy, WatchMargins());
}

bool CComputerMouse::CheckInactiveForRock(CActor* weapon, float cx, float cy)
{
    return weapon->m_bRemoved || !CheckIsInArea(weapon->GetActorColBoxInWorld(), cx, cy, WatchMargins());
}

// More than a test: it also takes out of play the shots that are removed or have left the area.
bool CComputerMouse::CheckInActivate(float cx, float cy)
{
    IActorLevel* level = IActorLevel::Current();
    bool shotInArea = false;
    for (vuz::u32 i = 0; i < m_weapons.size(); ++i) {
        CAttachActor* shot = m_weapons[i];
        if (!shot->m_bActive)
            continue;
        if (!CheckInactiveForRock(shot, cx, cy))
            shotInArea = true;
        else if (level)
            level->InActivateActor(shot);
    }
    // Checked before m_bRemoved, so a dead mouse stays active until its last shot in the area is
    // gone; otherwise that shot would no longer be updated or drawn.
    if (shotInArea)
        return false;
    if (m_bRemoved)
        return true;
    return CheckInActivateArea(cx, cy, WatchMargins());
}

void CComputerMouse::UpdateStateTime()
{
    // Adds whole milliseconds; the cast drops any fraction.
    m_stateTime += static_cast<int>(FrameIntervalTime());
}

// Measures along x alone, ignoring height. dx is left unwritten when the result is false, so
// callers must test it first.
bool CComputerMouse::HeroDistance(float& dx)
{
    const IActorLevel* level = IActorLevel::Current();
    const CActor* hero = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr;
    if (!hero)
        return false;
    dx = std::fabs(m_pos.X - hero->m_pos.X);
    return true;
}

void CComputerMouse::FaceHero()
{
    const IActorLevel* level = IActorLevel::Current();
    // Passes true when the hero is to the left, false when to the right or at the same x. Without
    // a hero the facing is kept.
    if (const CActor* hero = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr)
        SetFace2(m_pos.X > hero->m_pos.X);
}
