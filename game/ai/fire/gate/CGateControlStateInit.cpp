/*
 * Shows the idle wheel on entry and opens the gates when the first recorded attack is a whip lash;
 * the turn animation set by that is not changed back to idle here.
 */
#include "ai/fire/gate/CGateControlStateInit.h"

#include "ai/fire/gate/CGateControl.h"
#include "ai/hero/CWeaponInfo.h"

void CGateControlStateInit::Enter(CStateMachine* machine)
{
    CGateControl::CastPointer(machine)->SetAnimation(CGateControl::ANIM_IDLE, 1, true);
}

void CGateControlStateInit::Update(CStateMachine* machine)
{
    CGateControl* control = CGateControl::CastPointer(machine);
    // Only the whip turns it; shots and plasma do nothing.
    if (control->HasAttacker() && control->GetAttackerInfo(0).kind == WORM_ATTACK_WHIP)
        control->OpenGates();
    CActorState::Update(machine);
}
