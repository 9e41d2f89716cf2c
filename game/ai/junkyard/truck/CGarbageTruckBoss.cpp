/*
 * Runs the truck of the junkyard boss fight: its tuning, health and body, and the two things that
 * belong to it, the junk it throws and a gun pickup. Construction takes the junk from a pool, Init
 * with a record readies it, and Activate starts the idle state; the state classes can then steer
 * the fight through the helpers here. An update moves the junk first, then the truck and last the
 * pickup. The tuning and the pickup's fall speed are static, so trucks share them.
 */
#include "ai/junkyard/truck/CGarbageTruckBoss.h"

#include "ai/framework/AttackerInfo.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWormBase.h"
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"
#include "ai/junkyard/truck/CGarbageTruckManStamp.h"
#include "ai/junkyard/truck/CGarbageTruckRun.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "core/os.h"
#include "utility/Math.h"

#include <algorithm>
#include <cassert>

float CGarbageTruckBoss::GARBAGE_BOSS_HP_MAX = 100.0f;
float CGarbageTruckBoss::BOSS_STAMP_HP = 80.0f;
float CGarbageTruckBoss::BOSS_JUMP_HP = 60.0f;
float CGarbageTruckBoss::BOSS_RUN_HP = 30.0f;
float CGarbageTruckBoss::JUMP_SPEED_Y = -500.0f;
float CGarbageTruckBoss::POSITION_ADJUST_Y = 10.0f;
float CGarbageTruckBoss::STITHY_INIT_SPEED_X = 700.0f;
float CGarbageTruckBoss::STITHY_INIT_SPEED_Y = -300.0f;
float CGarbageTruckBoss::STITHY_INIT_POS_ADJUST_Y = -30.0f;
float CGarbageTruckBoss::STITHY_BROKEN_SPEED_X = 0.0f;
float CGarbageTruckBoss::STITHY_BROKEN_SPEED_Y = -200.0f;
float CGarbageTruckBoss::TRUMP_BROKEN_SPEED_X = 500.0f;
float CGarbageTruckBoss::TRUMP_BROKEN_SPEED_Y = -500.0f;
float CGarbageTruckBoss::TRUCK_RUN_SPEED = 50.0f;
float CGarbageTruckBoss::G_ACCELERATE = 2200.0f;
// State rather than tuning: the pickup's present speed in px/ms, 0 while no drop is under way.
// UpateGunBonus raises it and sets it back.
float CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED = 0.0f;

namespace {

const char* const GARBAGE_BOSS_TUNING_TABLE = "garbageboss_property";
const char* const METAL_SOUNDS[] = {"SFX/TRASH", "SFX/METALHIT", "SFX/METALHIT2", "SFX/METALHIT3"};
const int METAL_SOUND_COUNT = 4;
// The junk's bounce factor.
const float JUNK_BOUNCE = 0.1f;
// A gun with this many rounds or fewer calls for the pickup.
const int LOW_ROUNDS = 99;
// The pickup drops from this many screen heights above the truck, starting
// at 1 px/ms and 0.5 px/ms faster each update, and rests this far beside
// and above it, px.
const float PICKUP_DROP_SCREENS = 1.1f;
const float PICKUP_FIRST_SPEED = 1.0f;
const float PICKUP_SPEED_STEP = 0.5f;
const int PICKUP_SIDE_GAP = 10;
const int PICKUP_REST_GAP = 20;

float ReadTuning(const char* key)
{
    return getConfigValue<float>(key, GARBAGE_BOSS_TUNING_TABLE);
}

void ReadGarbageBossTuning()
{
    CGarbageTruckBoss::JUMP_SPEED_Y = ReadTuning("JUMP_SPEED_Y");
    CGarbageTruckBoss::POSITION_ADJUST_Y = ReadTuning("POSITION_ADJUST_Y");
    CGarbageTruckBoss::STITHY_INIT_SPEED_X = ReadTuning("STITHY_INIT_SPEED_X");
    CGarbageTruckBoss::STITHY_INIT_SPEED_Y = ReadTuning("STITHY_INIT_SPEED_Y");
    CGarbageTruckBoss::STITHY_INIT_POS_ADJUST_Y = ReadTuning("STITHY_INIT_POS_ADJUST_Y");
    CGarbageTruckBoss::STITHY_BROKEN_SPEED_X = ReadTuning("STITHY_BROKEN_SPEED_X");
    CGarbageTruckBoss::STITHY_BROKEN_SPEED_Y = ReadTuning("STITHY_BROKEN_SPEED_Y");
    CGarbageTruckBoss::TRUMP_BROKEN_SPEED_X = ReadTuning("TRUMP_BROKEN_SPEED_X");
    CGarbageTruckBoss::TRUMP_BROKEN_SPEED_Y = ReadTuning("TRUMP_BROKEN_SPEED_Y");
    CGarbageTruckBoss::TRUCK_RUN_SPEED = ReadTuning("TRUCK_RUN_SPEED");
    CGarbageTruckBoss::G_ACCELERATE = getConfigValue<float>("WORM_G", "wormcfg01");
}

IDynamicPickups* LevelPickups()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetDynamicPickups() : nullptr;
}

