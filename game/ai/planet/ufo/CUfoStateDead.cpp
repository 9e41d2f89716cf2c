/*
 * Plays out the UFO's death: Enter stops it, zeroes its hit points and starts the burst, and
 * Update turns the ended burst into a looping fall. Init registers no check functions, so no
 * change to another state starts here.
 */
#include "ai/planet/ufo/CUfoStateDead.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/planet/ufo/CUfo.h"

namespace {

// The step of the burst at which the wreck slips away.
const int SLIP_STEP = 2;

} // namespace

bool CUfoStateDead::Init()
{
    return true;
}

void CUfoStateDead::Enter(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    ufo->SetAnimation(CUfo::ANIM_BURST, 1, true);
    ufo->SetV(0.0f, 0.0f);
    ufo->SetHP(0);
    ufo->playSound("SFX/METALHIT", true, false, false, 0);
}

void CUfoStateDead::Update(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    // Setting ANIM_FALL makes this test fail from then on, so the fall starts only once.
    if (ufo->m_curAnim == CUfo::ANIM_BURST) {
        if (ufo->m_curAFrame == SLIP_STEP)
            ufo->playSound("SFX/SLIP", true, false, false, 0);
        if (ufo->HasEnded()) {
            ufo->SetAnimation(CUfo::ANIM_FALL, LOOP_FOREVER, true);
            ufo->SetV(0.0f, UFO_FALLDOWN_SPEED);
        }
    }
    if (ufo->m_pos.Y >= CUfo::REMOVE_Y)
        ufo->m_bRemoved = true;
    CActorState::Update(machine);
}
