/*
 * Plays the swing in two clips: the swing itself, during which the hero is moved so that his hand
 * stays on the bar, and the leap, during which he flies under the air rules. Update switches from
 * the first to the second when the swing clip ends, and the transitions look at the same clip
 * number, so climbing and the jump attack are out of reach before the leap. The bar is held in
 * m_activeTrigger from Enter to Exit, and may be null.
 */
#include "ai/hero/states/CWormStateSwing.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

const int ANIM_SWING = 65;
const int ANIM_LEAVE = 66;

// True only while the leap clip is still running; it opens both the air movement in Update and the
// climb transition.
bool IsLeaving(const CWorm* hero)
{
    return hero->m_curAnim == ANIM_LEAVE && !hero->HasEnded();
}

} // namespace

bool CWormStateSwing::Init()
{
    m_stateId = 5;
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStateSwing::IsClimbUp, CWormStateSwing::IsSwingEnd};
    return true;
}

void CWormStateSwing::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bWhipAgain = false;
    hero->SetAnimation(ANIM_SWING, 1, true);
    // If no swing trigger is found, Update skips the pinning and the leap goes the way he faces.
    hero->m_activeTrigger = hero->GetTrigger(0, TQ_MESSAGE_TAG_SWING);
    hero->SetV(0.0f, 0.0f);
    hero->CleanFlag(HERO_FLAG_RUN_JUMP);
    // No ground contacts while swinging.
    hero->m_bCollide = false;
}

void CWormStateSwing::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const CTrigger* bar = hero->m_activeTrigger;
    if (hero->m_curAnim == ANIM_SWING) {
        const float time = hero->m_animTime;
        const bool ended = hero->HasEnded();
        // The frame about to be shown decides where the hand is; the
        // animation is then put back for the frame's own clock to advance.
        if (!ended)
            hero->AnimObject2D::Update(static_cast<float>(FrameIntervalTime()));
        if (bar)
            PinTheHand(hero, bar->m_rect.getCenter().X, bar->m_rect.getCenter().Y);
        if (!ended) {
            hero->SetAnimation(ANIM_SWING, 1, false);
            hero->SetAnimationTime(time);
        }
        // Asked after the rewind, so it judges the real clip and not the frame peeked at above.
        if (hero->HasEnded()) {
            hero->SetAnimation(ANIM_LEAVE, 1, true);
            // Away from the bar on the side the hero is; without one, the way he faces.
            const bool toRight = bar ? bar->m_rect.getCenter().X < hero->m_pos.X : hero->IsFace2Right();
            hero->StartSwingEnd(CWormBase::IsKeyHeld(GAME_KEY_UP), toRight);
            hero->m_bCollide = true;
        }
    }
    // Not an else: the leap gets its first air update in the same frame in which it starts.
    if (IsLeaving(hero)) {
        hero->UpdateInTheAir(false, false);
        // A whip press during the leap is remembered, and Exit leaves the flag as it is.
        if (CWormBase::WasKeyPressed(GAME_KEY_WHIP))
            hero->m_bWhipAgain = true;
        CActorState::Update(machine);
    }
}

// Shifts the hero by the distance from the hand's centre to the bar's centre; the attack box of
// the current frame stands for the hand. With the hand box from 100 to 120 its centre is 110; for
// a bar at 150 a hero at 80 moves to 120, and the hand comes to 150. Frames without an attack box
// leave him where he is, and trunc keeps him on whole units.
void CWormStateSwing::PinTheHand(CWorm* hero, int cx, int cy)
{
    if (!hero->HasAttackBox())
        return;
    const vuz::core::rect<int> hand = hero->GetAttackBoxInWorld();
    const vuz::core::vector2df at = hero->GetWorldPos();
    const int handX = (hand.UpperLeftCorner.X + hand.LowerRightCorner.X) / 2;
    const int handY = (hand.UpperLeftCorner.Y + hand.LowerRightCorner.Y) / 2;
    hero->SetPosition(std::trunc(at.X + static_cast<float>(cx - handX)), std::trunc(at.Y + static_cast<float>(cy - handY)),
                      0.0f);
}

void CWormStateSwing::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_activeTrigger = nullptr;
    // The jump attack continues the leap, so the speed adjustment is left running for it alone.
    if (machine->m_nextState != CWormStateJumpAttack::GetSingletonPtr())
        hero->EndJumpSpeedLinearAdjust();
    hero->m_bCollide = true;
}

CState* CWormStateSwing::IsClimbUp(CStateMachine* machine)
{
    return IsLeaving(CWorm::CastPointer(machine)) ? CWormStaticFunc::IsClimbUp(machine) : nullptr;
}

// Sets the fall flag as a side effect, but only in the call that also returns the jump attack. It
// cannot compete with the climb, which requires the clip to be still running.
CState* CWormStateSwing::IsSwingEnd(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_curAnim != ANIM_LEAVE || !hero->HasEnded())
        return nullptr;
    hero->SetFlag(HERO_FLAG_FALL);
    return CWormStateJumpAttack::GetSingletonPtr();
}
