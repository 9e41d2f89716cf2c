/*
 * Plays the launch animation once and adds no check that leads out.
 */
#include "ai/junkyard/fridge/CSupercowStateLanuch.h"

#include "ai/junkyard/fridge/CSupercow.h"

namespace {

const int ANIM_LAUNCH = 1;

} // namespace

void CSupercowStateLanuch::Enter(CStateMachine* machine)
{
    CSupercow::CastPointer(machine)->SetAnimation(ANIM_LAUNCH, 1, true);
}
