/*
 * Runs the flight after a won race, one step per frame, with the progress kept in the hero's
 * m_finishStep. After the wait the rocket circles to its target angle, glides to the right, is
 * placed at the top corner and dives across the screen. When it is below the screen,
 * EndFinishFlight closes the level at once or after the other heroes have finished.
 */
#include "ai/space/rocket/states/CWormStateFlyWin.h"

#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/RaceFinish.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace {
// The circle of the turn to 30 degrees, 3 degrees a frame, until within
// 7.5 degrees of it.
const float WIN_RADIUS = 720.0f / 2.0f - 80.0f;
const float TURN_STEP = 0.05235988f;
const float TURN_TARGET = 0.5235988f;
// The window reaches 7.5 degrees to both sides, wider than the 3-degree step, so the turn cannot
// jump over it.
const float TURN_WINDOW = 0.1308997f;
// Like the lose steps, these share one switch with the common steps 0, 4 and 5 and must not
// collide with them.
const int WIN_STEP_TURN = 1;
const int WIN_STEP_GLIDE = 2;
const int WIN_STEP_DIVE = 3;
} // namespace

bool CWormStateFlyWin::Init() { return true; }

bool CWormStateFlyWin::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyWin::Enter(CStateMachine* machine)
{
    StartFinishFlight(CFlyWorm::CastPointer(machine), static_cast<float>(WORM_FINISH_DELAY_TIME));
}

void CWormStateFlyWin::Update(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    const vuz::core::vector2df centre = CFlyWorm::CameraCentre();
    switch (hero->m_finishStep) {
    case FINISH_STEP_WAIT:
        // The delay does not run during this wait; its 2000 ms start once GetAnotherArrived holds.
        if (!hero->GetAnotherArrived())
            break;
        hero->m_finishDelay = std::max(0.0f, hero->m_finishDelay - static_cast<float>(FrameIntervalTime()));
        if (hero->m_finishDelay == 0.0f) {
            if (CSoundManager* sounds = CSoundManager::GetSingleton()) {
                sounds->StopSound(0, -1);
                sounds->PlaySoundAsBG("MUSIC/m_win", 0);
            }
            hero->m_finishStep = WIN_STEP_TURN;
        }
        break;
    case WIN_STEP_TURN:
        // The step is per frame, not per second. From the bottom at 90 degrees it takes 18 frames
        // to reach 36 degrees, the first angle inside the window.
        hero->m_trackAngle += hero->m_trackAngle > TURN_TARGET ? -TURN_STEP : TURN_STEP;
        hero->SetPosition(centre.X + WIN_RADIUS * std::cos(hero->m_trackAngle),
                          centre.Y + WIN_RADIUS * std::sin(hero->m_trackAngle), 0.0f);
        if (std::fabs(hero->m_trackAngle - TURN_TARGET) <= TURN_WINDOW) {
            // Half the remaining way per second leads to the right edge, level with the centre, in
            // two seconds.
            hero->SetV((centre.X + SCREEN_WIDTH / 2 - hero->m_pos.X) * 0.5f, (centre.Y - hero->m_pos.Y) * 0.5f);
            hero->SetA(0.0f, 0.0f);
            hero->m_finishStep = WIN_STEP_GLIDE;
            hero->SetAnimationByDegree();
        }
        // The turn places the hero itself.
        return;
    case WIN_STEP_GLIDE:
        if (hero->m_pos.X >= static_cast<float>(SCREEN_WIDTH / 2)) {
            StartDive(hero);
            hero->SetAnimation(CFlyWorm::ANIM_WIN_DIVE, -1, true);
            // Y grows downward, so subtracting half the height gives the top of the view. From
            // this corner StartDive's velocity, with X falling and Y rising, crosses the screen.
            hero->SetPosition(centre.X + SCREEN_WIDTH / 2, centre.Y - SCREEN_HEIGHT / 2, 0.0f);
            hero->m_finishStep = WIN_STEP_DIVE;
        }
        break;
    case WIN_STEP_DIVE:
        // The corner lies above this limit, so the rocket crosses the full height before the step
        // is left.
        if (hero->m_pos.Y > static_cast<float>(SCREEN_HEIGHT)) {
            if (hero->GetAnotherFinished())
                EndFinishFlight(hero, true);
            else
                hero->m_finishStep = FINISH_STEP_WAIT_OTHERS;
        }
        break;
    case FINISH_STEP_WAIT_OTHERS:
        if (hero->GetAnotherFinished())
            EndFinishFlight(hero, true);
        break;
    // Once the step is FINISH_STEP_ENDED nothing more is requested.
    default:
        break;
    }
    CWormState::Update(machine);
}
