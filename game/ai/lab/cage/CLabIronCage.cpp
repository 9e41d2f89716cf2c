/*
 * Moves a lift along a line and keeps track of who is inside. Each Update either offers places
 * through LockWithHero or, once IsAllHeroLocked holds, runs Ride. Offers and answers are messages:
 * Post sends them, and ReceiveMsg alone sets a flag in m_lockState to 1. Ride waits out the rest
 * of the current segment on m_moveTime, then asks GetNextPosition for the step, which also
 * advances m_segment at corners.
 */
#include "ai/lab/cage/CLabIronCage.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LineWalk.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/lab/LabTuning.h"
#include "ai/lab/volt/CVolt.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <cmath>

float IRON_CAGE_MOVE_SPEED = 80.0f;
float IRON_CAGE_PAUSE_TIME = 1000.0f;
float IRON_CAGE_EVENT_TIME = 15000.0f;

const float CLabIronCage::SECOND_SEGMENT_SPEED = 120.0f;
const float CLabIronCage::JOLT = 5.0f;

namespace {

const char* const RATTLE_SOUND = "SFX/CAGE";
// The two long rests come before these segments.
const int EVENT_SEGMENTS[] = {2, 12};
// Less than this much sideways is no sideways move, px.
const float STILL_X = 0.01f;

void ReadCageTuning()
{
    IRON_CAGE_MOVE_SPEED = getConfigValue<float>("IRON_CAGE_MOVE_SPEED", LAB_TUNING_TABLE);
    IRON_CAGE_PAUSE_TIME = getConfigValue<float>("IRON_CAGE_PAUSE_TIME", LAB_TUNING_TABLE);
    IRON_CAGE_EVENT_TIME = getConfigValue<float>("IRON_CAGE_EVENT_TIME", LAB_TUNING_TABLE);
}

int MainPlayerCount()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayerCount() : 0;
}

} // namespace

CLabIronCage::CLabIronCage() : m_moveTime(0), m_shakeOffsetY(0.0f), m_segment(0)
{
    m_classId = CLASS_ID;
    for (float& speed : m_segmentSpeed)
        speed = 0.0f;
    for (float& wait : m_segmentWait)
        wait = 0.0f;
    CLabIronCage::Init();
}

CLabIronCage::~CLabIronCage()
{
    CLabIronCage::Release();
}

bool CLabIronCage::Init()
{
    m_type = TQ_MESSAGE_TAG_IRON_CAGE;
    // Comes before the arrays are filled, so that they take the tuned values. A later RefreshLua
    // alone leaves the arrays as they are.
    RefreshLua();
    m_autoAimMask = 0;
    for (float& speed : m_segmentSpeed)
        speed = IRON_CAGE_MOVE_SPEED;
    // Set after the loop, which would otherwise overwrite it; the same holds for the special waits
    // below.
    m_segmentSpeed[1] = SECOND_SEGMENT_SPEED;
    for (float& wait : m_segmentWait)
        wait = IRON_CAGE_PAUSE_TIME;
    // The ride starts without a rest.
    m_segmentWait[0] = 0.0f;
    for (int segment : EVENT_SEGMENTS)
        m_segmentWait[segment] = IRON_CAGE_EVENT_TIME;
    return true;
}

void CLabIronCage::RefreshLua()
{
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadCageTuning);
}

void CLabIronCage::Reset()
{
    CActor::Reset();
    // Emptied first so that SizeLockState treats every flag as new and zeroes it; otherwise the
    // old flags would survive the reset.
    m_lockState.set_used(0);
    SizeLockState();
    m_moveTime = 0;
    m_segment = 0;
}

void CLabIronCage::Activate()
{
    CActor::Activate();
    SetA(0.0f, 0.0f);
    SetV(0.0f, 0.0f);
    // Paired with LeaveLines in InActivate.
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics())
        lines->RideLines(this);
    SizeLockState();
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CLabIronCage::InActivate()
{
    CActor::InActivate();
    if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics())
        lines->LeaveLines(this);
}

void CLabIronCage::SizeLockState()
{
    const vuz::u32 kept = m_lockState.size();
    const int players = MainPlayerCount();
    m_lockState.set_used(static_cast<vuz::u32>(players > 0 ? players : 0));
    // Only the added flags are cleared. Growing from one player to three zeroes flags 1 and 2 and
    // leaves flag 0, so a hero already riding stays counted.
    for (vuz::u32 i = kept; i < m_lockState.size(); ++i)
        m_lockState[i] = 0;
}

void CLabIronCage::Update()
{
    // Comes first so that a hero who died inside has lost his flag by the time he lives again; he
    // then counts as outside and the cage waits for him.
    UpdateLockState();
    if (IsAllHeroLocked())
        Ride(FrameIntervalTime());
    else
        LockWithHero();
    CActor::Update();
}

// A jolt falls only in the frame that crosses a multiple of JOLT_PERIOD. From 140 ms a 20 ms frame
// goes from period 0 to 1: the offset is -5 and the result true. From 290 ms it goes from 1 to 2:
// the offset is +5 and the result false. So the rattle is due at every second jolt.
bool CLabIronCage::AdvanceTimer(unsigned dt)
{
    const unsigned before = m_moveTime / JOLT_PERIOD;
    m_moveTime += dt;
    if (before == m_moveTime / JOLT_PERIOD) {
        m_shakeOffsetY = 0.0f;
        return false;
    }
    const bool even = before % 2 == 0;
    m_shakeOffsetY = even ? -JOLT : JOLT;
    return even;
}

