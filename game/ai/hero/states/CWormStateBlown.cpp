#include "ai/hero/states/CWormStateBlown.h"

bool CWormStateBlown::Init()
{
    m_stateId = 15;
    return true;
}
