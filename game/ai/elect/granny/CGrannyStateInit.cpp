/*
 * Restores her gravity, clears the bundle's silk index and picks what she does next from two
 * pending flags.
 */
#include "ai/elect/granny/CGrannyStateInit.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateMove.h"
#include "ai/elect/granny/CGrannyStateRunAttack.h"

bool CGrannyStateInit::Init()
{
    m_checkFuncs = {ChangeState2Move, ChangeState2RunAttack};
    return true;
}

void CGrannyStateInit::Enter(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->SetA(0.0f, static_cast<float>(GRANNY_TUNING.gravityY));
    granny->m_bundleSilkIndex = -1;
}

void CGrannyStateInit::Update(CStateMachine*) {}

CState* CGrannyStateInit::ChangeState2Move(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    // This test and the one for the run attack are exact opposites, so one of them holds whatever
    // the flags are. A pending needle attack wins over a pending run attack, as it is made ready
    // by the patrol's next turn.
    return granny->m_bNeedlePending || !granny->m_bRunAttackPending ? CGrannyStateMove::GetSingletonPtr() : nullptr;
}

CState* CGrannyStateInit::ChangeState2RunAttack(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    return !granny->m_bNeedlePending && granny->m_bRunAttackPending ? CGrannyStateRunAttack::GetSingletonPtr()
                                                                   : nullptr;
}
