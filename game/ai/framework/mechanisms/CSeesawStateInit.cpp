/*
 * Poses a resting seesaw and picks the state that follows, for two kinds of device: a press plate
 * or a sway plank. Enter resets the angle and the rider flags of the kind at hand, then CheckPress
 * or CheckSway waits for a rider. The two checks need opposite answers from IsPressPlate, so they
 * do not compete. The state is a singleton, so what belongs to one seesaw is kept in CSeesaw.
 */
#include "ai/framework/mechanisms/CSeesawStateInit.h"

#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/framework/mechanisms/CSeesawStatePress.h"
#include "ai/framework/mechanisms/CSeesawStateSway.h"

namespace {

const int ANIM_PLANK = 0;
const int ANIM_PLATE_UP = 3;

} // namespace

bool CSeesawStateInit::Init()
{
    m_checkFuncs.push_back(CheckPress);
    m_checkFuncs.push_back(CheckSway);
    return true;
}

void CSeesawStateInit::Enter(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    seesaw->m_curAngle = seesaw->m_seesawAngle;
    if (seesaw->IsPressPlate()) {
        seesaw->SetAnimation(ANIM_PLATE_UP, 1, true);
        for (bool& on : seesaw->m_onPlate)
            on = false;
        return;
    }
    // A flag still set from before would let CheckSway move on without a new landing.
    seesaw->m_bHeroOn = false;
    seesaw->m_bCompanionOn = false;
    seesaw->SetAnimation(ANIM_PLANK, 1, true);
    seesaw->CalcAndSetSway(seesaw->m_curAngle);
}

CState* CSeesawStateInit::CheckPress(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    if (!seesaw->IsPressPlate())
        return nullptr;
    // Only the first player found is marked; another one on the plate is picked up by UpdateRiders
    // in the press state.
    for (int i = 0; i < CSeesaw::MAX_PLAYERS; ++i) {
        if (seesaw->IsActorUpon(CSeesaw::GetPlatePlayer(i))) {
            seesaw->m_onPlate[i] = true;
            return CSeesawStatePress::GetSingletonPtr();
        }
    }
    return nullptr;
}

CState* CSeesawStateInit::CheckSway(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    return !seesaw->IsPressPlate() && seesaw->m_bHeroOn ? CSeesawStateSway::GetSingletonPtr() : nullptr;
}
