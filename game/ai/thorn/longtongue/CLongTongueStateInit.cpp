/*
 * Keeps a newly activated tongue hidden and its animation stopped. IsOutGround is the only exit,
 * and its PopOut comes before the emerge state is entered.
 */
#include "ai/thorn/longtongue/CLongTongueStateInit.h"

#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

bool CLongTongueStateInit::Init()
{
    m_checkFuncs = {CLongTongueStaticFunc::IsOutGround};
    return true;
}

bool CLongTongueStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLongTongueStateInit::Enter(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    tongue->m_visible = false;
    tongue->m_playing = false;
}
