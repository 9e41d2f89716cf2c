/*
 * Steers the flying chicken toward the nearest hero. Update measures the offset between the
 * middles of the two collision boxes and uses it to choose a speed, decide on a turn and set the
 * pull. The running animation tells flying from turning, and the clock and the facing flag live on
 * the chicken, because this state object is a singleton. A hit leads on to the hurt state.
 */
#include "ai/lab/chicken/CFlyChickenInitState.h"

#include "ai/framework/IActorLevel.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/chicken/CFlyChickenHurtState.h"

#include <cmath>

namespace {

int MiddleX(const vuz::core::rect<int>& box)
{
    return (box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2;
}

int MiddleY(const vuz::core::rect<int>& box)
{
    return (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2;
}

} // namespace

bool CFlyChickenInitState::Init()
{
    m_checkFuncs = {ChangeToHurt};
    return true;
}

void CFlyChickenInitState::Enter(CStateMachine* machine)
{
    CFlyChicken* chicken = CFlyChicken::CastPointer(machine);
    chicken->SetAnimation(CFlyChicken::ANIM_FLY, -1, true);
    chicken->m_clock = 0;
}

// With no level or no hero, dx and dy stay 0, so the pull is 0 as well.
void CFlyChickenInitState::Update(CStateMachine* machine)
{
    CFlyChicken* chicken = CFlyChicken::CastPointer(machine);
    chicken->TryToAttack();

    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(chicken, NEAR_ORIENTATION_XY) : nullptr;
    float dx = 0.0f;
    float dy = 0.0f;
    if (hero) {
        const vuz::core::rect<int> his = hero->GetActorColBoxInWorld();
        const vuz::core::rect<int> mine = chicken->GetActorColBoxInWorld();
        dx = static_cast<float>(MiddleX(his) - MiddleX(mine));
        dy = static_cast<float>(MiddleY(his) - MiddleY(mine));
    }

    // The facing flag is set while it looks left: equal to (dx < 0) when it
    // looks at the hero.
    if (chicken->m_curAnim == CFlyChicken::ANIM_FLY) {
        chicken->m_clock += CFlyChicken::FrameMs();
        if (chicken->m_clock > CFlyChicken::REAIM_TIME) {
            // Hero behind: a chicken looking right (flag false) with dx = -100 gives true != false
            // and starts a turn instead of taking a new speed.
            if ((dx < 0.0f) != chicken->IsFace2Right()) {
                chicken->SetAnimation(CFlyChicken::ANIM_TURN, 1, true);
                chicken->ResetVX();
            } else {
                chicken->SetV(dx > 0.0f ? CFlyChicken::CHICKEN_PURSUE_V_X : -CFlyChicken::CHICKEN_PURSUE_V_X,
                              dy > 0.0f ? CFlyChicken::CHICKEN_PURSUE_V_DOWN : CFlyChicken::CHICKEN_PURSUE_V_UP);
            }
            chicken->m_clock = 0;
        }
    } else if (chicken->AnimEnded(CFlyChicken::ANIM_TURN)) {
        // The flag flips when the speed changes sign, not when the turn starts. Looking right with
        // dx = -100, the chicken waits until its X speed drops below 0, then flips and plays the
        // turn again. At the end of that one, speed and flag agree and dx times speed is positive,
        // so it flies on.
        if ((chicken->m_v.X < 0.0f) != chicken->IsFace2Right()) {
            // Its speed has taken the hero's side: now it faces him.
            chicken->SetAnimation(CFlyChicken::ANIM_TURN, 1, true);
            chicken->SetFace2(!chicken->IsFace2Right());
        } else if (dx * chicken->m_v.X > 0.0f) {
            chicken->SetAnimation(CFlyChicken::ANIM_FLY, -1, true);
        }
    }

    chicken->SetA(CFlyChicken::PURSUE_PULL * dx, CFlyChicken::PURSUE_PULL * dy);
    CActorState::Update(machine);
    const float fast = CFlyChicken::CHICKEN_PURSUE_V_Y_FAST;
    // Capped after CActorState::Update, so that the limit also holds for what the pull has just
    // added. The sign is kept.
    if (std::fabs(chicken->m_v.Y) > fast)
        chicken->m_v.Y = chicken->m_v.Y > 0.0f ? fast : -fast;
}

CState* CFlyChickenInitState::ChangeToHurt(CStateMachine* machine)
{
    return CFlyChicken::CastPointer(machine)->HasAttacker() ? CFlyChickenHurtState::GetSingletonPtr() : nullptr;
}
