/*
 * Lets the close-range lash end in a hop, a burrow or the hurt state.
 */
#include "ai/thorn/longtongue/CLongTongueStateAttack_InOut.h"

#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

bool CLongTongueStateAttack_InOut::Init()
{
    m_checkFuncs = {CLongTongueStaticFunc::IsJump, CLongTongueStaticFunc::IsInGround, CLongTongueStaticFunc::IsHurt};
    return true;
}
