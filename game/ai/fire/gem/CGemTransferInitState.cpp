/*
 * Drives a gem until heroes have stood on it long enough. Each frame Update takes one of two
 * paths: UpdateLift for lifts, UpdateCarrier for the sinking and transfer kinds, while a resting
 * gem takes neither. Both paths keep m_time as the count of unbroken standing. ChangeToRollMove
 * compares that count with the tuned times and picks the next state, while lifts spend theirs on
 * bTriggered, which they all share, and get no next state from it.
 */
#include "ai/fire/gem/CGemTransferInitState.h"

#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/gem/CGemTransferRollMoveState.h"
#include "ai/fire/gem/CGemTransferState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

// How much of a landing hero's fall the transfer gem takes, and how hard
// it springs back, px/s^2.
const float DIP_SHARE = 0.2f;
const float SPRING_BACK = -1000.0f;
// Below this the gem counts as at rest. A sprung gem has an acceleration of -1000, so a hero who
// stays on does not start the dip anew each frame.
const float STILL_ACCELERATION = 0.1f;
// ms a hero stands on a lift gem before every lift starts.
const unsigned LIFT_START_TIME = 199;

} // namespace

bool CGemTransferInitState::Init()
{
    m_checkFuncs.push_back(ChangeToRollMove);
    return true;
}

void CGemTransferInitState::Enter(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    gem->SetAnimation(gem->m_gemType == CGemTransfer::TYPE_LIFT ? CGemTransfer::ANIM_LIFT : CGemTransfer::ANIM_REST,
                      -1, true);
    if (gem->IsTransferKind()) {
        gem->m_carryRate = GEM_TRANSFER_INIT_V_RATE;
        // Also undoes what CGemTransferState switched on, when the gem comes back here with nobody
        // on it.
        gem->EnableAttachTrigger(false);
    } else if (gem->m_gemType == CGemTransfer::TYPE_SINKING) {
        gem->m_carryRate = GEM_ROLL_MOVE_INIT_V_RATE;
    }
}

void CGemTransferInitState::Update(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    if (gem->m_gemType == CGemTransfer::TYPE_LIFT)
        UpdateLift(machine);
    else if (gem->m_gemType != CGemTransfer::TYPE_RESTING)
        UpdateCarrier(machine);
    CActorState::Update(machine);
    gem->ClampHeight(true);
}

void CGemTransferInitState::UpdateCarrier(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    int standing = 0;
    bool someoneOff = false;
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // An absent or finished hero counts neither as standing nor as off, so with nobody in play
        // a sinking gem keeps the speed it has.
        if (!hero || level->IsMainPlayerGameOver(i))
            continue;
        if (!gem->IsCollisionWithWorm(hero, true)) {
            someoneOff = true;
            continue;
        }
        ++standing;
        if (gem->m_gemType == CGemTransfer::TYPE_SINKING)
            gem->SetV(0.0f, 0.0f);
        else if (std::fabs(gem->m_a.Y) < STILL_ACCELERATION) {
            // A hero falling at 500 px/s pushes the gem down at 100 px/s; the spring stops it
            // after 0.1 s, about 5 px lower.
            gem->SetV(0.0f, hero->m_v.Y * DIP_SHARE);
            gem->SetA(0.0f, SPRING_BACK);
        }
        if (IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero))
            player->MarkCarried();
    }
    if (standing > 0) {
        // Added once a frame, however many heroes stand.
        gem->m_time += FrameIntervalTime();
        return;
    }
    gem->m_time = 0;
    if (someoneOff && gem->m_gemType == CGemTransfer::TYPE_SINKING)
        gem->SetV(0.0f, GEM_ROLL_DOWN_SPEED);
}

void CGemTransferInitState::UpdateLift(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    bool standing = false;
    for (int i = 0; i < count && !standing; ++i)
        standing = gem->IsCollisionWithWorm(level->GetMainPlayer(i), true);
    if (!standing)
        gem->m_time = 0;
    else if (!CGemTransfer::bTriggered)
        gem->m_time += FrameIntervalTime();
    // At 16 ms a frame the 13th frame starts the lifts: 12 make 192, 13 make 208.
    if (gem->m_time > LIFT_START_TIME)
        CGemTransfer::bTriggered = true;
    if (!CGemTransfer::bTriggered)
        return;
    // Y grows downwards, so m_maxY is the low end. Between the ends the speed is left alone.
    if (gem->m_pos.Y >= static_cast<float>(gem->m_maxY))
        gem->SetV(0.0f, GEM_TRANSFER_UP_SPEED);
    else if (gem->m_pos.Y <= static_cast<float>(gem->m_minY))
        gem->SetV(0.0f, GEM_TRANSFER_DOWN_SPEED);
}

CState* CGemTransferInitState::ChangeToRollMove(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    if (gem->m_gemType == CGemTransfer::TYPE_SINKING && gem->m_time > static_cast<unsigned>(GEM_ROLL_TRIGGER_TIME))
        return CGemTransferRollMoveState::GetSingletonPtr();
    if (gem->IsTransferKind() && gem->m_time > static_cast<unsigned>(GEM_TRANSFER_TRIGGER_TIME))
        return CGemTransferState::GetSingletonPtr();
    return nullptr;
}
