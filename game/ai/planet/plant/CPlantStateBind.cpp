/*
 * Plays the swallowing from start to finish as a chain of animations, each begun when the one
 * before has ended. The plant's current animation is the only record of how far the chain has got,
 * with a counter for the repeated heave. From the burst on, a timer changes the picture while the
 * splinters fall independently, and their disappearance ends the state.
 */
#include "ai/planet/plant/CPlantStateBind.h"

#include "ai/planet/plant/CPlant.h"
#include "ai/planet/plant/CPlantStateInit.h"
#include "common/runtime/Root.h"

#include <algorithm>

namespace {

const char* const HEAVE_SOUND = "SFX/FART4";

} // namespace

bool CPlantStateBind::Init()
{
    m_checkFuncs = {ChangeFunctionToInit};
    return true;
}

void CPlantStateBind::Enter(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    plant->SetAnimation(CPlant::ANIM_SWALLOW, 1, true);
    plant->m_autoAimMask = 0;
    plant->m_repeatCount = 2;
}

void CPlantStateBind::Update(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    const float ms = static_cast<float>(FrameIntervalTime());
    if (plant->HasEnded())
        NextHeave(plant);
    // In 20 ms updates the 200 ms run down over ten updates, the throwing one included, and the
    // eleventh shows the remains.
    if (plant->m_curAnim == CPlant::ANIM_BURST) {
        if (plant->m_splinterTime <= 0.0f)
            plant->SetAnimation(CPlant::ANIM_REMAINS, -1, true);
        else
            plant->m_splinterTime = std::max(0.0f, plant->m_splinterTime - ms);
    }
    // The pieces can outlast the burst picture, so they go on moving under the remains.
    if (plant->m_curAnim == CPlant::ANIM_BURST || plant->m_curAnim == CPlant::ANIM_REMAINS)
        plant->MoveSplinters(ms);
    CActorState::Update(machine);
}

CState* CPlantStateBind::ChangeFunctionToInit(CStateMachine* machine)
{
    return CPlant::CastPointer(machine)->m_bBurst ? CPlantStateInit::GetSingletonPtr() : nullptr;
}

// The counter starts at 2: the swallow's end starts a heave and leaves 1, that heave's end starts
// another and leaves 0, and the next end leads to the last heave. The burst follows without the
// sound.
void CPlantStateBind::NextHeave(CPlant* plant)
{
    switch (plant->m_curAnim) {
    case CPlant::ANIM_SWALLOW:
        // Each heave is heard anew, over the plant's other sounds.
        plant->playSound(HEAVE_SOUND, false, false, true, 0);
        plant->SetAnimation(CPlant::ANIM_HEAVE, 1, true);
        --plant->m_repeatCount;
        break;
    case CPlant::ANIM_HEAVE:
        plant->playSound(HEAVE_SOUND, false, false, true, 0);
        if (plant->m_repeatCount != 0) {
            plant->SetAnimation(CPlant::ANIM_HEAVE, 1, true);
            --plant->m_repeatCount;
        } else {
            plant->SetAnimation(CPlant::ANIM_LAST_HEAVE, 1, true);
        }
        break;
    case CPlant::ANIM_LAST_HEAVE:
        plant->SetAnimation(CPlant::ANIM_BURST, -1, true);
        plant->m_splinterTime = CPlant::SPLINTER_TIME;
        plant->ThrowSplinters();
        break;
    default:
        break;
    }
}