bool IsGunRunningLow(const CWeaponInfo& weapons)
{
    return weapons.m_ammo[WORM_ATTACK_SHOOT] <= LOW_ROUNDS;
}

} // namespace

CGarbageTruckBoss::CGarbageTruckBoss()
    : m_attachActor(nullptr), m_bHasAttachActor(false), m_hpBase(0), m_bNeverStamped(true), m_stateTime(0),
      m_gunBonusIndex(-1), m_leftEnd(0.0f), m_rightEnd(0.0f)
{
    m_classId = CLASS_ID;
    CGarbageTruckBoss::Init();
}

CGarbageTruckBoss::~CGarbageTruckBoss()
{
    CGarbageTruckBoss::Release();
}

CGarbageTruckBoss* CGarbageTruckBoss::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CGarbageTruckBoss>(machine, TQ_MESSAGE_TAG_GARBAGE_TRUCK, __FILE__, __LINE__,
                                                  __PRETTY_FUNCTION__);
}

CGarbageTruckBoss* CGarbageTruckBoss::BossOf(CStateMachine* machine)
{
    if (!dynamic_cast<CActor*>(machine))
        __assert_fail("pBoss", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    return CastPointer(machine);
}

bool CGarbageTruckBoss::Init()
{
    m_type = TQ_MESSAGE_TAG_GARBAGE_TRUCK;
    m_playing = true;
    // A repeated Init keeps the junk it has; taking another from the pool would lose the first one
    // unreleased.
    if (!m_attachActor) {
        m_attachActor = CAttachActorManager::GetSingleton()->CreateAttachActor();
        m_attachActor->m_owner = this;
        m_attachActor->m_bounce = JUNK_BOUNCE;
    }
    RefreshLua();
    // This has to follow RefreshLua, which sets GARBAGE_BOSS_HP_MAX. The cast drops a fraction, so
    // 120.7 gives 120 HP.
    m_maxHP = static_cast<int>(GARBAGE_BOSS_HP_MAX);
    SetHP(m_maxHP);
    m_hpBase = m_maxHP;
    m_gunBonusIndex = -1;
    return true;
}

bool CGarbageTruckBoss::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // A truck that cannot show its wreck would wait for it for ever.
    if (GetNumAnimations() <= ANIM_WRECK) {
        vuz::os::Printer::log("Garbage truck refused: its sprite lacks an animation of the fight.", vuz::ELL_ERROR);
        return false;
    }
    // The junk is built from the truck's own record. Until m_bHasAttachActor is set here, Update,
    // Draw and the two junk helpers below leave the junk alone.
    if (m_attachActor) {
        if (!m_attachActor->Init(record))
            return false;
        m_attachActor->InitActorColBox();
        m_bHasAttachActor = true;
    }
    m_leftEnd = static_cast<float>(m_params[RECORD_LEFT_END]);
    m_rightEnd = static_cast<float>(m_params[RECORD_RIGHT_END]);
    return true;
}

