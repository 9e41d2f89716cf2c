#include "ai/hero/states/CWormStateShoot.h"

bool CWormStateShoot::Init()
{
    m_stateId = 9;
    return true;
}
