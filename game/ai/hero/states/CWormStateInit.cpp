#include "ai/hero/states/CWormStateInit.h"

bool CWormStateInit::Init()
{
    m_stateId = 0;
    return true;
}
