/*
 * Plays the withdrawal once with auto-aim off and hands over to Wait when it ends; m_bHurt is left
 * untouched, so Wait can still tell that a hit came before.
 */
#include "ai/thorn/centipede/CCentipedeStateBack.h"

#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"

bool CCentipedeStateBack::Init()
{
    m_checkFuncs = {CCentipedeStaticFunc::IsWait};
    return true;
}

bool CCentipedeStateBack::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CCentipedeStateBack::Enter(CStateMachine* machine)
{
    CCentipede* centipede = CCentipedeStaticFunc::CastPointer(machine);
    centipede->m_autoAimMask = 0;
    centipede->SetAnimation(CCentipede::ANIM_BACK, 1, true);
}
