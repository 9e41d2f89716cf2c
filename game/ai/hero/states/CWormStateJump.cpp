#include "ai/hero/states/CWormStateJump.h"

bool CWormStateJump::Init()
{
    m_stateId = 2;
    return true;
}