bool CGarbageTruckBoss::Release()
{
    // Release may run twice, once by a caller and again from the destructor; the pointer cleared
    // below ends the second run here.
    if (!m_attachActor)
        return true;
    // Out of the physics before the pool takes the junk back, so that no returned actor is still
    // registered there.
    if (m_attachActor->m_bActive)
        if (Physics* physics = Physics::Instance())
            physics->RemoveActor(m_attachActor);
    // The pool may have gone first at exit; it deleted the actor then.
    if (CAttachActorManager* pool = CAttachActorManager::Instance())
        pool->ReleaseAttachActor(m_attachActor);
    m_attachActor = nullptr;
    m_bHasAttachActor = false;
    return true;
}

void CGarbageTruckBoss::RefreshLua()
{
    // Without the scripts the compiled-in values stay.
    if (!L)
        return;
    const IActorLevel* level = IActorLevel::Current();
    // The phase limits depend on the difficulty and are read at every call: a BOSS_STAMP_HP of 80
    // with a factor of 0.5 becomes 40.
    const float factor =
        getConfigValue<float>(GetDifficultyName(level ? level->GetDifficulty() : 0), "maxhp_reduce_percent");
    GARBAGE_BOSS_HP_MAX = GetMaxHPFromLua<float>("GARBAGE_TRUCK");
    BOSS_STAMP_HP = ReadTuning("BOSS_STAMP_HP") * factor;
    BOSS_JUMP_HP = ReadTuning("BOSS_JUMP_HP") * factor;
    BOSS_RUN_HP = ReadTuning("BOSS_RUN_HP") * factor;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadGarbageBossTuning);
}

void CGarbageTruckBoss::Activate()
{
    CActor::Activate();
    SetA(0.0f, G_ACCELERATE);
    ChangeState(CGarbageTruckManIdle::GetSingletonPtr());
    PrepareGunBonus();
}

// A restart empties the level's dynamic pickups: the handle then names
// nothing and a new record is made. Otherwise the record is reused, so that
// activations do not pile up pickups.
void CGarbageTruckBoss::PrepareGunBonus()
{
    IDynamicPickups* pickups = LevelPickups();
    if (!pickups)
        return;
    const int x = static_cast<int>(m_pos.X);
    const int y = static_cast<int>(m_pos.Y);
    int oldX = 0;
    int oldY = 0;
    bool available = false;
    if (m_gunBonusIndex != -1 && pickups->ReadDynamicPickup(m_gunBonusIndex, oldX, oldY, available)) {
        pickups->SetDynamicPickupPosition(m_gunBonusIndex, x, y);
        pickups->SetDynamicPickupAvailable(m_gunBonusIndex, false);
        return;
    }
    m_gunBonusIndex = pickups->AddDynamicPickup(GUN_PICKUP_KIND, x, y, false);
}

void CGarbageTruckBoss::ResetActorState()
{
    ChangeState(CGarbageTruckManIdle::GetSingletonPtr());
}

void CGarbageTruckBoss::Update()
{
    if (m_bHasAttachActor && m_attachActor->m_bActive)
        m_attachActor->Update();
    CActor::Update();
    // Asked after the update, in which the truck may have been deactivated.
    if (m_bActive)
        UpateGunBonus();
}

void CGarbageTruckBoss::Draw()
{
    if (m_bHasAttachActor)
        m_attachActor->Draw();
    CActor::Draw();
}

