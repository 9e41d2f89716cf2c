/*
 * Plays one volley, from the first throw to the hiding after it, on the clock m_time. Update takes
 * the frame's hit first, then sizes the volley by the HP left and launches the balls that are due,
 * so an injury can enlarge a volley already under way. The change function registered in Init
 * reads the same clock and volley size to tell when it is over.
 */
#include "ai/fire/snowman/CSnowManFire.h"

#include "ai/fire/snowman/CSnowMan.h"
#include "ai/fire/snowman/CSnowManDie.h"
#include "ai/fire/snowman/CSnowManHide.h"
#include "ai/framework/IActorLevel.h"
#include "common/sound/CSoundManager.h"

namespace {

// With made-up settings of 300 and 200 ms, balls 0, 1 and 2 are due at 300, 500 and 700 ms.
unsigned LaunchTime(int index)
{
    return static_cast<unsigned>(CSnowMan::SNOWMAN_FIRE_TIME + index * CSnowMan::FIRE_INTERVAL_TIME);
}

} // namespace

bool CSnowManFire::Init()
{
    m_checkFuncs.push_back(ChangeFunctionOfFire);
    return true;
}

void CSnowManFire::Enter(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->SetAnimation(CSnowMan::ANIM_FIRE, 1, true);
    const IActorLevel* level = IActorLevel::Current();
    if (CActor* hero = level ? level->GetNearestMainPlayer(snowman, NEAR_ORIENTATION_XY) : nullptr)
        snowman->SetFace2(snowman->m_pos.X > hero->m_pos.X);
    snowman->m_time = 0;
}

void CSnowManFire::Exit(CStateMachine*) {}

void CSnowManFire::Update(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->TakeHit();
    if (snowman->GetHP() > 0) {
        const int n = snowman->VolleySize();
        snowman->SetFireBallNum(n);
        snowman->m_time += CSnowMan::FrameInterval();
        for (int i = 0; i < n; ++i) {
            // A ball leaves on the first frame strictly past its time; the active test keeps one
            // in flight from being started again.
            if (snowman->IsFirBallActive(i) || LaunchTime(i) >= snowman->m_time)
                continue;
            snowman->ActivateFireBall(i);
            if (CSoundManager* sounds = CSoundManager::GetSingleton())
                sounds->PlaySound("SFX/FIRE", 0, true);
        }
    }
    snowman->TryToAttack();
    CActorState::Update(machine);
}

CState* CSnowManFire::ChangeFunctionOfFire(CStateMachine* machine)
{
    CSnowMan* snowman = static_cast<CSnowMan*>(machine);
    // Tested before m_bHit, so a whip hit that kills leads to dying and not to hiding.
    if (snowman->IsDead())
        return CSnowManDie::GetSingletonPtr();
    // The volley size used as an index gives the slot after the last ball: with 300 and 200 ms, a
    // volley of two ends past 700 ms, one interval after the second ball was due.
    if (LaunchTime(snowman->m_fireBallNum) < snowman->m_time || snowman->m_bHit) {
        if (snowman->m_fireBallNum > 0)
            if (CSoundManager* sounds = CSoundManager::GetSingleton())
                sounds->PlaySound("SFX/CACKLE2", 0, true);
        return CSnowManHide::GetSingletonPtr();
    }
    return nullptr;
}
