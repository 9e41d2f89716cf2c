/*
 * Holds the dog in place, facing its target, and decides what it does next. The hurt and bite
 * checks are also called by CDogHopping and CDogRunning, so a change to either reaches all three
 * states. Run and hop divide the cases between them: the run check gives up when IfChangeToHop
 * finds a hero in reach, the hop check when it does not.
 */
#include "ai/junkyard/dog/CDogWaiting.h"

#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogBiting.h"
#include "ai/junkyard/dog/CDogHopping.h"
#include "ai/junkyard/dog/CDogHurt.h"
#include "ai/junkyard/dog/CDogRunning.h"
#include "utility/Math.h"

namespace {

// After a hurt the dog waits this long before it runs again, ms.
const unsigned RUN_DELAY_AFTER_HURT = 500;

} // namespace

bool CDogWaiting::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToHurt);
    m_checkFuncs.push_back(ChangeFunctionToBite);
    m_checkFuncs.push_back(ChangeFunctionToRun);
    m_checkFuncs.push_back(ChangeFunctionToHop);
    return true;
}

void CDogWaiting::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->SetAnimation(CDog::ANIM_WAIT, -1, true);
    dog->SetV(0.0f, dog->GetV().Y);
    float targetX = dog->m_pos.X;
    dog->GetTargetX(targetX);
    dog->SetFace2(!(dog->m_pos.X < targetX));
}

CState* CDogWaiting::ChangeFunctionToHurt(CStateMachine* machine)
{
    return CDog::CastPointer(machine)->HasAttacker() ? CDogHurt::GetSingletonPtr() : nullptr;
}

CState* CDogWaiting::ChangeFunctionToBite(CStateMachine* machine)
{
    return CDog::CastPointer(machine)->IfChangeToBite() ? CDogBiting::GetSingletonPtr() : nullptr;
}

CState* CDogWaiting::ChangeFunctionToRun(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    // With a hurt that ended at 1000 ms, the run is still blocked at 1499, since 499 is under 500,
    // and no longer at 1500. The target is tested for null before its distance is taken.
    if (dog->Now() - dog->m_waitStartTime < RUN_DELAY_AFTER_HURT || dog->IfOutOfRegion() || dog->IfChangeToHop() ||
        !CDog::GetHero(dog->m_target))
        return nullptr;
    const bool near = dog->CalcDisWithHeroX(dog->m_target) <= static_cast<float>(DOG_DISTANCE_START_TO_RUN_X) &&
                      dog->CalcDisWithHeroY(dog->m_target) <= static_cast<float>(DOG_DISTANCE_START_TO_RUN_Y);
    return near ? CDogRunning::GetSingletonPtr() : nullptr;
}

CState* CDogWaiting::ChangeFunctionToHop(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    if (!dog->IfChangeToHop())
        return nullptr;
    // The delay after a hurt is not tested on this path, so a draw of 0 inside the region can
    // start a run sooner. Outside it, the region check in CDogRunning would send the dog back to
    // waiting, hence the hop.
    if (Math::Rand() % 3 != 0 || dog->IfOutOfRegion())
        return CDogHopping::GetSingletonPtr();
    return CDogRunning::GetSingletonPtr();
}