void CLabIronCage::Ride(unsigned dt)
{
    const bool rattle = AdvanceTimer(dt);
    // The timer also runs during the rest, but returning here keeps both the jolt and the sound
    // from taking effect.
    if (static_cast<float>(m_moveTime) < m_segmentWait[m_segment])
        return;
    vuz::core::position2df pos;
    if (GetNextPosition(pos)) {
        if (rattle)
            if (CSoundManager* sounds = CSoundManager::GetSingleton())
                sounds->PlaySound(RATTLE_SOUND, 0, true);
        SetPosition(pos.X, pos.Y, 0.0f);
        return;
    }
    // Kept: the flags stay set, so this repeats every frame until the reset.
    const IActorLevel* level = IActorLevel::Current();
    // The level needs no check of its own: without one MainPlayerCount returns 0 and the loop does
    // not run.
    for (int i = 0; i < MainPlayerCount(); ++i) {
        Post(level->GetMainPlayer(i), SUB_LEAVE);
        EnableAllVolt(true);
    }
}

bool CLabIronCage::GetNextPosition(vuz::core::position2df& pos)
{
    // At 80 px/s a 16 ms frame gives 80 * 16 / 1000 = 1.28 px.
    const float distance = m_segmentSpeed[m_segment] * static_cast<float>(FrameIntervalTime()) / 1000.0f;
    bool corner = false;
    const bool moved = NextLinePosition(this, distance, false, pos, &corner);
    if (corner) {
        // Stops at 14, the last index of m_segmentSpeed; any further corner keeps that segment's
        // speed and rest.
        if (m_segment < LAST_SEGMENT)
            ++m_segment;
        // Starts the rest that belongs to the new segment, since Ride compares this timer with the
        // wait of the index just advanced.
        m_moveTime = 0;
    }
    // It jolts only while it moves sideways.
    if (moved && std::fabs(pos.X - m_pos.X) > STILL_X)
        pos.Y += m_shakeOffsetY;
    return moved;
}

bool CLabIronCage::CanEnterCage(CActor* hero)
{
    return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CLabIronCage::LockWithHero()
{
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; i < MainPlayerCount() && i < static_cast<int>(m_lockState.size()); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // The offer sets no flag. It is repeated each frame while the hero touches the cage, until
        // his answer reaches ReceiveMsg.
        if (m_lockState[i] == 0 && CanEnterCage(hero))
            Post(hero, SUB_OFFER);
    }
}

bool CLabIronCage::IsAllHeroLocked()
{
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; i < MainPlayerCount(); ++i) {
        if (!level->IsMainPlayerAlive(i))
            continue;
        // A living hero who has no flag yet counts as outside, which holds the cage back.
        if (i >= static_cast<int>(m_lockState.size()) || m_lockState[i] == 0)
            return false;
    }
    return true;
}

void CLabIronCage::UpdateLockState()
{
    const IActorLevel* level = IActorLevel::Current();
    // Nobody is waiting to come back when the living and the finished players make up the total.
    // With two players, one alive and one game over give 2 and nothing changes; one alive and one
    // waiting give 1, and the waiting one's flag is cleared.
    if (!level || level->GetMainPlayerAliveCount() + level->GetMainPlayerGameOverCount() >= MainPlayerCount())
        return;
    for (int i = 0; i < MainPlayerCount() && i < static_cast<int>(m_lockState.size()); ++i)
        if (!level->IsMainPlayerAlive(i) && !level->IsMainPlayerGameOver(i))
            m_lockState[i] = 0;
}

void CLabIronCage::EnableAllVolt(bool on)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (vuz::u32 i = 0; i < actors.size(); ++i) {
        CVolt* volt = actors[i] && actors[i]->m_classId == CVolt::CLASS_ID ? dynamic_cast<CVolt*>(actors[i]) : nullptr;
        if (volt)
            volt->SetStimulateState(on);
    }
}

void CLabIronCage::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level || !pack.sender)
        return;
    int index = -1;
    for (int i = 0; i < level->GetMainPlayerCount() && index < 0; ++i)
        if (static_cast<void*>(level->GetMainPlayer(i)) == pack.sender)
            index = i;
    if (index < 0)
        return;
    // A player may have joined since the flags were sized. His index is below the player count, so
    // resizing brings it into range.
    if (index >= static_cast<int>(m_lockState.size()))
        SizeLockState();
    // Any other answer marks the hero as outside again.
    m_lockState[index] = pack.sub == SUB_RIDING ? 1 : 0;
    if (m_lockState[index] == 1 && IsAllHeroLocked())
        EnableAllVolt(false);
}

void CLabIronCage::Post(CActor* hero, int sub)
{
    if (!hero)
        return;
    // Sent as a CActor pointer; ReceiveMsg likewise identifies a sender by comparing its address
    // with that of a CActor.
    TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_IRON_CAGE, sub, 0, 0, static_cast<CActor*>(this)};
    hero->ReceiveMsg(pack);
}
