/*
 * Takes the hit on entry through TakeHit(), then lets IsBack choose the moment to withdraw: at
 * once while alive, after the animation when dead.
 */
#include "ai/thorn/centipede/CCentipedeStateHurt.h"

#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"

bool CCentipedeStateHurt::Init()
{
    m_checkFuncs = {CCentipedeStaticFunc::IsBack};
    return true;
}

bool CCentipedeStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CCentipedeStateHurt::Enter(CStateMachine* machine)
{
    CCentipedeStaticFunc::CastPointer(machine)->TakeHit();
}
