#include "ai/hero/states/CWormStateSquat.h"

bool CWormStateSquat::Init()
{
    m_stateId = 6;
    return true;
}
