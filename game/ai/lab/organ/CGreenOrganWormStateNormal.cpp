/*
 * Runs the wait between a green organ's lunges on one clock, m_timer, which Enter zeroes and
 * Update advances by the frame time. During the first half of the wait an organ with an aim mask
 * of 0 blinks; after that the mask opens and it stays shown. The checks then choose between death
 * and the next lunge.
 */
#include "ai/lab/organ/CGreenOrganWormStateNormal.h"

#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/organ/CGreenOrganWormStateOrganAttack.h"
#include "common/runtime/Root.h"

namespace {

// ms per blink: hidden, then shown, and again.
const int BLINK_MS = 100;
// Every hero weapon may aim at it.
const int ANY_WEAPON = -1;

} // namespace

bool CGreenOrganWormStateNormal::Init()
{
    // Death is asked first, so a killing hit in the frame the wait runs out wins over the lunge.
    m_checkFuncs = {Change_Dead, Change_OrganAttact};
    return true;
}

bool CGreenOrganWormStateNormal::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CGreenOrganWormStateNormal::Enter(CStateMachine* machine)
{
    CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    organ->SetAnimation(CGreenOrganWorm::ANIM_NORMAL, -1, true);
    organ->m_timer = 0.0f;
    organ->SetV(0.0f, 0.0f);
}

void CGreenOrganWormStateNormal::Update(CStateMachine* machine)
{
    CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    organ->m_timer += static_cast<float>(FrameIntervalTime());
    // Only while no weapon may aim at it, so once per activation.
    if (organ->m_autoAimMask == 0) {
        // With 100 ms per blink, a clock of 50 gives 0 and hides it, 150 gives 1 and shows it, 250
        // gives 2 and hides it again.
        if (organ->m_timer < CGreenOrganWorm::GREENORGANWORM_WAITTIME * 0.5f) {
            organ->m_visible = (static_cast<int>(organ->m_timer) / BLINK_MS) % 2 == 1;
        } else {
            organ->m_autoAimMask = ANY_WEAPON;
            organ->m_visible = true;
        }
    }
    organ->TryToAttack();
    CActorState::Update(machine);
}

CState* CGreenOrganWormStateNormal::Change_Dead(CStateMachine* machine)
{
    return CGreenOrganWorm::CastPointer(machine)->CheckAttack();
}

CState* CGreenOrganWormStateNormal::Change_OrganAttact(CStateMachine* machine)
{
    const CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    return organ->m_timer >= CGreenOrganWorm::GREENORGANWORM_WAITTIME
               ? CGreenOrganWormStateOrganAttack::GetSingletonPtr()
               : nullptr;
}
