#include "ai/hero/states/CWormStateHurt.h"

bool CWormStateHurt::Init()
{
    m_stateId = 13;
    return true;
}
