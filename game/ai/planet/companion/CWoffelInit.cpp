/*
 * Puts the companion back into a plain fall, undoing what the carried and flying states switched
 * off.
 */
#include "ai/planet/companion/CWoffelInit.h"

#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"

namespace {
const int ALL_AIMS = -1;
} // namespace

bool CWoffelInit::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionInitToMove};
    return true;
}

void CWoffelInit::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    woffel->SetV(0.0f, 0.0f);
    woffel->SetA(0.0f, WOFFEL_GRAVITY);
    // Cleared so that a later flight must catch the hero anew.
    woffel->m_bGrabbed = false;
    woffel->m_autoAimMask = ALL_AIMS;
    // Lets the falling companion find ground again.
    woffel->m_bGroundCheck = true;
    woffel->m_bLaunched = false;
}

void CWoffelInit::Update(CStateMachine* machine)
{
    CActorState::Update(machine);
}
