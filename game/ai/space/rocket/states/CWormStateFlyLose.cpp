/*
 * Runs the flight after a lost race as a chain of steps held in the hero's m_finishStep. Update
 * handles one step per frame: wait and drift, start the lose animation, dive, pause, and if needed
 * wait for the others before EndFinishFlight closes the level. The hero carries both step and
 * delay, so this shared state object holds nothing per rocket.
 */
#include "ai/space/rocket/states/CWormStateFlyLose.h"

#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/RaceFinish.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <algorithm>

namespace {
// These must stay between FINISH_STEP_WAIT (0) and FINISH_STEP_WAIT_OTHERS (4), as all of them are
// cases of one switch.
const int LOSE_STEP_FALL = 1;
const int LOSE_STEP_DIVE = 2;
const int LOSE_STEP_PAUSE = 3;

// Stops at exactly 0, which the comparison with 0.0f in the pause step needs.
float Elapse(float delay) { return std::max(0.0f, delay - static_cast<float>(FrameIntervalTime())); }
} // namespace

bool CWormStateFlyLose::Init() { return true; }

bool CWormStateFlyLose::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyLose::Enter(CStateMachine* machine)
{
    StartFinishFlight(CFlyWorm::CastPointer(machine), static_cast<float>(WORM_FINISH_DELAY_TIME));
}

void CWormStateFlyLose::Update(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    switch (hero->m_finishStep) {
    case FINISH_STEP_WAIT:
        if (!hero->GetAnotherArrived())
            break;
        // Drifts toward the view's centre, starting on the first such frame.
        if (hero->m_finishDelay == static_cast<float>(WORM_FINISH_DELAY_TIME))
            hero->SetV(-0.5f * hero->m_pos.X, -0.5f * hero->m_pos.Y);
        if (hero->m_finishDelay > 0.0f) {
            hero->m_finishDelay = Elapse(hero->m_finishDelay);
        } else {
            if (CSoundManager* sounds = CSoundManager::GetSingleton()) {
                sounds->StopSound(0, -1);
                sounds->PlaySoundAsBG("MUSIC/m_lose", 0);
            }
            hero->SetA(0.0f, 0.0f);
            hero->m_finishStep = LOSE_STEP_FALL;
        }
        break;
    // Lasts a single frame: it starts the animation and halts the drift, and the next step waits
    // for that animation to end.
    case LOSE_STEP_FALL:
        hero->SetAnimation(CFlyWorm::ANIM_LOSE, 1, true);
        hero->SetV(0.0f, 0.0f);
        hero->SetA(0.0f, 0.0f);
        hero->m_finishStep = LOSE_STEP_DIVE;
        hero->SetFace2(true);
        break;
    case LOSE_STEP_DIVE:
        if (hero->HasEnded()) {
            StartDive(hero);
            hero->SetAnimation(CFlyWorm::ANIM_LOSE_DIVE, -1, true);
        }
        // Y grows downward, so this means the rocket has left through the bottom. The delay is
        // loaded again here because the first wait used it up.
        if (hero->m_pos.Y > static_cast<float>(SCREEN_HEIGHT)) {
            hero->m_finishStep = LOSE_STEP_PAUSE;
            hero->m_finishDelay = static_cast<float>(WORM_FINISH_DELAY_TIME);
        }
        break;
    case LOSE_STEP_PAUSE:
        hero->m_finishDelay = Elapse(hero->m_finishDelay);
        if (hero->m_finishDelay == 0.0f) {
            if (hero->GetAnotherFinished())
                EndFinishFlight(hero, false);
            else
                hero->m_finishStep = FINISH_STEP_WAIT_OTHERS;
        }
        break;
    case FINISH_STEP_WAIT_OTHERS:
        if (hero->GetAnotherFinished())
            EndFinishFlight(hero, false);
        break;
    // FINISH_STEP_ENDED falls through to here, so EndRace is not called again while the level is
    // closing.
    default:
        break;
    }
    CWormState::Update(machine);
}
