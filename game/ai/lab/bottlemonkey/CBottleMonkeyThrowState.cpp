/*
 * Keeps the monkey in place, turned towards its target, and releases a bottle whenever the clock
 * fills. Entering leaves m_lineEnd alone, because ChangeToPursue still needs to know which end
 * stopped the last run.
 */
#include "ai/lab/bottlemonkey/CBottleMonkeyThrowState.h"

#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyStaticFunc.h"
#include "common/runtime/Root.h"

bool CBottleMonkeyThrowState::Init()
{
    m_checkFuncs = {CBottleMonkeyStaticFunc::ChangeToHurt, CBottleMonkeyStaticFunc::ChangeToPursue};
    return true;
}

void CBottleMonkeyThrowState::Enter(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    monkey->SetAnimation(CBottleMonkey::ANIM_THROW, -1, true);
    monkey->SetV(0.0f, 0.0f);
    if (!monkey->m_target)
        monkey->m_target = monkey->NearestHero();
    monkey->FaceTarget();
    // The first bottle comes a full interval after entering.
    monkey->m_throwClock = 0;
}

void CBottleMonkeyThrowState::Update(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    monkey->FaceTarget();
    monkey->m_throwClock += FrameIntervalTime();
    if (static_cast<float>(monkey->m_throwClock) >= CBottleMonkey::THROW_INTERVAL_TIME) {
        monkey->ThrowBottle();
        // The excess is dropped: with 500 ms and 16 ms frames, a bottle leaves every 32 frames, or
        // 512 ms.
        monkey->m_throwClock = 0;
    }
    CActorState::Update(machine);
}