void CGarbageTruckBoss::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    CActorState* state = dynamic_cast<CActorState*>(m_currentState);
    if (!other || !point || (state && state->CheckCollision(this, other, point)))
        return;
    // Only level ground holds the truck: shapes of actors have an owner.
    const ShapeProperties* shape = static_cast<const ShapeProperties*>(other->GetUserData());
    const float s = point->separation;
    if (s == 0.0f || (shape && shape->m_owner))
        return;
    // Walls stop the truck; floors only hold it up.
    const b2Vec2 n = point->normal;
    // A floor's normal (0, -1) lies below -0.5 and holds the truck; a side wall (1, 0) and a
    // ceiling (0, 1) both count as walls. A 45 degree slope, with n.y near -0.71, is still a
    // floor.
    const bool wall = n.y >= -0.5f;
    if (wall)
        ResetVX();
    ResetVY();
    // Separation is negative on overlap: -3 with the normal (0, -1) lifts the truck by 3. The
    // sideways part is used for walls alone, so that a sloping floor does not push the truck
    // along.
    SetPosition(m_pos.X - (wall ? s * n.x : 0.0f), m_pos.Y - s * n.y, 0.0f);
}

void CGarbageTruckBoss::Reset()
{
    CActor::Reset();
    m_bNeverStamped = true;
    m_stateTime = 0;
}

bool CGarbageTruckBoss::IsCollisionWithHero(CActor* hero)
{
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CGarbageTruckBoss::IsTouchingAnyHero()
{
    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i)
        if (IsCollisionWithHero(level->GetMainPlayer(i)))
            return true;
    return false;
}

CActor* CGarbageTruckBoss::GetNearestHero()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr;
}

void CGarbageTruckBoss::FaceHero()
{
    // The flag is true when the hero is on the left: a hero at x 200 and a truck at 500 give true.
    // The junk's launch and the shot test in CheckAttack use the same sense.
    if (CActor* hero = GetNearestHero())
        SetFace2(hero->m_pos.X < m_pos.X);
}

int CGarbageTruckBoss::Threshold(float phaseHP)
{
    // A max HP of 0 from the tuning must not divide by zero.
    const int divisor = std::max(1, m_maxHP);
    // Scales a phase's HP from m_maxHP to m_hpBase: a base of 50, a phase HP of 80 and a maximum
    // of 100 give 40.
    return static_cast<int>(static_cast<float>(m_hpBase) * phaseHP / static_cast<float>(divisor));
}

// Keeps the junk's active flag and its place in the physics in step. Release counts on that,
// taking the junk out of the physics just when it is active.
void CGarbageTruckBoss::ActivateAttachActor(bool on)
{
    if (!m_bHasAttachActor)
        return;
    Physics* physics = Physics::Instance();
    if (on) {
        m_attachActor->Activate();
        if (physics)
            physics->AddActor(m_attachActor);
    } else {
        m_attachActor->InActivate();
        if (physics)
            physics->RemoveActor(m_attachActor);
    }
}

void CGarbageTruckBoss::ChangeAttachActorState(CState* state)
{
    if (m_bHasAttachActor)
        m_attachActor->ChangeState(state);
}

bool CGarbageTruckBoss::CheckAttack()
{
    if (!HasAttacker())
        return false;
    // Just the first attacker in the list counts. True tells the caller that a hit was there, not
    // that it cost HP: a shot off the back returns true with the health unchanged.
    const AttackerInfo info = GetAttackerInfo(0);
    const CState* state = GetCurrentState();
    if (info.kind == WORM_ATTACK_WHIP &&
        (state == CGarbageTruckManIdle::GetSingletonPtr() || state == CGarbageTruckManStamp::GetSingletonPtr())) {
        // Lifted off the ground before the jump: a ground contact would make CheckCollision zero
        // the upward speed. The whip's damage is still taken further down.
        SetPosition(m_pos.X, m_pos.Y - POSITION_ADJUST_Y, 0.0f);
        SetV(0.0f, JUMP_SPEED_Y);
        ShakeCamera();
    } else if (info.kind == WORM_ATTACK_SHOOT) {
        // Shots into the driving truck's back bounce off.
        const bool fromBehind =
            info.attacker && IsFace2Right() != (m_pos.X > info.attacker->m_pos.X);
        // With the flag true the truck looks left: from x 500 a shooter at 200 is in front, one at
        // 800 behind. A shot without a known attacker counts as from the front.
        if (state == CGarbageTruckRun::GetSingletonPtr() && fromBehind) {
            playSound("SFX/PYOONG", false, true, false, 0);
            return true;
        }
        playSound(METAL_SOUNDS[Math::Rand() % METAL_SOUND_COUNT], true, false, false, 0);
    }
    SetHP(GetHP() - info.damage);
    return true;
}

