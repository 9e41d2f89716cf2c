/*
 * Drives the junk through its cycle of throw, fall and new throw. The truck, found through the
 * junk's m_owner, gives the throw its place, direction and timing. Enter and Update share
 * ResetAttachState for the launch; Update also answers a hit.
 */
#include "ai/junkyard/truck/CGarbageStithyState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/DrawFlags.h"
#include "ai/framework/IActorLevel.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "common/sound/CSoundManager.h"

namespace {

CGarbageTruckBoss* TruckOf(CAttachActor* junk)
{
    return junk ? dynamic_cast<CGarbageTruckBoss*>(junk->m_owner) : nullptr;
}

bool IsBelowView(const CAttachActor* junk)
{
    const IActorLevel* level = IActorLevel::Current();
    return level && junk->m_pos.Y > level->GetCameraRect().LowerRightCorner.Y;
}

} // namespace

void CGarbageStithyState::Enter(CStateMachine* machine)
{
    CAttachActor* junk = dynamic_cast<CAttachActor*>(machine);
    if (!junk)
        return;
    junk->SetAnimation(CGarbageTruckBoss::ANIM_THROWN, -1, true);
    // Junk that was hit before comes back the right way up.
    junk->m_drawFlags &= ~FLIP_VERTICAL;
    ResetAttachState(junk);
}

void CGarbageStithyState::ResetAttachState(CAttachActor* junk)
{
    CGarbageTruckBoss* truck = TruckOf(junk);
    if (!truck)
        return;
    junk->SetPosition(truck->m_pos.X, truck->m_pos.Y + CGarbageTruckBoss::STITHY_INIT_POS_ADJUST_Y, 0.0f);
    // The truck's facing flag is true with the hero on its left, see CGarbageTruckBoss::FaceHero;
    // a negative speed then sends the junk at the hero.
    const float vx = truck->IsFace2Right() ? -CGarbageTruckBoss::STITHY_INIT_SPEED_X
                                           : CGarbageTruckBoss::STITHY_INIT_SPEED_X;
    junk->SetV(vx, CGarbageTruckBoss::STITHY_INIT_SPEED_Y);
    junk->SetA(0.0f, CGarbageTruckBoss::G_ACCELERATE);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/SCOOTER2", 0, true);
    junk->m_bCollide = true;
    junk->m_autoAimMask = -1;
    junk->m_bOnGround = false;
}

void CGarbageStithyState::Update(CStateMachine* machine)
{
    CAttachActor* junk = dynamic_cast<CAttachActor*>(machine);
    CGarbageTruckBoss* truck = TruckOf(junk);
    if (!truck) {
        CActorState::Update(machine);
        return;
    }
    // Both must hold: the one piece of junk has to be gone before it is reused, and the truck's
    // animation has to reach its end.
    if (truck->IsOnLastAFrame() && IsBelowView(junk)) {
        ResetAttachState(junk);
        junk->m_drawFlags &= ~FLIP_VERTICAL;
    }
    // After the relaunch, so a hit pending in that same frame wins over it. The acceleration
    // stays, which turns the upward speed into a fall.
    if (junk->HasAttacker()) {
        junk->SetV(0.0f, CGarbageTruckBoss::STITHY_BROKEN_SPEED_Y);
        junk->m_drawFlags |= FLIP_VERTICAL;
        junk->m_bCollide = false;
        junk->m_autoAimMask = 0;
    }
    junk->TryToAttack();
    CActorState::Update(machine);
}
