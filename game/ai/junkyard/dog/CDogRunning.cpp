/*
 * Chases the target in short stretches: Enter picks a direction and speed, and once the animation
 * passes a set step Update restarts it and aims afresh. The aim is m_target, which IfChangeToHop
 * can move to the nearest hero within reach, so that test also changes whom the dog follows. The
 * run ends in a hurt, a bite, a hop or a wait.
 */
#include "ai/junkyard/dog/CDogRunning.h"

#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogHopping.h"
#include "ai/junkyard/dog/CDogWaiting.h"
#include "utility/Math.h"

namespace {

// Past this step of the run the dog turns towards its target again.
const int RUN_TURN_AFRAME = 4;
// Past this step a hero in reach may make it hop.
const int RUN_HOP_AFRAME = 3;

} // namespace

bool CDogRunning::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToHurt);
    m_checkFuncs.push_back(ChangeFunctionToBite);
    m_checkFuncs.push_back(ChangeFunctionToHop);
    m_checkFuncs.push_back(ChangeFunctionToWait);
    return true;
}

void CDogRunning::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->SetAnimation(CDog::ANIM_RUN, -1, true);
    float targetX = dog->m_pos.X;
    dog->GetTargetX(targetX);
    const bool towardsRight = dog->m_pos.X < targetX;
    dog->SetFace2(!towardsRight);
    const float speed = static_cast<float>(DOG_RUN_SPEED_X);
    dog->SetV(towardsRight ? speed : -speed, static_cast<float>(DOG_RUN_SPEED_Y));
    CDog::PlayDogSound("SFX/LASSIE");
}

void CDogRunning::Update(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    // With a hero in hop reach the run is neither restarted nor aimed again, which lets the
    // animation go on past the step that ChangeFunctionToHop asks for.
    if (dog->m_curAFrame > RUN_TURN_AFRAME && !dog->IfChangeToHop()) {
        dog->SetAnimation(CDog::ANIM_RUN, 1, true);
        float targetX = dog->m_pos.X;
        dog->GetTargetX(targetX);
        const float speed = static_cast<float>(DOG_RUN_SPEED_X);
        float vx = 0.0f;
        // Straight under the hero it stands, keeping its facing.
        if (dog->m_pos.X < targetX) {
            dog->SetFace2(false);
            vx = speed;
        } else if (dog->m_pos.X > targetX) {
            dog->SetFace2(true);
            vx = -speed;
        }
        dog->SetV(vx, dog->GetV().Y);
    }
    // Comes after the turn, which may just have set a speed, so that the region's edge has the
    // last word.
    if (dog->IfOutOfRegion())
        dog->SetV(0.0f, dog->GetV().Y);
    dog->HurtTouchedHeroes();
    CActorState::Update(machine);
}

CState* CDogRunning::ChangeFunctionToHurt(CStateMachine* machine)
{
    return CDogWaiting::ChangeFunctionToHurt(machine);
}

CState* CDogRunning::ChangeFunctionToBite(CStateMachine* machine)
{
    return CDogWaiting::ChangeFunctionToBite(machine);
}

CState* CDogRunning::ChangeFunctionToHop(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    // Drawn anew at each check: after three checks with a hero in reach, the chance that no hop
    // has come is 0.8 x 0.8 x 0.8, about 51 %.
    if (dog->m_curAFrame > RUN_HOP_AFRAME && dog->IfChangeToHop() && Math::Rand() % 5 == 0)
        return CDogHopping::GetSingletonPtr();
    return nullptr;
}

CState* CDogRunning::ChangeFunctionToWait(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    if (dog->IfOutOfRegion())
        return CDogWaiting::GetSingletonPtr();
    for (int i = 0; i < CDog::GetHeroCount(); ++i) {
        if (!CDog::GetHero(i))
            continue;
        // Being near on one axis is enough to keep the run going, while ChangeFunctionToRun needs
        // both: with limits of, say, 300 and 100, a hero 500 away in x and 20 in y starts no run
        // but prolongs one.
        if (dog->CalcDisWithHeroX(i) < static_cast<float>(DOG_DISTANCE_START_TO_RUN_X) ||
            dog->CalcDisWithHeroY(i) < static_cast<float>(DOG_DISTANCE_START_TO_RUN_Y))
            return nullptr;
    }
    return CDogWaiting::GetSingletonPtr();
}
