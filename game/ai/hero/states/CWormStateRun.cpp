#include "ai/hero/states/CWormStateRun.h"

bool CWormStateRun::Init()
{
    m_stateId = 3;
    return true;
}
