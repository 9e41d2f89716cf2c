/*
 * Pins the hero to a ledge and then sets him on top of it. Enter takes the climb trigger and
 * HoldTheEdge lines the collision box up with it; Update swaps the holding pose for the climb;
 * Exit moves the hero to the trigger's top middle. m_activeTrigger links these steps, and without
 * a trigger both moves are skipped while the animation still plays.
 */
#include "ai/hero/states/CWormStateClimb.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"

namespace {

const int ANIM_CLIMB_UP = 25;
const int ANIM_HOLD_LEDGE = 26;

int Middle(const CTrigger* trigger)
{
    return (trigger->m_rect.UpperLeftCorner.X + trigger->m_rect.LowerRightCorner.X) / 2;
}

} // namespace

bool CWormStateClimb::Init()
{
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsWaitWhenAnimFinish};
    return true;
}

void CWormStateClimb::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (CWormBase::IsKeyHeld(GAME_KEY_DOWN))
        hero->SetAnimation(ANIM_HOLD_LEDGE, -1, true);
    else
        hero->SetAnimation(ANIM_CLIMB_UP, 1, true);
    hero->SetV(0.0f, 0.0f);
    // Must be set before HoldTheEdge, which reads it.
    hero->m_activeTrigger = hero->GetTrigger(0, TQ_MESSAGE_TAG_CLIMB_UP);
    HoldTheEdge(hero);
}

// The collision box's leading edge on the trigger's middle, its top on the
// trigger's top.
void CWormStateClimb::HoldTheEdge(CWorm* hero)
{
    const CTrigger* trigger = hero->m_activeTrigger;
    if (!trigger)
        return;
    const vuz::core::rect<int> box = hero->GetActorColBox();
    const int width = box.LowerRightCorner.X - box.UpperLeftCorner.X;
    // The box is relative to the hero's position. With a box from -20 to 20 and the middle at 300,
    // facing right gives x = 280 and puts the right edge on 300; facing left gives 320 and puts
    // the left edge there.
    const int x = Middle(trigger) - box.LowerRightCorner.X + (hero->IsFace2Right() ? 0 : width);
    const int y = trigger->m_rect.UpperLeftCorner.Y - box.UpperLeftCorner.Y;
    hero->SetPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

// The hero holds on where it is: no motion, and its ground never lapses.
void CWormStateClimb::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_curAnim != ANIM_CLIMB_UP && !CWormBase::IsKeyHeld(GAME_KEY_DOWN))
        hero->SetAnimation(ANIM_CLIMB_UP, 1, true);
    hero->m_bCanStand = true;
    hero->m_noStandFrames = 0;
}

void CWormStateClimb::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // A hero that died on the edge stays where it fell.
    if (hero->m_activeTrigger && hero->GetHP() > 0) {
        const CTrigger* trigger = hero->m_activeTrigger;
        hero->SetPosition(static_cast<float>(Middle(trigger)), static_cast<float>(trigger->m_rect.UpperLeftCorner.Y),
                          0.0f);
        hero->ResetFrameStartPos();
    }
    hero->m_activeTrigger = nullptr;
}
