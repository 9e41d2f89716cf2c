/*
 * Runs a monkey that belongs to one walkway line and owns a pool of bottles. Construction takes
 * the bottle template and reads health and tuning, Init(record) then sets up monkey and template,
 * and Activate locks the monkey to its line and starts the throwing state. From there the state
 * classes drive it through ThrowBottle, MoveAlongLine, NearestHero and FaceTarget. What one state
 * must leave for the next lives here, in m_target and m_lineEnd, because the states are singletons
 * shared by every monkey.
 */
#include "ai/lab/bottlemonkey/CBottleMonkey.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LineWalk.h"
#include "ai/framework/LuaTuning.h"
#include "ai/lab/LabTuning.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyRunAwayState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyThrowState.h"
#include "ai/lab/bottlemonkey/CThrowBottleState.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

// These values stand until ReadMonkeyTuning overwrites them, and they apply to all monkeys at
// once. Y grows downwards, so the negative RUNAWAY_VELOCITY_Y is a leap upwards.
float CBottleMonkey::ATTACK_DISTANCE = 150.0f;
float CBottleMonkey::PURSUE_DISTANCE = 400.0f;
float CBottleMonkey::PURSUE_VELOCITY = 600.0f;
float CBottleMonkey::HURT_BACK_VELOCITY = 400.0f;
float CBottleMonkey::RUNAWAY_VELOCITY_X = 600.0f;
float CBottleMonkey::RUNAWAY_VELOCITY_Y = -1500.0f;
float CBottleMonkey::THROW_INTERVAL_TIME = 500.0f;

namespace {

void ReadMonkeyTuning()
{
    CBottleMonkey::ATTACK_DISTANCE = getConfigValue<float>("ATTACK_DISTANCE", LAB_TUNING_TABLE);
    CBottleMonkey::PURSUE_DISTANCE = getConfigValue<float>("PURSUE_DISTANCE", LAB_TUNING_TABLE);
    CBottleMonkey::PURSUE_VELOCITY = getConfigValue<float>("PURSUE_VELOCITY", LAB_TUNING_TABLE);
    CBottleMonkey::HURT_BACK_VELOCITY = getConfigValue<float>("HURT_BACK_VELOCITY", LAB_TUNING_TABLE);
    CBottleMonkey::RUNAWAY_VELOCITY_X = getConfigValue<float>("RUNAWAY_VELOCITY_X", LAB_TUNING_TABLE);
    CBottleMonkey::RUNAWAY_VELOCITY_Y = getConfigValue<float>("RUNAWAY_VELOCITY_Y", LAB_TUNING_TABLE);
    CBottleMonkey::THROW_INTERVAL_TIME = getConfigValue<float>("THROW_INTERVAL_TIME", LAB_TUNING_TABLE);
}

} // namespace

CBottleMonkey::CBottleMonkey() : m_bottles(true), m_lineEnd(LINE_END_NONE), m_throwClock(0), m_target(nullptr)
{
    m_classId = CLASS_ID;
    CBottleMonkey::Init();
}

CBottleMonkey::~CBottleMonkey()
{
    CBottleMonkey::Release();
}

// The casts are unchecked: the machine must really be a CBottleMonkey. Its bottles are
// CAttachActors and must not come through here.
CBottleMonkey* CBottleMonkey::CastPointer(CStateMachine* machine)
{
    return static_cast<CBottleMonkey*>(static_cast<CActor*>(machine));
}

bool CBottleMonkey::Init()
{
    m_visible = true;
    // No hero weapon aims at or hits a bottle.
    m_bottles.TakeTemplate(this, 0);
    RefreshLua();
    return true;
}

bool CBottleMonkey::Release()
{
    m_bottles.Release();
    return true;
}

void CBottleMonkey::RefreshLua()
{
    // Without a Lua state, health and tuning stay as they are.
    if (!L)
        return;
    m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("BOTTELE_MONKEY"));
    m_hp = m_maxHP;
    // The flag is static, so one serves all monkeys, while health is read again and refilled on
    // each call.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadMonkeyTuning);
}

bool CBottleMonkey::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // The template was taken in the constructor, through the Init without parameters, so it can be
    // prepared here.
    CAttachActor* bottle = BottleTemplate();
    return bottle && bottle->Init(record);
}

void CBottleMonkey::Draw()
{
    m_bottles.DrawAll();
    CActor::Draw();
}

void CBottleMonkey::Update()
{
    m_bottles.UpdateAll();
    CActor::Update();
}

void CBottleMonkey::Activate()
{
    CActor::Activate();
    // Cleared before the change of state below, so that the throwing state picks a fresh target
    // when it is entered.
    m_target = nullptr;
    m_lineEnd = LINE_END_NONE;
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics()) {
        // Its feet stand on the walkway, and a box that only meets a line
        // along its edge does not lock: a pixel lower for the lock.
        const vuz::core::vector2df at(m_pos.X, m_pos.Y);
        SetPosition(at.X, at.Y + 1.0f, 0.0f);
        lines->AddActor(this, true, true);
        lines->LockActorToLine(this);
        SetPosition(at.X, at.Y, 0.0f);
    }
    ChangeState(CBottleMonkeyThrowState::GetSingletonPtr());
}

void CBottleMonkey::InActivate()
{
    // Only a monkey that leaves play while running away is marked removed; CheckInActivate then
    // reports it out of play wherever the camera is.
    if (GetCurrentState() == CBottleMonkeyRunAwayState::GetSingletonPtr())
        m_bRemoved = true;
    CActor::InActivate();
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics())
        lines->LeaveLines(this);
}

bool CBottleMonkey::CheckInActivate(float cx, float cy)
{
    // A bottle leaves play only when its state deactivates it.
    m_bottles.Upkeep(cx, cy, AttachCloneList::UPKEEP_ONLY_INACTIVE);
    if (m_bRemoved)
        return true;
    // The area is widened by a whole camera width on both sides, so a monkey somewhat out of view
    // stays in play.
    const vuz::core::rect<float> margins(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT - static_cast<float>(CAMERA_WIDTH),
                                         ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP,
                                         static_cast<float>(CAMERA_WIDTH) + ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT,
                                         ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
    return !CheckIsInArea(GetActorColBoxInWorld(), cx, cy, margins);
}

void CBottleMonkey::ThrowBottle()
{
    m_bottles.Launch(vuz::core::vector2df(m_pos.X, m_pos.Y + BOTTLE_DROP), CThrowBottleState::GetSingletonPtr());
}

void CBottleMonkey::MoveAlongLine()
{
    // Speed is in px/s and the frame time in ms: 600 px/s over a 16 ms frame gives 9.6 px. The
    // sign of the speed also tells which end was reached.
    const float distance = m_v.X * static_cast<float>(FrameIntervalTime()) / 1000.0f;
    if (!moveAlongLine(this, distance))
        m_lineEnd = m_v.X > 0.0f ? LINE_END_RIGHT : LINE_END_LEFT;
}

CActor* CBottleMonkey::NearestHero()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr;
}

void CBottleMonkey::FaceTarget()
{
    // Without a target the monkey keeps its facing; at equal x the test is false, as for a target
    // on the left.
    if (m_target)
        SetFace2(m_pos.X < m_target->m_pos.X);
}