void CGarbageTruckBoss::UpateGunBonus()
{
    IDynamicPickups* pickups = LevelPickups();
    int x = 0;
    int y = 0;
    bool available = false;
    if (m_gunBonusIndex == -1 || !pickups || !pickups->ReadDynamicPickup(m_gunBonusIndex, x, y, available))
        return;
    // At rest, the pickup waits to be taken; only a hidden or a falling one needs the work below.
    if (available && GUN_BONUS_FALLING_SPEED == 0.0f)
        return;
    const vuz::core::rect<int> box = pickups->GetPickupBox(GUN_PICKUP_KIND);
    const int w = box.getWidth();
    const int h = box.getHeight();

    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        const CWormBase* hero = dynamic_cast<const CWormBase*>(level->GetMainPlayer(i));
        if (!hero)
            continue;
        // One hero with the refill ends the search for all, so no new drop starts in this update.
        if (hero->m_weaponInfo.m_bBonusRefill)
            break;
        // The speed test keeps a pickup already in the air from being sent back to the top by
        // every update.
        if (IsGunRunningLow(hero->m_weaponInfo) && GUN_BONUS_FALLING_SPEED == 0.0f) {
            // On the hero's side of the truck: with a truck box 120 wide and a pickup 40 wide,
            // side is 60 + 40 + 10 = 110, so a truck at x 500 puts it at 390 or 610.
            const int halfWidth = GetActorColBox().getWidth() / 2;
            const float side = static_cast<float>(halfWidth + w + PICKUP_SIDE_GAP);
            x = static_cast<int>(hero->m_pos.X < m_pos.X ? m_pos.X - side : m_pos.X + side);
            y = static_cast<int>(m_pos.Y - static_cast<float>(h) -
                                 PICKUP_DROP_SCREENS * static_cast<float>(SCREEN_HEIGHT));
            pickups->SetDynamicPickupAvailable(m_gunBonusIndex, true);
            GUN_BONUS_FALLING_SPEED = PICKUP_FIRST_SPEED;
            break;
        }
    }

    // Taken from the truck's present height, so the mark moves with it while the pickup falls.
    // With the truck at y 400 and a pickup 30 high it is 350.
    const float rest = m_pos.Y - static_cast<float>(h + PICKUP_REST_GAP);
    if (static_cast<float>(y) < rest) {
        // One step of the fall: 1 px/ms over 33 ms is 33 px. It may overshoot, from 340 to 373
        // with the rest at 350; the next update then sets it to 350. The speed grows by update and
        // not by time.
        y = static_cast<int>(static_cast<float>(y) + GUN_BONUS_FALLING_SPEED * FrameInterval());
        GUN_BONUS_FALLING_SPEED += PICKUP_SPEED_STEP;
    } else {
        y = static_cast<int>(rest);
        GUN_BONUS_FALLING_SPEED = 0.0f;
    }
    pickups->SetDynamicPickupPosition(m_gunBonusIndex, x, y);
}

void CGarbageTruckBoss::ShakeCamera()
{
    if (IActorLevel* level = IActorLevel::Current())
        level->ShakeCamera(IActorLevel::SHORT_SHAKE);
}

float CGarbageTruckBoss::FrameInterval()
{
    return static_cast<float>(FrameIntervalTime());
}

bool CGarbageTruckBoss::IsOnLastAFrame() const
{
    // Frames count from 0: an animation of 6 ends on frame 5. No sprite or no animation gives
    // false, and the junk's next throw then waits.
    return m_pSprite && m_curAnim >= 0 && m_pSprite->GetNumberOfAFrames(m_curAnim) - 1 == m_curAFrame;
}
