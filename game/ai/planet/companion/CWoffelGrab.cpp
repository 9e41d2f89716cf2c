/*
 * Flies the catch back to m_grabBackX, which CWoffelChange::Enter chose. Enter starts a climb with
 * sideways speed; Update levels off at the carrying height, slows near the target, starts the drop
 * animation and then posts the release to the players still in play.
 */
#include "ai/planet/companion/CWoffelGrab.h"

#include "ai/framework/IActorLevel.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"

#include <cmath>

namespace {

// Within this of the grab-back x it drops the heroes; within the slow
// distance it creeps at a fifth of its speed.
const int DROP_DISTANCE = 20;
const int SLOW_DISTANCE = 80;
// A divisor: a speed of 100 would become 20.
const float SLOW_FACTOR = 5.0f;
// The drop's step after which the heroes are let go.
const int RELEASE_AFTER_STEP = 3;

float Toward(float from, float to, float speed)
{
    return from > to ? -speed : (from < to ? speed : 0.0f);
}

} // namespace

bool CWoffelGrab::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionGrabToInit};
    return true;
}

void CWoffelGrab::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    const bool two = level && level->GetMainPlayerCount() > 1;
    woffel->SetAnimation(two ? CWoffel::ANIM_CARRY_TWO : CWoffel::ANIM_CARRY_ONE, -1, true);
    woffel->SetFace2(true);
    // The climb lasts until Update finds the companion high enough; nothing else here stops it.
    woffel->m_v.Y = -WOFFEL_CHANGE_MOVE_SPEED_Y;
    woffel->m_v.X = Toward(woffel->m_pos.X, woffel->m_grabBackX, WOFFEL_CHANGE_MOVE_SPEED_X);
}

void CWoffelGrab::Update(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (woffel->m_curAnim == CWoffel::ANIM_CARRY_ONE || woffel->m_curAnim == CWoffel::ANIM_CARRY_TWO) {
        // The cast cuts off the fraction, so a distance of 20.9 counts as 20 and still drops.
        const int d = static_cast<int>(std::fabs(woffel->m_pos.X - woffel->m_grabBackX));
        const bool high = woffel->m_pos.Y <= WOFFEL_GRAB_RANGE_UP;
        if (d <= DROP_DISTANCE) {
            if (high) {
                woffel->SetV(0.0f, WOFFEL_SPIT_MOVE_SPEED_Y);
                woffel->SetAnimation(CWoffel::ANIM_DROP, 1, true);
                woffel->playSound("SFX/BUBBLES2", true, false, false, 0);
            } else {
                // Above the target x but too low, it waits sideways while the climb goes on, and
                // drops once it is high.
                woffel->m_v.X = 0.0f;
            }
        } else if (high) {
            const float k = d <= SLOW_DISTANCE ? SLOW_FACTOR : 1.0f;
            // The zero vertical speed ends the climb. Below the carrying height this line is not
            // reached and the speeds from Enter remain.
            woffel->SetV(Toward(woffel->m_pos.X, woffel->m_grabBackX, WOFFEL_CHANGE_MOVE_SPEED_X / k), 0.0f);
        }
    }
    const IActorLevel* level = IActorLevel::Current();
    // Holds from step 4 on, and the release is posted again on each update while the drop
    // animation stays there.
    if (level && woffel->m_curAnim == CWoffel::ANIM_DROP && woffel->m_curAFrame > RELEASE_AFTER_STEP) {
        for (int i = 0; i < level->GetMainPlayerCount(); ++i)
            if (!level->IsMainPlayerGameOver(i))
                woffel->PostTo(level->GetMainPlayer(i), CWoffel::SUB_RELEASE, 0, 0);
    }
    CActorState::Update(machine);
}
