#include "ai/hero/states/CWormStateJumpAttack.h"

bool CWormStateJumpAttack::Init()
{
    m_stateId = 4;
    return true;
}
