/*
 * Keeps the UFO still with a hero in its beam, then lets him go and climbs until the chase can
 * resume. Enter stops the UFO and sets m_bHoldHero; Update clears the flag when the beam animation
 * ends, releases the hero and sets the upward speed. That flag ties the steps together:
 * ChangeFunctionToInit refuses to leave while it is set, and Exit reads it to know whether a hero
 * still has to be released.
 */
#include "ai/planet/ufo/CUfoStateAttack.h"

#include "ai/planet/ufo/CUfo.h"
#include "ai/planet/ufo/CUfoStateDead.h"
#include "ai/planet/ufo/CUfoStateInit.h"

namespace {

const char* const SONAR = "SFX/SONAR";
const float SONAR_REPEAT_MS = 1000.0f;

} // namespace

bool CUfoStateAttack::Init()
{
    m_checkFuncs = {ChangeFunctionToDead, ChangeFunctionToInit};
    return true;
}

void CUfoStateAttack::Enter(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    ufo->SetAnimation(CUfo::ANIM_BEAM, CUfo::BEAM_PLAYS, true);
    ufo->SetV(0.0f, 0.0f);
    ufo->m_bHoldHero = true;
    ufo->playSound(SONAR, false, false, false, 0);
    ufo->m_sonarTime = 0.0f;
}

void CUfoStateAttack::Update(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    if (ufo->HasEnded()) {
        if (ufo->m_curAnim == CUfo::ANIM_BEAM) {
            ufo->SetV(0.0f, -UFO_RISE_SPEED);
            ufo->m_bHoldHero = false;
            ufo->ReleaseHero();
        }
        ufo->PlayFlyAnimation();
    } else if (ufo->m_curAnim == CUfo::ANIM_BEAM) {
        ufo->UpdateStateTime();
        if (ufo->m_sonarTime > SONAR_REPEAT_MS) {
            ufo->playSound(SONAR, false, false, false, 0);
            ufo->m_sonarTime = 0.0f;
        }
    }
    CActorState::Update(machine);
}

void CUfoStateAttack::Exit(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    ufo->stopSound(SONAR);
    if (ufo->m_bHoldHero) {
        ufo->m_bHoldHero = false;
        ufo->ReleaseHero();
    }
}

CState* CUfoStateAttack::ChangeFunctionToDead(CStateMachine* machine)
{
    return CUfo::CastPointer(machine)->HasAttacker() ? CUfoStateDead::GetSingletonPtr() : nullptr;
}

CState* CUfoStateAttack::ChangeFunctionToInit(CStateMachine* machine)
{
    CUfo* ufo = CUfo::CastPointer(machine);
    if (ufo->m_bHoldHero)
        return nullptr;
    // A target gone from the level leaves nothing to climb above.
    const CActor* target = ufo->Target();
    // Y grows downwards, so climbing lowers m_pos.Y: with a rise height of, say, 100 and a target
    // at 500, the change comes at 400 or less.
    return !target || target->m_pos.Y - UFO_RISE_HEIGHT >= ufo->m_pos.Y ? CUfoStateInit::GetSingletonPtr() : nullptr;
}
