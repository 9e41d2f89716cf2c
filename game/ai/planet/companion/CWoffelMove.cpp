/*
 * Sets the companion walking right under gravity and leaves the frame's work to
 * CActorState::Update, with a list of the transitions that may end the walk.
 */
#include "ai/planet/companion/CWoffelMove.h"

#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"

bool CWoffelMove::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionToBye,    CWoffelStaticFunc::ChangeFunctionToHang,
                    CWoffelStaticFunc::ChangeFunctionToBind,   CWoffelStaticFunc::ChangeFunctionToJump,
                    CWoffelStaticFunc::ChangeFunctionToGrovel, CWoffelStaticFunc::ChangeFunctionToChange};
    return true;
}

void CWoffelMove::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    woffel->SetAnimation(CWoffel::ANIM_MOVE, -1, true);
    woffel->SetFace2(true);
    woffel->SetV(WOFFEL_MOVE_SPEED_X, 0.0f);
    woffel->SetA(0.0f, WOFFEL_GRAVITY);
    // Launch sets this flag for a seesaw throw. Cleared here, it cannot make a later whip jump
    // look like a throw.
    woffel->m_bLaunched = false;
}

void CWoffelMove::Update(CStateMachine* machine)
{
    CActorState::Update(machine);
}
