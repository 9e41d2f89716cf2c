/*
 * Drives the truck back and forth at a constant speed by setting its velocity and turning it at
 * either end. Enter resumes travel from the current facing, and Update corrects the direction
 * before the base class update runs. Init registers two checks that can end the run: one is
 * borrowed from the man's idle state, the other depends on HP.
 */
#include "ai/junkyard/truck/CGarbageTruckRun.h"

#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/truck/CGarbageTruckDie.h"
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"

#include <cmath>

namespace {

// Slower than this, px/s, the truck counts as standing.
const float STANDING_SPEED = 0.1f;

void Drive(CGarbageTruckBoss* boss, float vx)
{
    boss->SetV(vx, 0.0f);
    boss->SetFace2(vx < 0.0f);
}

} // namespace

bool CGarbageTruckRun::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToShake);
    m_checkFuncs.push_back(ChangeFunctionToDie);
    return true;
}

void CGarbageTruckRun::Enter(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    boss->SetAnimation(CGarbageTruckBoss::ANIM_TRUCK_DRIVE, -1, true);
    const float speed = CGarbageTruckBoss::TRUCK_RUN_SPEED;
    // Drive sets the facing flag for leftward travel, so a truck facing right needs a negative
    // speed to keep its direction.
    Drive(boss, boss->IsFace2Right() ? -speed : speed);
}

void CGarbageTruckRun::Update(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::BossOf(machine);
    const float x = boss->m_pos.X;
    if (x <= boss->m_leftEnd || x >= boss->m_rightEnd || std::fabs(boss->GetV().X) < STANDING_SPEED) {
        const float speed = CGarbageTruckBoss::TRUCK_RUN_SPEED;
        // With ends at 100 and 500, x = 95 is nearer the left end, so the truck goes right; equal
        // distances send it left.
        Drive(boss, std::fabs(x - boss->m_leftEnd) < std::fabs(x - boss->m_rightEnd) ? speed : -speed);
    }
    CActorState::Update(machine);
}

CState* CGarbageTruckRun::ChangeFunctionToShake(CStateMachine* machine)
{
    return CGarbageTruckManIdle::ChangeFunctionToShake(machine);
}

CState* CGarbageTruckRun::ChangeFunctionToDie(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    // Called before HP is read and even while m_playing is false, when death is held back.
    boss->CheckAttack();
    if (!boss->m_playing)
        return nullptr;
    return boss->GetHP() <= 0 ? CGarbageTruckDie::GetSingletonPtr() : nullptr;
}
