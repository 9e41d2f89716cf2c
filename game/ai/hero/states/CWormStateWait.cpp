#include "ai/hero/states/CWormStateWait.h"

bool CWormStateWait::Init()
{
    m_stateId = 1;
    return true;
}
